#!/usr/bin/env bash
# Runs the game with the end-to-end probe in a fresh run folder laid out like ./scripts/play does (content, then
# the generated assets), with a probe object in the splash scene and a second probe scene, at a small window
# without vsync. Passes when the game exits 0 after loading both scenes, the scripted F1 press and the window
# close, with no sanitizer report.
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
cat > "$run/game/SplashScene.leveldata/6b1f3c2a-0000-4000-8000-0000000000e1" <<'JSON'
{ "name": "probe", "object-definition": "E2EProbe", "properties": [ {"name": "Tag", "type": "Int", "value": 1} ] }
JSON
cat > "$run/game/E2ESecond.leveldata/6b1f3c2a-0000-4000-8000-0000000000e2" <<'JSON'
{ "name": "probe", "object-definition": "E2EProbe", "properties": [ {"name": "Tag", "type": "Int", "value": 2} ] }
JSON

here="$(cd "$(dirname "$0")" && pwd)"
cd "$run"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan.supp" \
    timeout 120 "$exe" > out.txt 2> err.txt
rc=$?

fail=0
expect() {
    if ! grep -qF -- "$1" out.txt; then
        echo "missing from standard output: $1"
        fail=1
    fi
}
[ "$rc" -eq 0 ] || { echo "exit code $rc"; fail=1; }
expect "argc => 1"
expect "E2E init SplashScene.kvs tag 1 (1)"
expect "Toggled render mode: Tiles"
expect "E2E change after 30 updates"
expect "E2E init E2ESecond.kvs tag 2 (2)"
expect "E2E close after 120 updates"
expect "RES: { X: 320 Y: 180 }"
if grep -q "E2E gave up" out.txt; then echo "the run did not reach the window close"; fail=1; fi
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" err.txt out.txt; then echo "sanitizer report"; fail=1; fi
if [ ! -s "$run/game/YLevelColors.json" ]; then echo "YLevelColors.json was not written"; fail=1; fi
if [ "$fail" -ne 0 ]; then
    echo "--- standard output (without RES/REGISTER lines)"
    grep -v -e "^RES: " -e "^REGISTER: " out.txt | head -60
    echo "--- standard error"
    head -60 err.txt
fi
exit "$fail"
