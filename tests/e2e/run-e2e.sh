#!/usr/bin/env bash
# Runs the game with the end-to-end probe in a fresh run folder laid out like ./scripts/play does (content, then
# the generated assets), with a probe object in the splash scene and a second probe scene, at a small window
# without vsync: a full run through both scenes to the window close, the game's own splash reaching the title
# scene in full screen, a start on a named scene, a broken level colour file, a start without shaders and starts
# with a missing or broken settings file. Each must end as expected with no sanitizer report; each start that
# fails runs ten times and must end on its failure path every time, never on a signal (a fault at exit shows
# only in some runs).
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
# rasterises on the calling thread, as in the unit tests (see tests/support/TestMain.cpp).
run_game() {
    local name="$1"
    shift
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
        timeout 120 "$exe" "$@" < /dev/null > "$name.out" 2> "$name.err"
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
# A start that fails: exit code 1, no shell command run (the "pause" of old), no wait for a key with standard
# input not a terminal, and no scene loaded.
expect_failed_start() {
    expect_rc 1
    expect_clean
    if [ -s "$current.err" ] && grep -q "pause" "$current.err"; then echo "$current: a pause command ran"; fail=1; fi
    if grep -q "Press Enter" "$current.out"; then echo "$current: waited for a key without a terminal"; fail=1; fi
    if grep -q "E2E init" "$current.out"; then echo "$current: a scene was loaded"; fail=1; fi
}
# run_failing_start <name> <message>: the start RUNS times (10 by default); each run must fail as
# expect_failed_start says, with the message on standard output, and none may end on a signal or time out.
run_failing_start() {
    local name="$1" message="$2" i
    for i in $(seq 1 "${ORV_E2E_RUNS:-10}"); do
        run_game "$name"
        if [ "$rc" -gt 128 ] || [ "$rc" -eq 124 ]; then
            echo "$name: run $i ended with exit code $rc (a signal or the time limit)"
            fail=1
            return
        fi
        expect_failed_start
        expect "$message"
        [ "$fail" -eq 0 ] || return
    done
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

# Errors across files, one table row each: the fault planted in the run folder and the one line that must
# tell it. One start on a scene that holds every object at fault must go on to the window close, and each line
# must come exactly once (not once per frame, per load or per reader). A truncated colour file is the failed
# start "broken" below.
cp -r game game.keep
cp settings/Game.json settings.keep
object() { printf '%s\n' "$2" > "game/E2EBroken.leveldata/6b1f3c2a-0000-4000-8000-00000000010$1"; }
mkdir -p game/E2EBroken.leveldata
probe_object "game/E2EBroken.leveldata/6b1f3c2a-0000-4000-8000-000000000100" 2
crossfile_rows=(
    'python3 -c "import json; p=\"settings/Game.json\"; s=json.load(open(p)); w=s[\"window_settings\"]; w[\"window_size\"]={\"w\": 100000, \"h\": 100000}; w[\"render_size\"]={\"w\": -1, \"h\": 180}; json.dump(s, open(p, \"w\"))"'
    'settings/Game.json: "window_settings"."window_size" 100000 x 100000 is larger than the display (320 x 180); using 320 x 180'
    ':'
    'settings/Game.json: "window_settings"."render_size" -1 x 180 is not a size (each side must be at least 1); using 1280 x 720'
    'object 1 "{ \"name\": \"ghost\", \"object-definition\": \"E2ENoSuchDefinition\" }"'
    'Scene E2EBroken.kvs: object "ghost" names the object definition "E2ENoSuchDefinition", which no .kvo file defines; the object is left out'
    'object 2 "{ \"name\": \"nobody\", \"object-definition\": \"NPCLoader\", \"properties\": [ {\"name\": \"id\", \"type\": \"StringId\", \"value\": \"NpcNobody\"} ] }"'
    'game/NPCS.json: no entry has the "NpcID" "NpcNobody" of the NPC "nobody"; it has no lines and no animation'
    'rm game/NPCS.json; mkdir game/NPCS.json.tmp'
    'Failed to write game/NPCS.json (cannot create game/NPCS.json.tmp: Is a directory); its default content is used without being saved'
    'rm game/YLevelColors.json; mkdir game/YLevelColors.json.tmp'
    'Failed to write game/YLevelColors.json (cannot create game/YLevelColors.json.tmp: Is a directory); its default content is used without being saved'
    'object 3 "{ \"name\": \"bush\", \"object-definition\": \"Sprite\", \"properties\": [ {\"name\": \"sprite\", \"type\": \"Sprite\", \"value\": {\"textures\": [\"Sprites/E2EMissing.png\", \"\", \"\", \"\"], \"size\": [64, 64], \"pivot\": [0.5, 0.5]}} ] }"'
    'Object "bush": sprite "sprite" names the texture "Sprites/E2EMissing.png", which cannot be loaded; it shows the error pattern'
    'printf "%s" "{ \"uiElements\": [ {\"type\": \"Image\", \"name\": \"Picture\", \"size\": [64, 64], \"data\": {\"sceneReference\": \"Sprites/E2EMissing.png\"}}, {\"type\": \"Text\", \"name\": \"Caption\", \"size\": [300, 60], \"data\": {\"text\": \"Hello\", \"sceneReference\": \"Fonts/E2EMissing.ttf\"}} ], \"renderOrder\": [0, 1] }" > game/Canvases/E2EBroken.canvas'
    'Canvas Canvases/E2EBroken.canvas: element "Picture" names the texture "Sprites/E2EMissing.png", which cannot be loaded; it shows the error pattern'
    ':'
    'Canvas Canvases/E2EBroken.canvas: text "Caption" names the font "Fonts/E2EMissing.ttf", which cannot be loaded; the text is not drawn'
    'rm -r game/MainGame.leveldata'
    'Scene MainGame.kvs: the folder game/MainGame.leveldata with its objects is missing; the scene has no objects'
    'for pair in "A B" "B A"; do set -- $pair; printf "{ \"parent-object-definition\": \"E2ECycle%s\" }\n" "$2" > "game/Objects/E2ECycle$1.kvo"; done'
    'Object definitions name each other as "parent-object-definition" in a cycle: E2ECycleA (Objects/E2ECycleA.kvo) -> E2ECycleB (Objects/E2ECycleB.kvo) -> E2ECycleA; the parents are not followed'
    'object 4 "{ \"name\": \"hero\", \"object-definition\": \"Player\" }"'
    'Scene E2EBroken.kvs: a player but no checkpoint; every death takes the player back to where it started'
)
for ((i = 0; i < ${#crossfile_rows[@]}; i += 2)); do eval "${crossfile_rows[i]}"; done
run_game crossfile E2EBroken.kvs
expect_rc 0
expect_clean
expect "E2E init E2EBroken.kvs tag 2 (1)"
expect "E2E close after 120 updates"
for ((i = 1; i < ${#crossfile_rows[@]}; i += 2)); do
    count="$(grep -oF -- "${crossfile_rows[i]}" crossfile.out | wc -l)"
    [ "$count" -eq 1 ] || { echo "crossfile: printed $count times, expected once: ${crossfile_rows[i]}"; fail=1; }
done
rm -rf game settings/Game.json
mv game.keep game
mv settings.keep settings/Game.json

# A broken level colour file stops the start with a line that names it.
cp game/YLevelColors.json colours.keep
echo "{ broken" > game/YLevelColors.json
run_failing_start broken "Failed to load game/YLevelColors.json: [json.exception.parse_error"
cp colours.keep game/YLevelColors.json

# Without compiled shaders the engine does not start.
mv cooked cooked.keep
mkdir cooked
run_failing_start noshaders "D3D11 validation: CreateVertexShader"
rm -rf cooked
mv cooked.keep cooked

# A missing or broken settings file fails the start with a message that names it.
mv settings/Game.json settings.keep
run_failing_start nosettings "Failed to load settings/Game.json: the file cannot be opened"
# On a terminal (script gives the game one) the failed start waits for Enter and ends once it comes.
printf '\n' | timeout 60 script -qec "$(printf '%q' "$exe")" /dev/null > terminal.out 2>&1
rc=$?
current=terminal
: > terminal.err
expect_rc 1
expect "Failed to load settings/Game.json: the file cannot be opened"
expect "Press Enter to continue"
echo "{ broken" > settings/Game.json
run_failing_start brokensettings "Failed to load settings/Game.json: [json.exception.parse_error"
mv settings.keep settings/Game.json

if [ "$fail" -ne 0 ]; then
    for name in splash logos argument crossfile broken noshaders nosettings terminal brokensettings; do
        echo "--- $name: standard output (without RES/REGISTER lines)"
        grep -v -e "^RES: " -e "^REGISTER: " "$name.out" | head -40
        echo "--- $name: standard error"
        head -40 "$name.err"
    done
fi
exit "$fail"
