#!/bin/sh
# An installer of the sample CD. It installs nothing: it writes one line to
# ${TMPDIR:-/tmp}/lumacrest-demo.log saying which installer ran and from which folder.
printf '%s\t%s\t%s\n' "$(date +%H:%M:%S)" "$0" "$PWD" >> "${TMPDIR:-/tmp}/lumacrest-demo.log"
