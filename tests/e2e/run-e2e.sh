#!/usr/bin/env bash
# Runs the game with the end-to-end probe in a fresh run folder laid out like ./scripts/play does (content, then
# the generated assets), with a probe object in the splash scene and a second probe scene, at a small window
# without vsync: a full run through both scenes to the window close, the game's own splash reaching the title
# scene in full screen, a start on a named scene, a broken level colour file, a start without shaders and starts
# with a missing or broken settings file. Each must end as expected with no sanitizer report.
# Usage: run-e2e.sh <game executable> <content folder> <generated folder>
set -uo pipefail
exe="$1"
content="$2"
generated="$3"

run="$(mktemp -d)"
trap '[ -n "${ORV_E2E_KEEP:-}" ] || rm -rf "$run"' EXIT
cp -r "$content/." "$run/"
cp -r "$generated/." "$run/"

cat > "$run/settings/Game.json" <<'JSON'
{
    "assets_path": { "engine": "engine", "game": "game", "cooked": "cooked" },
    "window_settings": {
        "title": "Plunge end-to-end",
        "clear_color": { "r": 0.2, "g": 0.3, "b": 0.4, "a": 1.0 },
        "window_size": { "w": 320, "h": 180 },
        "render_size": { "w": 320, "h": 180 }
    },
    "enable_vsync": false,
    "debug_features": [ "All" ]
}
JSON
mkdir -p "$run/game/E2ESecond.leveldata"
cat > "$run/game/Objects/E2EProbe.kvo" <<'JSON'
{ "parent-object-definition": "", "properties": [
  {"name": "Tag", "is-dynamic": false, "is-per-instance": true, "type": "Int", "value": 0} ] }
JSON
# probe_object <file> <tag>: a probe object file. Tag 1 presses F1 and changes to the second scene, tags 2 and 4
# close the window after 120 updates (4 also reports the full-screen state), tag 3 only advances the clock.
probe_object() {
    printf '{ "name": "probe", "object-definition": "E2EProbe", "properties": [ {"name": "Tag", "type": "Int", "value": %d} ] }\n' \
        "$2" > "$1"
}
probe_object "$run/game/SplashScene.leveldata/6b1f3c2a-0000-4000-8000-0000000000e1" 1
probe_object "$run/game/E2ESecond.leveldata/6b1f3c2a-0000-4000-8000-0000000000e2" 2

cd "$run"

fail=0
# run_game <name> [arguments...]: one start of the game; its output lands in <name>.out and <name>.err. llvmpipe
# rasterises on the calling thread, as in the unit tests (see tests/support/HeadlessDrivers.h).
run_game() {
    local name="$1"
    shift
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
        timeout 120 "$exe" "$@" > "$name.out" 2> "$name.err"
    rc=$?
    current="$name"
}
expect() {
    if ! grep -qF -- "$1" "$current.out"; then
        echo "$current: missing from standard output: $1"
        fail=1
    fi
}
expect_rc() {
    [ "$rc" -eq "$1" ] || { echo "$current: exit code $rc, expected $1"; fail=1; }
}
# A start that fails: the pause command runs, no scene is loaded and the program still ends well.
expect_failed_start() {
    expect_rc 0
    expect_clean
    if ! grep -q "pause" "$current.err"; then echo "$current: the pause command did not run"; fail=1; fi
    if grep -q "E2E init" "$current.out"; then echo "$current: a scene was loaded"; fail=1; fi
}
# Lines the shipped content must never cause: a property, sprite, canvas or emitter the code looks for and the
# data lacks, a definition or canvas dropped for its name, or an assertion report.
expect_content_found() {
    local line
    for line in "Failed to find property" "Failed to get sprite" "Failed to load canvas" \
                "Failed to load particle emitter" "Multiple " "Assertion failed"; do
        if grep -qF -- "$line" "$current.out"; then
            echo "$current: standard output has: $(grep -F -m 1 -- "$line" "$current.out")"
            fail=1
        fi
    done
}
expect_clean() {
    if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$current.err" "$current.out"; then
        echo "$current: sanitizer report"
        fail=1
    fi
}

# The first scene by default, a scripted key, a scene change through the scene handler and a window close.
run_game splash
expect_rc 0
expect_clean
expect "argc => 1"
expect "E2E init SplashScene.kvs tag 1 (1)"
expect "E2E window icons set"
expect "Toggled render mode: Tiles"
expect "E2E change after 30 updates"
expect "E2E init E2ESecond.kvs tag 2 (2)"
expect "E2E close after 120 updates"
expect "RES: { X: 320 Y: 180 }"
if grep -q "E2E gave up" splash.out; then echo "splash: the run did not reach the window close"; fail=1; fi
# The shipped level colours and NPC lines are read, never replaced by the defaults the game writes without them.
for file in YLevelColors.json NPCS.json; do
    if ! cmp -s "game/$file" "$content/game/$file"; then echo "splash: game/$file is not the shipped file"; fail=1; fi
done

# The game's own splash, untouched but for a probe that only advances the clock: it switches to full screen (as
# large as the small screen the probe sets), fades its three logos in and out and changes to the title scene,
# where a probe waits and closes the window. The shipped content is found all the way.
probe_object "game/SplashScene.leveldata/6b1f3c2a-0000-4000-8000-0000000000e1" 3
probe_object "game/TitleScene.leveldata/6b1f3c2a-0000-4000-8000-0000000000e4" 4
run_game logos
expect_rc 0
expect_clean
expect_content_found
expect "E2E init SplashScene.kvs tag 3 (1)"
expect "E2E init TitleScene.kvs tag 4 (2)"
# At 1/64 s a frame the logos take 483 updates after the first, which has no time; the fade to the title scene
# loads it in the 42nd update after that, before its frame renders: 484 + 41 frames.
expect "E2E fullscreen 1 after 525 frames"
expect "RES: { X: 320 Y: 180 }"
expect "E2E close after 120 updates"
if grep -q "E2E gave up" logos.out; then echo "logos: the splash did not reach the title scene"; fail=1; fi
rm "game/TitleScene.leveldata/6b1f3c2a-0000-4000-8000-0000000000e4"

# The scene named on the command line comes first.
run_game argument E2ESecond.kvs
expect_rc 0
expect_clean
expect "argv[1] => E2ESecond.kvs"
expect "E2E init E2ESecond.kvs tag 2 (1)"
expect "E2E close after 120 updates"

# A broken level colour file stops the start with the JSON library's message.
cp game/YLevelColors.json colours.keep
echo "{ broken" > game/YLevelColors.json
run_game broken
expect_rc 1
expect_clean
expect "parse_error"
cp colours.keep game/YLevelColors.json

# Without compiled shaders the engine does not start.
mv cooked cooked.keep
mkdir cooked
run_game noshaders
expect_failed_start
rm -rf cooked
mv cooked.keep cooked

# A missing or broken settings file fails the start with a message that names it.
mv settings/Game.json settings.keep
run_game nosettings
expect_failed_start
expect "Failed to load settings/Game.json: the file cannot be opened"
echo "{ broken" > settings/Game.json
run_game brokensettings
expect_failed_start
expect "Failed to load settings/Game.json: [json.exception.parse_error"
mv settings.keep settings/Game.json

if [ "$fail" -ne 0 ]; then
    for name in splash logos argument broken noshaders nosettings brokensettings; do
        echo "--- $name: standard output (without RES/REGISTER lines)"
        grep -v -e "^RES: " -e "^REGISTER: " "$name.out" | head -40
        echo "--- $name: standard error"
        head -40 "$name.err"
    done
fi
exit "$fail"
