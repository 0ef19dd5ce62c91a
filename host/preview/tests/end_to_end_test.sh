#!/usr/bin/env bash
# A few headless frames through the real wrapper class and each real library,
# on a private Xvfb display exactly as large as the picture (as scripts/preview
# runs it, -noreset included: see there), and the pictures checked by
# PictureCheck.java.
# Environment (set by CTest): PREVIEW_JAR, PREVIEW_TESTS, Java_JAVA_EXECUTABLE.
set -uo pipefail
java=${Java_JAVA_EXECUTABLE:-java}
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/support/checks.sh"

# run NAME WxH ARGUMENTS...: a headless run on its own display; output in $scratch/NAME.out
run() {
    local name=$1 size=$2
    shift 2
    xvfb-run -a -s "-screen 0 ${size}x24 -noreset" "$java" -jar "$PREVIEW_JAR" --headless --size "$size" "$@" \
        >"$scratch/$name.out" 2>"$scratch/$name.err"
    local status=$?
    [[ $status == 0 ]] || fail "$name: status $status: $(cat "$scratch/$name.err")"
}

# Original, with four distinct corner colours below one half (the overlay then
# doubles them) and a white mix colour, 12 frames, PNG and GIF.
top_left=0.30,0.05,0.10
top_right=0.05,0.30,0.10
bottom_left=0.10,0.05,0.30
bottom_right=0.25,0.25,0.25
colours=$top_left,1,$top_right,1,$bottom_left,1,$bottom_right,1
run original 240x400 --library luwave --type 0 --frames 12 --colors "$colours" --mix 1,1,1,1 \
    --png "$scratch/original.png" --gif "$scratch/original.gif"
grep -q "wrote .*original.png" "$scratch/original.out" || fail "original: PNG not reported"
grep -q "wrote .*original.gif" "$scratch/original.out" || fail "original: GIF not reported"
"$java" "$PREVIEW_TESTS/PictureCheck.java" gradient "$scratch/original.png" 240 400 \
    "$top_left" "$top_right" "$bottom_left" "$bottom_right" || fail "original: the PNG is not the Original picture"
# 400 high is more than the GIF's 320 a side: scaled by 0.8.
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/original.gif" 192 320 12 || fail "original: bad GIF"

# VelaWp from the other library, a preset, a ripple, PNG only: no GIF appears.
run velawp 200x120 --library velawave --type 1 --colors dusk --frames 6 --ripple-at 0.1:0.5:1 \
    --png "$scratch/velawp.png"
"$java" "$PREVIEW_TESTS/PictureCheck.java" varied "$scratch/velawp.png" 200 120 || fail "velawp: bad PNG"

# Only the asked-for files remain: no temporary files, no GIF for the PNG-only run.
remaining=$(cd "$scratch" && ls -A | grep -v '\.out$\|\.err$' | sort | tr '\n' ' ')
[[ $remaining == "original.gif original.png velawp.png " ]] || fail "files left: $remaining"

finish_checks "both libraries drew through the preview"
