#!/usr/bin/env bash
# Writes the SCORM sample pages of a target browser into a fresh folder, then checks them in
# headless Chromium against a fake LMS.
#   check_scorm_pages.sh GENERATOR FOLDER IE|NN
set -euo pipefail
generator=$1
folder=$2
browser=$3
here=$(dirname "$0")
rm -rf "$folder"
mkdir -p "$folder"
"$generator" "$folder" "$browser"
node "$here/check_scorm_pages.mjs" "$folder" "$browser"
