#!/bin/sh
# Gradescope's setup for run_autograder: the compilers and python3 a submission needs, bubblewrap,
# in whose box dots-check runs each program, and dots with dots-check from the package built from
# dots's sources (cd build && cpack -G DEB), which the autograder's zip holds beside this script
# and run_autograder.
set -eu
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y g++ python3 bubblewrap
dpkg -i /autograder/source/dots_*_amd64.deb
