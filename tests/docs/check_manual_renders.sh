#!/usr/bin/env bash
# The manual page renders without a warning from man and groff.
#
#   check_manual_renders.sh MANUAL_PAGE
# Exit status 77 (skipped) when man is not installed.
set -u
manual=$1
command -v man > /dev/null || { echo "SKIPPED: man is not installed (apt-get install man-db)"; exit 77; }
warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 > /dev/null)
if [ -n "$warnings" ]; then
  echo "FAILED: man reports:"
  echo "$warnings"
  exit 1
fi
echo "the manual page renders cleanly"
