#!/bin/sh
# The manual page as man shows it on an 80-column terminal: no line may be longer.
page=$(LC_ALL=C MANWIDTH=80 man -l -P cat "$1") || exit 1
printf '%s\n' "$page" | awk 'length > 80 { print "wider than 80 columns: " $0; wide = 1 } END { exit wide }'
