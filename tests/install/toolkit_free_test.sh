#!/bin/sh
# The libraries a face links below app/ bring no toolkit along: a program made of them runs, and
# neither its symbols nor the libraries it loads name Qt.
set -eu
program=$1
"$program" --help >/dev/null
"$program"
if nm --demangle "$program" | grep -E '(^|[^A-Za-z0-9_])(Q[A-Z][A-Za-z]+::|qt_|Qt[0-9])'; then
    echo "$program holds Qt symbols" >&2
    exit 1
fi
if ldd "$program" | grep -i 'libQt'; then
    echo "$program loads Qt" >&2
    exit 1
fi
