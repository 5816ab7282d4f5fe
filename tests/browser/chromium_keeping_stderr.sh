#!/bin/sh
# Debian's Chromium for the page checks, what it writes on its stderr (the browser's and its
# renderers' own words, as on a crash) appended to the file $KX_BROWSER_STDERR.
exec /usr/bin/chromium "$@" 2>>"${KX_BROWSER_STDERR:-/dev/null}"
