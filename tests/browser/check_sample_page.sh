#!/usr/bin/env bash
# Writes a sample material's Web page for a target browser into a fresh folder, beside copies
# of the support files and the linked page of the hyperlink answer, then opens it in headless
# Chromium with the given checks.
#   check_sample_page.sh GENERATOR FOLDER IE|NN[:P2P|:ANSWERS|:MEDIA] [check_page.mjs steps...]
set -euo pipefail
generator=$1
folder=$2
browser=${3%%:*}
mode=
[[ $3 == *:* ]] && mode=${3#*:}
shift 3
here=$(dirname "$0")
rm -rf "$folder"
mkdir -p "$folder"
"$generator" "$folder" "$browser" $mode
cp "$here/link_answer.htm" "$folder/"
node "$here/check_page.mjs" "$folder/sample.htm" "$@"
