#!/bin/bash
# Runs one JVM test launch (the command in the arguments) and fails it when the
# JVM printed any line containing "WARNING": -Xcheck:jni reports JNI misuse
# that way without failing anything by itself. Otherwise the launcher's exit
# status is the result.
set -u -o pipefail

log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT

"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

if grep -q WARNING "$log"; then
    echo "run_jvm_tests.sh: the JVM printed warnings:" >&2
    grep WARNING "$log" >&2
    if [ "$status" -eq 0 ]; then
        status=1
    fi
fi
exit "$status"
