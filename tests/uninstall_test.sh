#!/bin/sh
# The uninstall takes away what one install put under its prefix, and nothing else: not what a
# package build or an install elsewhere put since, not a file of someone else's in the same
# folders, and not a folder named by the prefix's first word.
#
#   uninstall_test.sh BUILD CMAKE CPACK
set -eu
build=$1
cmake=$2
cpack=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails_to_uninstall() { # prefix
    if "$cmake" -D prefix="$1" -P "$build/uninstall.cmake" >/dev/null 2>&1; then
        echo "an uninstall of $1 passed"
        exit 1
    fi
}

first="$work/my prefix"
mkdir -p "$first/bin" "$work/my"
echo other >"$first/bin/other-tool"
echo mine >"$work/my/file"

"$cmake" --install "$build" --strip --prefix "$first" >/dev/null
(cd "$build" && "$cpack" -G DEB -B "$work/package" >/dev/null)
"$cmake" --install "$build" --prefix "$work/second" >/dev/null
# Where nothing was installed, the uninstall finds no record and fails.
fails_to_uninstall "$work/my"
"$cmake" -D prefix="$first" -P "$build/uninstall.cmake" >/dev/null

left=$(cd "$first" && find . -type f | sort)
[ "$left" = "./bin/other-tool" ] || { echo "left under the first prefix: $left"; exit 1; }
[ -f "$work/my/file" ] || { echo "the folder named by the prefix's first word lost its file"; exit 1; }
second=$(cd "$work/second" && find . -type f | sort)
expected="./bin/dots
./bin/dots-check
./share/doc/dots/changelog.gz
./share/doc/dots/copyright
./share/lintian/overrides/dots
./share/man/man1/dots-check.1.gz
./share/man/man1/dots.1.gz"
[ "$second" = "$expected" ] || { echo "under the second prefix: $second"; exit 1; }
ls "$work/package"/dots_*.deb >/dev/null
# The record went with the files, so a second uninstall finds none.
fails_to_uninstall "$first"
