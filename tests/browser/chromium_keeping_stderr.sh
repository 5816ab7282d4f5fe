#!/bin/sh
# Debian's Chromium for the page checks (or the browser $KX_BROWSER_PROGRAM names, as a test's),
# what it writes on its stderr (the browser's and its renderers' own words, as on a crash)
# appended to the file $KX_BROWSER_STDERR.
exec "${KX_BROWSER_PROGRAM:-/usr/bin/chromium}" "$@" 2>>"${KX_BROWSER_STDERR:-/dev/null}"
