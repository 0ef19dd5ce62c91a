#!/usr/bin/env bash
# Headless recordings through the real wrapper class and each real library,
# run by the launcher (host/preview/run, with its private Xvfb) as
# scripts/preview runs them, checked by PictureCheck.java and ffprobe; then
# the clean ends: Ctrl-C and SIGTERM to the process group, and the window
# destroyed by another X client.
# Environment (set by CTest): PREVIEW_JAR, PREVIEW_RUN, PREVIEW_TESTS,
# DESTROY_WINDOW, Java_JAVA_EXECUTABLE; DISPLAY for the window case.
set -uo pipefail
java=${Java_JAVA_EXECUTABLE:-java}
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/support/checks.sh"

# run NAME ARGUMENTS...: a headless run from $scratch; output in $scratch/NAME.out and .err
run() {
    local name=$1
    shift
    (cd "$scratch" && bash "$PREVIEW_RUN" "$PREVIEW_JAR" --headless "$@") >"$scratch/$name.out" 2>"$scratch/$name.err"
    local status=$?
    [[ $status == 0 ]] || fail "$name: status $status: $(cat "$scratch/$name.err")"
}

# video FILE FRAMES WxH: a video of FRAMES frames of WxH at 24 a second.
video() {
    local found
    found=$(ffprobe -v error -count_frames -select_streams v:0 \
        -show_entries stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$1")
    [[ $found == "${3/x/,},24/1,$2" ]] || fail "$1: width,height,rate,frames $found, expected ${3/x/,},24/1,$2"
}

# Original, with four distinct corner colours below one half (the overlay then
# doubles them) and a white mix colour, 12 frames, PNG and GIF.
top_left=0.30,0.05,0.10
top_right=0.05,0.30,0.10
bottom_left=0.10,0.05,0.30
bottom_right=0.25,0.25,0.25
colours=$top_left,1,$top_right,1,$bottom_left,1,$bottom_right,1
run original --size 240x400 --library luwave --type 0 --frames 12 --colors "$colours" --mix 1,1,1,1 \
    --png original.png --gif original.gif
grep -q "wrote original.png" "$scratch/original.out" || fail "original: PNG not reported"
grep -q "wrote original.gif" "$scratch/original.out" || fail "original: GIF not reported"
"$java" "$PREVIEW_TESTS/PictureCheck.java" gradient "$scratch/original.png" 240 400 \
    "$top_left" "$top_right" "$bottom_left" "$bottom_right" || fail "original: the PNG is not the Original picture"
# 400 high is more than the GIF's 320 a side: scaled by 0.8.
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/original.gif" 192 320 12 || fail "original: bad GIF"

# VelaWp from the other library, a preset, a ripple, PNG only: no GIF appears.
run velawp --size 200x120 --library velawave --type 1 --colors dusk --frames 6 --ripple-at 0.1:0.5:1 \
    --png velawp.png
"$java" "$PREVIEW_TESTS/PictureCheck.java" varied "$scratch/velawp.png" 200 120 || fail "velawp: bad PNG"

# Frame-exact at a size this machine draws far slower than 24 a second (a
# swap alone takes about 50 ms): 3 s hold 72 frames, each a new one.
run vela --size 1080x1920 --library velawave --type 0 --ripple-at 1 --record-size 320 \
    --gif vela.gif --video vela.mp4
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/vela.gif" 180 320 72 || fail "vela: bad GIF"
video "$scratch/vela.mp4" 72 180x320
echo "vela at 1080x1920: $(grep recorded "$scratch/vela.out")"

# All four side by side, both libraries in one process, as a WebM video.
run grid --side-by-side --size 240x400 --frames 12 --png grid.png --video grid.webm
"$java" "$PREVIEW_TESTS/PictureCheck.java" varied "$scratch/grid.png" 240 400 || fail "grid: bad PNG"
video "$scratch/grid.webm" 12 240x400

# Only the asked-for files remain: no temporary files, no GIF for the PNG-only run.
remaining=$(cd "$scratch" && ls -A | grep -v '\.out$\|\.err$' | sort | tr '\n' ' ')
[[ $remaining == "grid.png grid.webm original.gif original.png vela.gif vela.mp4 velawp.png " ]] ||
    fail "files left: $remaining"

# ends NAME STATUS WAIT-FOR HOW ARGUMENTS...: starts the launcher in a process
# group of its own, waits until its output shows WAIT-FOR, ends it (HOW: a
# signal for the group, or "destroy" for the window) and expects STATUS within
# 5 s, nothing written, no JVM crash report.
ends() {
    local name=$1 expected=$2 ready=$3 how=$4
    shift 4
    mkdir "$scratch/$name"
    set -m  # a process group of its own, and SIGINT not ignored as in other background jobs
    (cd "$scratch/$name" && exec bash "$PREVIEW_RUN" "$PREVIEW_JAR" "$@") >"$scratch/$name.out" 2>&1 &
    local group=$!
    set +m
    for _ in {1..300}; do
        grep -q -- "$ready" "$scratch/$name.out" && break
        sleep 0.1
    done
    sleep 1  # frames on the way
    local start=$SECONDS
    if [[ $how == destroy ]]; then
        "$DESTROY_WINDOW" "LuWave preview" >/dev/null || fail "$name: no preview window to destroy"
    else
        kill "-$how" -- "-$group"
    fi
    local waited=0
    while kill -0 "$group" 2>/dev/null && ((waited++ < 50)); do sleep 0.1; done
    kill -0 "$group" 2>/dev/null && { fail "$name: still running 5 s later"; kill -KILL -- "-$group"; }
    wait "$group"
    local status=$?
    [[ $status == "$expected" ]] || fail "$name: status $status, expected $expected: $(cat "$scratch/$name.out")"
    local left
    left=$(ls -A "$scratch/$name")
    [[ -z $left ]] || fail "$name: left $left"
    echo "$name: status $status after $((SECONDS - start)) s"
}
ends ctrl-c 130 "48/" INT --size 120x200 --seconds 60 --gif run.gif --png run.png
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY for the window cases (run under xvfb-run)"
ends sigterm 143 "h: this help" TERM --size 120x200
ends destroyed 0 "h: this help" destroy --size 120x200 --side-by-side

finish_checks "both libraries recorded every frame through the preview, and it ended cleanly"
