#!/bin/sh
# The coverage of src/ and dots/ under the tests, once `ctest --preset coverage` has run: lines and
# branches of each file, with gcovr's own options after these, such as --fail-under-line 100
# or --html-details build-coverage/coverage.html. Branches count without the paths the compiler
# adds for exceptions. dots_memcheck is the same code built again for valgrind, which this
# preset does not run.
cd "$(dirname "$0")/.." || exit 1
exec gcovr --root . --filter 'src/' --filter 'dots/' --exclude-directories '.*dots_memcheck\.dir' \
    --exclude-throw-branches --exclude-unreachable-branches --branches --print-summary "$@" \
    build-coverage
