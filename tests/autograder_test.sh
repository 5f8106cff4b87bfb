#!/bin/sh
# Gradescope's run_autograder against fake submission folders: a correct dots.cpp earns every
# group's points, 100 in all, one with the later pair on ties fewer and is told with replay lines
# of ./dots, a group kept hidden is, a dots.c that does not compile gets none, with the
# compiler's messages in what students see, and a folder with neither says so; each
# results.json read back by python3's json.
#
#   autograder_test.sh SOURCE DOTS_CHECK PYTHON3
set -eu
source=$1
dots_check=$2
python=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$dots_check" "$work/bin/dots-check"

grade() { # submission folder, then the fields to print, as python's expression over r
    rm -rf "$work/results"
    DOTS_SUBMISSION=$1 DOTS_RESULTS="$work/results" PATH="$work/bin:$PATH" \
        sh "$source/check/autograders/run_autograder"
    "$python" -c "import json, sys; r = json.load(open(sys.argv[1])); print($2)" \
        "$work/results/results.json"
}

mkdir "$work/correct" "$work/wrong" "$work/broken" "$work/empty"
cp "$source/tests/checker/dots_in_cpp.cpp" "$work/correct/dots.cpp"
printf 'int main(void) { return 0 }\n' >"$work/broken/dots.c"

got=$(grade "$work/correct" "r['score'], sum(t['max_score'] for t in r['tests']), len(r['tests']), {t['status'] for t in r['tests']}")
[ "$got" = "100.0 100 7 {'passed'}" ] || { echo "correct: $got"; exit 1; }
grep -q "^.* passed, 0 failed$" "$work/results/report.txt" || { echo "correct: no report"; exit 1; }
# A failing one's replay line names the program as the student knows it.
sed 's/if (d > best)/if (d >= best)/' "$work/correct/dots.cpp" >"$work/wrong/dots.cpp"
got=$(DOTS_HIDDEN=precision grade "$work/wrong" "r['score'] < 100, [t['name'] for t in r['tests'] if t.get('visibility') == 'after_published']")
[ "$got" = "True ['precision']" ] || { echo "wrong: $got"; exit 1; }
grep -q "^    replay: dots-check .* --case [a-z0-9_]* ./dots$" "$work/results/report.txt" ||
    { echo "wrong: no replay line of ./dots"; cat "$work/results/report.txt"; exit 1; }

# What students see of a submission that does not compile is the output: the messages are in it.
got=$(grade "$work/broken" "r['score'], r['tests'], r['output'].splitlines()[0], 'error' in r['output']")
[ "$got" = "0 [] dots.c does not compile: True" ] ||
    { echo "broken: $got"; exit 1; }
grep -q "error" "$work/results/compiler.txt" || { echo "broken: no compiler messages"; exit 1; }

got=$(grade "$work/empty" "r['score'], r['output']")
[ "$got" = "0 no dots.cpp, dots.c or dots.py was handed in" ] || { echo "empty: $got"; exit 1; }
