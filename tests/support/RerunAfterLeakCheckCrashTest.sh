#!/usr/bin/env bash
# The test launcher runs a command once more only when LeakSanitizer's own step failed in a run that reported
# nothing else; every other failure stands. Each case is a stand-in test that prints what a real run prints and
# counts its runs.
#   RerunAfterLeakCheckCrashTest.sh <launcher>
set -uo pipefail
launcher=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

FATAL='echo "Tracer caught signal 11: addr=0x14c8" >&2; echo "==1==LeakSanitizer has encountered a fatal error." >&2'
failures=0

# check <name> <expected status> <expected runs> <script run on every attempt; $n is the attempt, from 1>
check()
{
    local name=$1 expected_status=$2 expected_runs=$3 script=$4
    rm -f "$dir/runs"
    "$launcher" bash -c "echo x >> '$dir/runs'; n=\$(wc -l < '$dir/runs'); $script" >"$dir/out" 2>"$dir/err"
    local status=$? runs
    runs=$(wc -l <"$dir/runs")
    if [[ $status -ne $expected_status || $runs -ne $expected_runs ]]; then
        echo "FAILED $name: status $status (expected $expected_status), runs $runs (expected $expected_runs)"
        sed 's/^/  err: /' "$dir/err"
        failures=$((failures + 1))
    fi
}

check "a pass runs once" 0 1 'echo "[  PASSED  ] 1 test."'
check "a failure of ours runs once" 1 1 'echo "[  FAILED  ] A.B"; exit 1'
check "the leak check's own crash runs again and the second result stands" 0 2 \
    "if [[ \$n -eq 1 ]]; then echo '[  PASSED  ] 1 test.'; $FATAL; exit 1; fi; echo '[  PASSED  ] 1 test.'"
check "the same crash twice fails" 1 2 "echo '[  PASSED  ] 1 test.'; $FATAL; exit 1"
check "a failed test with the crash is not run again" 1 1 "echo '[  FAILED  ] A.B'; $FATAL; exit 1"
check "a leak report is not run again" 1 1 \
    "echo '==1==ERROR: LeakSanitizer: detected memory leaks' >&2; $FATAL; exit 1"
check "an undefined-behaviour report is not run again" 1 1 \
    "echo 'a.cpp:1:2: runtime error: index 9 out of bounds' >&2; $FATAL; exit 1"
check "a test that dies of a signal dies of it here" $((128 + 6)) 1 'kill -s ABRT $$'

# The streams stay apart: discovery reads the list of tests from standard output alone.
"$launcher" bash -c 'echo listed; echo noise >&2' >"$dir/out" 2>"$dir/err"
if [[ $(cat "$dir/out") != listed || $(cat "$dir/err") != noise ]]; then
    echo "FAILED the streams stay apart: out '$(cat "$dir/out")', err '$(cat "$dir/err")'"
    failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then
    exit 1
fi
echo "every case passed"
