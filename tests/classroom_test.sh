#!/bin/sh
# GitHub Classroom's workflow, check/autograders/classroom.yml, as its steps run: its setup makes
# ./dots of a dots.cpp, a dots.c and a dots.py alike, each of which its dialogue step then
# passes; its steps' points are run_autograder's, 100 in all; and its first step is the one the
# teachers' guide shows.
#
#   classroom_test.sh SOURCE DOTS_CHECK PYTHON3
set -eu
source=$1
dots_check=$2
python=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$dots_check" "$work/bin/dots-check"
workflow=$source/check/autograders/classroom.yml

# The workflow's steps as lines of NAME, POINTS and COMMAND, then the setup command, with the
# install of the package, which the test's PATH stands in for, left out: as the runner reads
# them, a ">-" block folded into one line.
"$python" - "$workflow" >"$work/steps" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
setup = re.search(r"setup-command: >-\n((?: {12}.*\n)+)", text).group(1)
setup = " ".join(line.strip() for line in setup.splitlines())
for name, command, points in re.findall(
        r"test-name: (\S+)\n(?: .*\n)*? +command: (.*)\n +timeout: \d+\n +max-score: (\d+)", text):
    print(name, points, command)
print("setup", setup.replace("sudo dpkg -i dots_*_amd64.deb && ", "", 1))
PY
"$python" - "$workflow" "$source/doc/teachers.md" <<'PY' || { echo "the guide shows another first step"; exit 1; }
import re, sys
shown = re.search(r"```yaml\n(.*?)```", open(sys.argv[2]).read(), re.S).group(1)
sys.exit(0 if "".join("      " + line for line in shown.splitlines(True)) in open(sys.argv[1]).read() else 1)
PY
points=$(grep -v '^setup ' "$work/steps" | awk '{ printf "%s%s=%s", sep, $1, $2; sep = "," }')
grep -q "^points=\${DOTS_POINTS:-$points}$" "$source/check/autograders/run_autograder" ||
    { echo "the workflow's points, $points, are not run_autograder's"; exit 1; }
setup=$(sed -n 's/^setup //p' "$work/steps")
dialogue=$(awk '$1 == "dialogue" { $1 = ""; $2 = ""; print substr($0, 3) }' "$work/steps")

for file in dots.cpp:dots_in_cpp.cpp dots.c:dots_in_c.c dots.py:dots.py; do
    mkdir "$work/${file%%:*}"
    cp "$source/tests/checker/${file#*:}" "$work/${file%%:*}/${file%%:*}"
    (cd "$work/${file%%:*}" && PATH="$work/bin:$PATH" && sh -c "$setup" && sh -c "$dialogue" >report) ||
        { echo "${file%%:*}: the workflow did not pass it"; cat "$work/${file%%:*}/report"; exit 1; }
done
