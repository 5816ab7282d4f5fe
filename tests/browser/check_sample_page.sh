#!/usr/bin/env bash
# Writes the sample material's Web page for a target browser into a fresh folder, beside copies
# of the support files, then opens it in headless Chromium with the given checks.
#   check_sample_page.sh GENERATOR FOLDER IE|NN [check_page.mjs steps...]
set -euo pipefail
generator=$1
folder=$2
browser=$3
shift 3
rm -rf "$folder"
mkdir -p "$folder"
"$generator" "$folder" "$browser"
node "$(dirname "$0")/check_page.mjs" "$folder/sample.htm" "$@"
