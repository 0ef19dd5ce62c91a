#!/usr/bin/env bash
# Checks luwave-sim's command-line contract: exit status 2 and a one-line error
# naming the argument for bad input, the record format, frame selection, and
# when events take effect. Usage: luwave_sim_test.sh [emulator] path/to/luwave-sim
# (a cross build's binary runs through its emulator, such as qemu-aarch64).
set -u

binary=("$@")
. "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# Runs luwave-sim. Its own exit statuses are 0 and 2; any other (a crash, or a
# report in the sanitizer build, which may come at exit after all the output)
# is written down in a file: many runs below sit in pipelines or command
# substitutions, whose subshells would lose a count.
sim() {
    "${binary[@]}" "$@"
    local status=$?
    if [[ $status -ne 0 && $status -ne 2 ]]; then
        echo "FAIL: [$*] exit status $status" >>"$scratch/crashes"
    fi
    return "$status"
}

# --- Bad arguments: each row is "argument the message must name | command line".
base="--renderer original --size 4x4 --frames 1"
while IFS='|' read -r named args; do
    [[ -z $named ]] && continue
    # shellcheck disable=SC2086  # the rows are word lists on purpose
    sim $args >"$scratch/out" 2>"$scratch/err"
    status=$?
    if [[ $status -ne 2 ]]; then fail "[$args] exit status $status, expected 2"; fi
    if [[ -s $scratch/out ]]; then fail "[$args] wrote to stdout"; fi
    if [[ $(wc -l <"$scratch/err") -ne 1 ]]; then fail "[$args] stderr is not one line: $(cat "$scratch/err")"; fi
    if ! grep -q -F -e "$named" "$scratch/err"; then fail "[$args] error does not name $named: $(cat "$scratch/err")"; fi
done <<EOF
--renderer|--renderer spiral --size 4x4 --frames 1
--renderer|--renderer Original --size 4x4 --frames 1
--renderer|--size 4x4 --frames 1
--size|--renderer original --frames 1
--frames|--renderer original --size 4x4
--size|--renderer original --size 0x5 --frames 1
--size|--renderer original --size 5x0 --frames 1
--size|--renderer original --size -4x5 --frames 1
--size|--renderer original --size 4x-5 --frames 1
--size|--renderer original --size 4x --frames 1
--size|--renderer original --size x4 --frames 1
--size|--renderer original --size 4*4 --frames 1
--size|--renderer original --size 4x4x4 --frames 1
--size|--renderer original --size 4.5x4 --frames 1
--size|--renderer original --size 99999999999x4 --frames 1
--frames|--renderer original --size 4x4 --frames abc
--frames|--renderer original --size 4x4 --frames -1
--frames|--renderer original --size 4x4 --frames 1.5
--frames|--renderer original --size 4x4 --frames 3x
--frames|$base --frames
--every|$base --every 0
--every|$base --every -2
--every|$base --every two
--event|$base --event 1
--event|$base --event 1:offset
--event|$base --event 1:offset:abc
--event|$base --event 1:offset:0.25:9
--event|$base --event x:offset:0.25
--event|$base --event -1:offset:0.25
--event|$base --event 1:mode:1.5
--event|$base --event 1:mode:
--event|$base --event 1:ripple:1
--event|$base --event 1:ripple:1:2:3
--event|$base --event 1:ripple:1:nope
--event|$base --event 1:intensity:
--event|$base --event 1:size:0x4
--event|$base --event 1:size:4x
--event|$base --event 1:spin:1
--bogus|$base --bogus 1
EOF

# --- Record format: per frame one R, then per wave line a B followed by exactly
# its strip (S) and line (L) vertices, indices 0..count-1, 56 and 112 each.
check_format() {  # renderer lines frames
    sim --renderer "$1" --size 480x800 --frames "$3" >"$scratch/fmt" 2>"$scratch/err" ||
        { fail "$1: exit status $?: $(cat "$scratch/err")"; return; }
    awk -v lines="$2" -v frames="$3" -v name="$1" '
        function bad(msg) { print "FAIL: " name " line " NR ": " msg ": " $0; errors++ }
        $1 == "R" { if (NF != 14) bad("R has " NF " fields"); frame = $2; r++; l = -1; next }
        $1 == "B" {
            if (NF != 9) bad("B has " NF " fields")
            if ($2 != frame || $3 != l + 1) bad("B out of order")
            l = $3; lc = $8; sc = $9; s = 0; v = 0; b++
            if (lc != 56 || sc != 112) bad("counts " lc "/" sc ", expected 56/112")
            next
        }
        $1 == "S" { if (NF != 9 || $2 != frame || $3 != l || $4 != s || v != 0) bad("S out of order"); s++; next }
        $1 == "L" { if (NF != 9 || $2 != frame || $3 != l || $4 != v || s != sc) bad("L out of order"); v++; next }
        { bad("unknown record") }
        END {
            if (r != frames) { print "FAIL: " name ": " r " R records, expected " frames; errors++ }
            if (b != frames * lines) { print "FAIL: " name ": " b " B records, expected " frames * lines; errors++ }
            exit errors > 0
        }' "$scratch/fmt" || failures=$((failures + 1))
}
check_format original 2 3
check_format classic 4 2
check_format vela 8 2
check_format velawp 8 2

# No frames: nothing printed, success.
out=$(sim --renderer original --size 480x800 --frames 0) || fail "--frames 0 failed"
[[ -z $out ]] || fail "--frames 0 printed something"

# --every K prints frames K, 2K, ... and each is the same as in a full run.
sim --renderer original --size 480x800 --frames 5 >"$scratch/all"
sim --renderer original --size 480x800 --frames 5 --every 2 >"$scratch/every"
[[ $(grep '^R' "$scratch/every" | cut -d' ' -f2 | tr '\n' ' ') == "2 4 " ]] || fail "--every 2 printed other frames"
awk '$2 == 2 || $2 == 4' "$scratch/all" | cmp -s - "$scratch/every" || fail "--every 2 frames differ from the full run"

# --- Ripple state. The numbers follow from the relaxations of one update
# (lines 1/32 of the way to the targets, targets 1/256 of the way to the rests),
# chosen so that every value is exact in binary and short in decimal.
r_line() {  # frame, then the command line
    local frame=$1
    shift
    sim "$@" | awk -v f="$frame" '$1 == "R" && $2 == f'
}
# Calm start: targets 30, 30, 3, 2 relax towards rests 5, 11, 1, 1; the
# targets 29.90234375 and 29.92578125 print rounded to nine digits.
[[ $(r_line 1 --renderer original --size 480x800 --frames 1) == \
    "R 1 29.9023438 29.9257812 2.9921875 1.99609375 5 11 1 1 30 3 30 2" ]] || fail "calm start"
# Intensity 0.5 before the first update: rests and targets 15, 15, 1.5, 1.
[[ $(r_line 1 --renderer original --size 480x800 --frames 1 --event 0:intensity:0.5) == \
    "R 1 15 15 1.5 1 15 15 1.5 1 29.53125 2.953125 29.53125 1.96875" ]] || fail "intensity 0.5 at frame 0"
# Events of frame 1 come after frame 1 is printed and before the second update.
run=(--renderer original --size 480x800 --frames 2 --event 1:ripple:1:0.5)
[[ $(r_line 1 "${run[@]}") == "R 1 29.9023438 29.9257812 2.9921875 1.99609375 5 11 1 1 30 3 30 2" ]] ||
    fail "a frame 1 ripple changed frame 1"
[[ $(r_line 2 "${run[@]}") == "R 2 14.9609375 14.984375 2.9921875 1.99609375 5 11 1 1 29.53125 3 29.53125 2" ]] ||
    fail "a frame 1 ripple (mode 1) did not replace the targets by frame 2"
# Mode 0: impulses that would push the targets below 0 leave them at 0.
[[ $(r_line 1 --renderer original --size 480x800 --frames 1 --event 0:mode:0 --event 0:ripple:-2:-2) == \
    "R 1 0.01953125 0.04296875 0.00390625 0.00390625 5 11 1 1 29.0625 2.90625 29.0625 1.9375" ]] ||
    fail "mode 0 negative ripple"
# Command-line order within a frame: the later event wins.
[[ $(r_line 1 --renderer original --size 480x800 --frames 1 --event 0:ripple:1:0.25 --event 0:intensity:0.5 |
    cut -d' ' -f3) == 15 ]] || fail "ripple then intensity: intensity should set the target"
[[ $(r_line 1 --renderer original --size 480x800 --frames 1 --event 0:intensity:0.5 --event 0:ripple:1:0.25 |
    cut -d' ' -f3) == 7.52929688 ]] || fail "intensity then ripple: ripple should set the target (7.5 + 7.5/256)"

# --- Geometry events. The size changes only the geometry, never the oscillators,
# so a switch to 800x480 after frame 2 gives the same frame 3 as 800x480 throughout.
sim --renderer original --size 480x800 --frames 3 --event 2:size:800x480 | awk '$2 == 3' >"$scratch/switched"
sim --renderer original --size 800x480 --frames 3 | awk '$2 == 3' >"$scratch/wide"
cmp -s "$scratch/switched" "$scratch/wide" || fail "size event: frame 3 differs from a run at that size"
# An offset moves the curve vertices but neither the bounds nor the bottom edge.
sim --renderer original --size 480x800 --frames 1 >"$scratch/flat"
sim --renderer original --size 480x800 --frames 1 --event 0:offset:0.25 >"$scratch/raised"
cmp -s <(grep '^B' "$scratch/flat") <(grep '^B' "$scratch/raised") || fail "offset changed the bounds"
awk '$1 == "S" && $4 % 2 == 1 && ($6 != -1 || $8 != 0 || $9 != 0) { bad++ } END { exit bad > 0 }' "$scratch/raised" ||
    fail "offset moved a bottom strip vertex"
cmp -s <(grep '^L' "$scratch/flat") <(grep '^L' "$scratch/raised") && fail "offset left the line vertices in place"

if [[ -s $scratch/crashes ]]; then
    cat "$scratch/crashes"
    failures=$((failures + $(wc -l <"$scratch/crashes")))
fi
finish_checks "all luwave-sim checks passed"
