#!/bin/bash
# Runs one JVM test launch (the command in the arguments) and fails it when the
# JVM printed any line containing "WARNING": -Xcheck:jni reports JNI misuse
# that way without failing anything by itself. Otherwise the launcher's exit
# status is the result.
set -u -o pipefail

# LUWAVE_JVM_TEST=Class or Class#method runs just that test class or method
# instead of every class in the jar.
args=("$@")
if [[ -n ${LUWAVE_JVM_TEST:-} ]]; then
    selector=(--select-class "com.brackenfield.android.luwave.$LUWAVE_JVM_TEST")
    if [[ $LUWAVE_JVM_TEST == *"#"* ]]; then
        selector=(--select-method "com.brackenfield.android.luwave.$LUWAVE_JVM_TEST")
    fi
    for i in "${!args[@]}"; do
        if [[ ${args[$i]} == --scan-class-path ]]; then
            args=("${args[@]:0:i}" "${selector[@]}" "${args[@]:i+2}")
            break
        fi
    done
fi

log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT

"${args[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

if grep -q WARNING "$log"; then
    echo "run_jvm_tests.sh: the JVM printed warnings:" >&2
    grep WARNING "$log" >&2
    if [ "$status" -eq 0 ]; then
        status=1
    fi
fi
exit "$status"
