# Shared by the shell tests (source it): a scratch directory removed at exit,
# a failure count, and the ending that turns the count into the exit status.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish_checks SUCCESS-MESSAGE: exit 1 after any failure, else say what passed.
finish_checks() {
    if ((failures > 0)); then
        echo "$failures failure(s)" >&2
        exit 1
    fi
    echo "$1"
}
