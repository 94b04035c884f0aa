#!/usr/bin/env bash
# Plays the game through headless in a fresh run folder laid out like ./scripts/play does (content, then the
# generated assets), driven by the playthrough driver linked into the executable: the splash, the title menu
# (easy play), the intro watched to its end, the main level from its start through the sword sequence, then the
# later levels entered through the pause menu's level select and played along the route to the credits trigger,
# the credits skipped back to the title, and a hardcore run (intro and sword sequence skipped) to its first
# checkpoint.
# It must end with the driver's "finished" line, the scenes in the expected order, exit code 0, no sanitizer
# report and no assertion report.
# Usage: run-playthrough.sh <game executable> <content folder> <generated folder> <route report>
# Environment: PLAYTHROUGH_PLAN=<file> plays another plan (see PlaythroughDriver.cpp), PLAYTHROUGH_SHIPPED=1
# keeps the shipped settings (window and render size) with vsync off, PLAYTHROUGH_OUT=<folder> keeps the output,
# the timings and the screenshots there, PLAYTHROUGH_EXPECT=<scene list> replaces the expected scene order,
# PLAYTHROUGH_WRAPPER=<command> runs the game under a profiler or debugger, PLAYTHROUGH_TIME_LIMIT=<seconds> (900
# unless set) is how long the game may run before it is stopped.
set -uo pipefail
exe="$(realpath "$1")"
content="$(realpath "$2")"
generated="$(realpath "$3")"
report="$(realpath "$4")"
[ -z "${PLAYTHROUGH_OUT:-}" ] || PLAYTHROUGH_OUT="$(realpath -m "$PLAYTHROUGH_OUT")"
[ -z "${PLAYTHROUGH_PLAN:-}" ] || PLAYTHROUGH_PLAN="$(realpath "$PLAYTHROUGH_PLAN")"

run="$(mktemp -d)"
trap 'rm -rf "$run"' EXIT
cp -r "$content/." "$run/"
cp -r "$generated/." "$run/"
cp "$report" "$run/route.report.json"

# The shipped settings without vsync; unless PLAYTHROUGH_SHIPPED is set, at a small window and render size.
python3 - "$run/settings/Game.json" "${PLAYTHROUGH_SHIPPED:-}" <<'PY'
import json, sys
path, shipped = sys.argv[1], sys.argv[2]
settings = json.load(open(path))
settings["enable_vsync"] = False
if not shipped:
    window = settings["window_settings"]
    window["window_size"] = {"w": 320, "h": 180}
    window["render_size"] = {"w": 320, "h": 180}
json.dump(settings, open(path, "w"), indent=4)
PY

if [ -n "${PLAYTHROUGH_PLAN:-}" ]; then
    cp "$PLAYTHROUGH_PLAN" "$run/playthrough.json"
else
    # The first section plays the sword sequence, the first checkpoint and the floor past it; the later ones
    # start at level 2 and level 3 through the pause menu's level select, and the last runs past the boots, the
    # gate, the knight and the prince to the credits trigger. The hardcore run skips the sword sequence.
    cat > "$run/playthrough.json" <<'JSON'
{
    "report": "route.report.json",
    "maxFrames": 40000,
    "runs": [
        { "mode": "easy", "intro": "watch", "sections": [ { "level": 0, "steps": 4 }, { "level": 2, "steps": 2 }, { "level": 3 } ] },
        { "mode": "hardcore", "intro": "skip", "sections": [ { "level": 0, "untilCheckpoint": true, "skipSword": true } ] }
    ]
}
JSON
fi
expected="${PLAYTHROUGH_EXPECT:-SplashScene.kvs TitleScene.kvs IntroScene.kvs MainGame.kvs MainGame.kvs MainGame.kvs CreditsScene.kvs TitleScene.kvs IntroScene.kvs MainGame.kvs}"

cd "$run"
mkdir -p shots
start=$(date +%s.%N)
# llvmpipe rasterises on the calling thread, as in the unit tests (see tests/support/HeadlessDrivers.h), unless the
# caller asks for threads.
SDL_VIDEODRIVER="${PLAYTHROUGH_VIDEO:-offscreen}" SDL_AUDIODRIVER=dummy LP_NUM_THREADS="${LP_NUM_THREADS:-0}" \
    timeout "${PLAYTHROUGH_TIME_LIMIT:-900}" ${PLAYTHROUGH_WRAPPER:-} "$exe" > out.txt 2> err.txt
rc=$?
end=$(date +%s.%N)

fail=0
[ "$rc" -eq 0 ] || { echo "exit code $rc, expected 0"; fail=1; }
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" out.txt err.txt; then
    echo "sanitizer report"
    fail=1
fi
for line in "Assertion failed" "PLAYTHROUGH failed" "Failed to find property" "Failed to get sprite" \
            "Failed to load canvas" "Failed to load particle emitter"; do
    if grep -qF -- "$line" out.txt err.txt; then
        echo "output has: $(grep -hF -m 1 -- "$line" out.txt err.txt | head -1)"
        fail=1
    fi
done
grep -q "^PLAYTHROUGH finished" out.txt || { echo "the playthrough did not finish"; fail=1; }
order="$(grep -o "^PLAYTHROUGH scene order: .*" out.txt | sed 's/^PLAYTHROUGH scene order: //')"
[ "$order" = "$expected" ] || { echo "scene order: $order"; echo "expected:    $expected"; fail=1; }

grep -E "^PLAYTHROUGH (first frame|change|scene order|finished|main level|section|title)" out.txt
awk -v s="$start" -v e="$end" 'BEGIN { printf "playthrough run time %.1f s\n", e - s }'
if [ -n "${PLAYTHROUGH_OUT:-}" ]; then
    mkdir -p "$PLAYTHROUGH_OUT"
    cp out.txt err.txt "$PLAYTHROUGH_OUT/"
    [ -f times.json ] && cp times.json "$PLAYTHROUGH_OUT/"
    cp -r shots "$PLAYTHROUGH_OUT/"
fi
if [ "$fail" -ne 0 ]; then
    echo "--- standard output (PLAYTHROUGH lines and the last 40 others)"
    grep "^PLAYTHROUGH" out.txt | tail -60
    grep -v -e "^PLAYTHROUGH" -e "^RES: " -e "^REGISTER: " -e "^NPC" out.txt | tail -40
    echo "--- standard error"
    tail -40 err.txt
fi
exit "$fail"
