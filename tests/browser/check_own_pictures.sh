#!/usr/bin/env bash
# Runs one case of a test program that keeps the pages it saved, with the width of the picture
# each must show, under a folder (KX_OWN_PICTURE_PAGES); then opens them in headless Chromium.
#   check_own_pictures.sh PROGRAM CASE FOLDER
# Exits 77 (skipped) when the case kept no pages (its server is not installed).
set -euo pipefail
program=$1
case=$2
folder=$3
rm -rf "$folder"
mkdir -p "$folder"
KX_OWN_PICTURE_PAGES="$folder" "$program" --gtest_filter="$case" --gtest_also_run_disabled_tests
shopt -s nullglob
kept=("$folder"/*/)
if [ ${#kept[@]} -eq 0 ]; then
  echo "the case kept no pages"
  exit 77
fi
node "$(dirname "$0")/check_own_pictures.mjs" "${kept[@]}"
