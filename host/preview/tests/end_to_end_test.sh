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

# video FILE FRAMES WxH: a video of FRAMES frames of WxH at 24 a second, tagged
# with the colours it holds: BT.709 in limited range, sRGB's transfer.
video() {
    local found expected=${3/x/,},tv,bt709,iec61966-2-1,bt709,24/1,$2
    found=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
        stream=width,height,color_range,color_space,color_transfer,color_primaries,r_frame_rate,nb_read_frames \
        -of csv=p=0 "$1")
    [[ $found == "$expected" ]] || fail "$1: width,height,colours,rate,frames $found, expected $expected"
}

# Original, with four distinct corner colours below one half (the overlay then
# doubles them), given as #rrggbb, and a white mix colour, 12 frames, PNG and GIF.
top_left=0.4,0,0.2
top_right=0,0.4,0.2
bottom_left=0.2,0,0.4
bottom_right=0.2,0.2,0.2
colours="#660033,#006633,#330066,#333333"
run original --size 240x400 --library luwave --type 0 --frames 12 --colors "$colours" --mix 1,1,1,1 \
    --png original.png --gif original.gif
grep -q "wrote original.png" "$scratch/original.out" || fail "original: PNG not reported"
grep -q "wrote original.gif" "$scratch/original.out" || fail "original: GIF not reported"
"$java" "$PREVIEW_TESTS/PictureCheck.java" gradient "$scratch/original.png" 240 400 \
    "$top_left" "$top_right" "$bottom_left" "$bottom_right" || fail "original: the PNG is not the Original picture"
# 400 high is more than the GIF's 320 a side: scaled by 0.8.
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/original.gif" 192 320 12 || fail "original: bad GIF"

# VelaWp from the other library, a preset, a ripple, one frame, PNG only: no GIF appears.
run velawp --size 200x120 --library velawave --type 1 --colors dusk --frames 1 --ripple-at 0:0.5:1 \
    --png velawp.png
"$java" "$PREVIEW_TESTS/PictureCheck.java" varied "$scratch/velawp.png" 200 120 || fail "velawp: bad PNG"
grep -q "Vela.*, 1 frame (" "$scratch/velawp.out" || fail "velawp: not '1 frame': $(cat "$scratch/velawp.out")"

# Frame-exact at a size this machine draws far slower than 24 a second (a
# swap alone takes about 50 ms): 3 s hold 72 frames, each a new one.
run vela --size 1080x1920 --library velawave --type 0 --ripple-at 1 --record-size 320 \
    --gif vela.gif --video vela.mp4
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/vela.gif" 180 320 72 || fail "vela: bad GIF"
video "$scratch/vela.mp4" 72 180x320
echo "vela at 1080x1920: $(grep recorded "$scratch/vela.out")"

# All four side by side, both libraries in one process, as a WebM video.
run grid --side-by-side --size 240x400 --frames 12 --png grid.png --video grid.webm
"$java" "$PREVIEW_TESTS/PictureCheck.java" labelled "$scratch/grid.png" 240 400 || fail "grid: no gaps or labels"
video "$scratch/grid.webm" 12 240x400
# The tags are true: decoded as they say, the last frame is the PNG's (read as BT.601 it is 5.2 levels off).
ffmpeg -v error -i "$scratch/grid.webm" -vf "select=eq(n\,11)" -frames:v 1 "$scratch/grid-webm.png"
"$java" "$PREVIEW_TESTS/PictureCheck.java" close "$scratch/grid.png" "$scratch/grid-webm.png" 2.5 ||
    fail "grid: the WebM's colours are not the PNG's"
rm "$scratch/grid-webm.png"

# A click's ripple (--ripple-at T's default) shows within a second: 24 frames on, the same frame with and
# without it differs along the curves (whose swing is bounded: about 5% of the pixels at 480x800).
run calm --size 480x800 --frames 30 --png calm.png
run rippled --size 480x800 --frames 30 --ripple-at 0.25 --png rippled.png
"$java" "$PREVIEW_TESTS/PictureCheck.java" changed "$scratch/calm.png" "$scratch/rippled.png" 0.04 ||
    fail "ripple: too little changed"
rm "$scratch/calm.png" "$scratch/rippled.png"

# Under a GL tracer, whose preloaded eglSwapBuffers comes before the frame tap's: the trace and the
# recording both get every frame.
(cd "$scratch" && apitrace trace -a egl -o traced.trace bash "$PREVIEW_RUN" "$PREVIEW_JAR" --headless --frames 6 \
    --png traced.png) >"$scratch/traced.out" 2>&1 || fail "traced: $(grep -v '^apitrace' "$scratch/traced.out")"
swaps=$(apitrace dump "$scratch/traced.trace" 2>/dev/null | grep -c eglSwapBuffers)
((swaps >= 6)) || fail "traced: $swaps swaps in the trace, expected at least 6"
rm -f "$scratch/traced.trace" "$scratch/traced.png"

# A loop of 2 s as PNGs and as a GIF at the same size: one PNG a frame, each
# the GIF's frame, and the last frame leads back to the first.
run loop --size 120x200 --seconds 2 --ripple-at 1.5 --loop --frames-dir frames --gif loop.gif --record-size 200 \
    --quality high
"$java" "$PREVIEW_TESTS/PictureCheck.java" gif "$scratch/loop.gif" 120 200 48 || fail "loop: bad GIF"
"$java" "$PREVIEW_TESTS/PictureCheck.java" frames "$scratch/frames" "$scratch/loop.gif" 3 ||
    fail "loop: the PNGs are not the GIF's frames"
"$java" "$PREVIEW_TESTS/PictureCheck.java" loop "$scratch/loop.gif" || fail "loop: the GIF does not end where it starts"

# A long GIF at full size keeps to a few frames' memory (its frames wait on disk between the passes;
# held in ffmpeg they took 920 kB each here, 440 MB in all). Measured, printed, and capped well above.
/usr/bin/time -v -o "$scratch/long.time" bash "$PREVIEW_RUN" "$PREVIEW_JAR" --size 360x640 --seconds 20 \
    --record-size 640 --gif "$scratch/long.gif" >"$scratch/long.out" 2>&1 || fail "long: $(cat "$scratch/long.out")"
peak=$(awk '/Maximum resident/ {print int($NF / 1024)}' "$scratch/long.time")
echo "long GIF, 480 frames of 360x640: the largest process peaked at $peak MB"
((peak < 400)) || fail "long: the largest process peaked at $peak MB"
rm "$scratch/long."*

# Only the asked-for files remain: no temporary files, no GIF for the PNG-only run.
remaining=$(cd "$scratch" && ls -A | grep -v '\.out$\|\.err$' | sort | tr '\n' ' ')
[[ $remaining == "frames grid.png grid.webm loop.gif original.gif original.png vela.gif vela.mp4 velawp.png " ]] ||
    fail "files left: $remaining"

# ends NAME STATUS WAIT-FOR HOW ARGUMENTS...: starts the launcher in a process
# group of its own, waits until its output shows WAIT-FOR, ends it (HOW: a
# signal for the group, pid:SIGNAL for the launcher's process alone, or
# "destroy" for the window) and expects STATUS within 5 s, and within 5 s
# more none of the launcher's processes left (Xvfb, java, and java's ffmpeg),
# nothing written, no JVM crash report.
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
    local children child processes
    children=$(pgrep -P "$group")
    processes=$(for child in $children; do echo "$child"; pgrep -P "$child"; done | xargs)
    local start=$SECONDS
    if [[ $how == destroy ]]; then
        "$DESTROY_WINDOW" "LuWave preview" >/dev/null || fail "$name: no preview window to destroy"
    elif [[ $how == pid:* ]]; then
        kill "-${how#pid:}" "$group"
    else
        kill "-$how" -- "-$group"
    fi
    local waited=0
    while kill -0 "$group" 2>/dev/null && ((waited++ < 50)); do sleep 0.1; done
    kill -0 "$group" 2>/dev/null && { fail "$name: still running 5 s later"; kill -KILL -- "-$group"; }
    wait "$group"
    local status=$?
    [[ $status == "$expected" ]] || fail "$name: status $status, expected $expected: $(cat "$scratch/$name.out")"
    waited=0
    while [[ -n $processes ]] && ps -p "${processes// /,}" >/dev/null && ((waited++ < 50)); do sleep 0.1; done
    [[ -z $processes ]] || ! ps -p "${processes// /,}" >/dev/null ||
        fail "$name: left running: $(ps -o pid=,args= -p "${processes// /,}")"
    local left
    left=$(ls -A "$scratch/$name")
    [[ -z $left ]] || fail "$name: left $left"
    echo "$name: status $status after $((SECONDS - start)) s; processes $processes gone"
}
recording=(--size 120x200 --seconds 60 --gif run.gif --png run.png)
ends ctrl-c 130 "48/" INT "${recording[@]}"
ends launcher-int 130 "48/" pid:INT "${recording[@]}"
ends launcher-term 143 "48/" pid:TERM "${recording[@]}"
ends launcher-hup 129 "48/" pid:HUP "${recording[@]}"
# Killed outright: the preview sees its launcher gone, ends, and stops the server.
ends launcher-kill 137 "48/" pid:KILL "${recording[@]}"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY for the window cases (run under xvfb-run)"
ends sigterm 143 "h: this help" TERM --size 120x200
ends window-hup 129 "h: this help" pid:HUP --size 120x200
ends destroyed 0 "h: this help" destroy --size 120x200 --side-by-side

# --dry-run only checks and plans: it never starts an X server.
mkdir "$scratch/bin" && printf '#!/bin/sh\ntouch "%s/xvfb-started"\n' "$scratch" >"$scratch/bin/Xvfb"
chmod +x "$scratch/bin/Xvfb"
plan=$(PATH=$scratch/bin:$PATH bash "$PREVIEW_RUN" "$PREVIEW_JAR" --dry-run --size 120x200 --gif "$scratch/run.gif")
[[ $plan == "headless 120x200" && ! -e $scratch/xvfb-started ]] || fail "--dry-run: '$plan', Xvfb started: $(ls "$scratch")"

finish_checks "both libraries recorded every frame through the preview, and it ended cleanly"
