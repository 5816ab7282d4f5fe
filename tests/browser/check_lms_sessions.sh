#!/usr/bin/env bash
# Writes the SCORM sample pages of a target browser into a fresh folder, then runs them in
# headless Chromium against a SCORM 1.2 run-time as the learning-management system.
#   check_lms_sessions.sh GENERATOR FOLDER IE|NN
set -euo pipefail
generator=$1
folder=$2
browser=$3
here=$(dirname "$0")
rm -rf "$folder"
mkdir -p "$folder"
"$generator" "$folder" "$browser"
node "$here/check_lms_sessions.mjs" "$folder" "$browser"
