#!/usr/bin/env bash
# The preview's command line, run as a user would run it: every bad option
# ends with status 2 and one line on stderr that names the option, and writes
# nothing, even with --png and --gif given before it. Good lines are checked
# through --dry-run, which prints the mode and size the script acts on.
# Environment (set by CTest): PREVIEW_JAR, Java_JAVA_EXECUTABLE.
set -uo pipefail
java=${Java_JAVA_EXECUTABLE:-java}
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/support/checks.sh"

preview() {
    "$java" -jar "$PREVIEW_JAR" "$@" >"$scratch/out" 2>"$scratch/err"
}

sixteen=0.1,0.2,0.3,1,0.1,0.2,0.3,1,0.1,0.2,0.3,1,0.1,0.2,0.3,1

# option named in the error | arguments (word-split; no case needs spaces)
bad_cases=(
    "--colour|--colour ocean"
    "--size|--size"
    "--size|--size 480"
    "--size|--size 0x800"
    "--size|--size 4097x800"
    "--library|--library lu"
    "--type|--type 2"
    "--colors|--colors teal"
    "--colors|--colors 0.1,0.2,0.3"
    "--colors|--colors ${sixteen/0.3,1,0.1/1.5,1,0.1}"
    "--colors|--colors #102030,#405060,#708090"
    "--colors|--colors #102030,#405060,#708090,#a0b0g0"
    "--mix|--mix #1020"
    "--mix|--mix 1,1,1,NaN"
    "--mix|--mix 1,1,1,Infinity"
    "--offset|--offset 0x1p0"
    "--offset|--offset 1.5"
    "--ripple-mode|--ripple-mode 2"
    "--intensity|--intensity -0.1"
    "--frames|--frames 0"
    "--frames|--frames 1.5"
    "--seconds|--seconds 0.01"
    "--seconds|--frames 10 --seconds 1"
    "--ripple-at|--seconds 2 --ripple-at 0.5 --ripple-at 2"
    "--ripple-at|--ripple-at 1:2"
    "--ripple-at|--ripple-at 1:1:11"
    "--png|--png /nonexistent-folder/out.png"
    "--png|--png $scratch"
    "--png|--png /proc/out.png"
    "--png|--png $scratch/picture.jpg"
    "--gif|--gif $scratch/run.png"
    "--video|--video $scratch/run.avi"
    "--record-size|--size 200x100 --record-size 201"
    "--quality|--quality best"
    "--library|--side-by-side --library velawave"
    "--size|--side-by-side --size 33x800"
    "--size|--size 100x100 --size 200x200"
    "--png|--png $scratch/other.png"
    "--frames-dir|--frames-dir /etc"
    "--frames-dir|--frames-dir /etc/hostname"
    "--frames-dir|--frames-dir /nonexistent-folder/frames"
    "--help|--help=yes"
)

for case in "${bad_cases[@]}"; do
    option=${case%%|*}
    read -r -a arguments <<<"${case#*|}"
    preview --png "$scratch/picture.png" --gif "$scratch/run.gif" "${arguments[@]}"
    status=$?
    [[ $status == 2 ]] || fail "${arguments[*]}: status $status, expected 2"
    [[ $(wc -l <"$scratch/err") == 1 ]] || fail "${arguments[*]}: stderr is not one line: $(cat "$scratch/err")"
    grep -q -- "^preview: $option: " "$scratch/err" ||
        fail "${arguments[*]}: error does not name $option: $(cat "$scratch/err")"
    [[ ! -s $scratch/out ]] || fail "${arguments[*]}: wrote to stdout: $(cat "$scratch/out")"
    rm -f "$scratch/out" "$scratch/err"
    leftovers=$(ls -A "$scratch")
    [[ -z $leftovers ]] || fail "${arguments[*]}: left files behind: $leftovers"
    rm -rf "${scratch:?}"/* "${scratch:?}"/.[!.]* 2>/dev/null
done

# expected plan | arguments
good_cases=(
    "window 480x800|"
    "window 320x240|--size 320x240 --library velawave --type 1"
    "window 640x360|--size=640x360 --colors=dusk --mix=1,0.9,0.8,1"
    "window 480x800|--colors $sixteen --offset -0.25 --intensity 0.5 --ripple-mode 0"
    "headless 480x800|--headless --headless"
    "headless 16x4096|--size 16x4096 --frames 5"
    "headless 800x480|--size 800x480 --seconds=2 --ripple-at=1.5:0.5:0.5 --ripple-at 0"
    "headless 480x800|--png $scratch/picture.png --gif $scratch/run.gif"
    "window 480x800|--colors #0a1428,#143c64ff,#004c66,#198C99 --mix #aabbcc80"
    "headless 320x240|--size 320x240 --loop --frames-dir $scratch/frames --gif $scratch/run.gif"
    "headless 34x34|--side-by-side --size 34x34 --frames 2"
    "headless 640x360|--side-by-side --size 640x360 --video $scratch/run.webm --quality high --record-size 320"
)

for case in "${good_cases[@]}"; do
    expected=${case%%|*}
    read -r -a arguments <<<"${case#*|}"
    preview --dry-run "${arguments[@]}"
    status=$?
    [[ $status == 0 ]] || fail "--dry-run ${arguments[*]}: status $status: $(cat "$scratch/err")"
    [[ $(cat "$scratch/out") == "$expected" ]] ||
        fail "--dry-run ${arguments[*]}: '$(cat "$scratch/out")', expected '$expected'"
    [[ ! -s $scratch/err ]] || fail "--dry-run ${arguments[*]}: stderr: $(cat "$scratch/err")"
    rm -f "$scratch/out" "$scratch/err"
    [[ -z $(ls -A "$scratch") ]] || fail "--dry-run ${arguments[*]}: wrote files"
done

# Without ffmpeg, a GIF is refused before anything renders.
PATH=/nonexistent preview --gif "$scratch/run.gif"
[[ $? == 2 && $(cat "$scratch/err") == "preview: --gif: needs ffmpeg"* ]] ||
    fail "--gif without ffmpeg: $(cat "$scratch/err")"

# --help: status 0, lists both libraries with their wave types and every option.
preview --help
[[ $? == 0 ]] || fail "--help: status not 0"
for text in "luwave 0 Original, 1 Classic" "velawave 0 Vela, 1 VelaWp" --library --type --size --colors --mix \
    --offset --ripple-mode --intensity --headless --frames --seconds --ripple-at --png --gif --dry-run \
    --side-by-side --video --frames-dir --loop --record-size --quality "#rrggbb"; do
    grep -q -- "$text" "$scratch/out" || fail "--help does not mention '$text'"
done

# The size error side by side and --help give the same limits.
preview --side-by-side --size 31x800
limits=$(grep -o "[0-9]* to [0-9]* a side (each pane at least 16)" "$scratch/err") ||
    fail "size error: $(cat "$scratch/err")"
preview --help
tr -s ' \n' ' ' <"$scratch/out" | grep -qF "$limits" || fail "--help does not give the grid's limits as '$limits'"

finish_checks "all ${#bad_cases[@]} bad and ${#good_cases[@]} good command lines behave"
