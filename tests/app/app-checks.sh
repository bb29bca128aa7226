#!/bin/sh
# Runs the whole game as a player would and checks what it says and leaves behind.
# usage: app-checks.sh CHECK GAME ASSETS WORKDIR
set -u
check=$1 game=$2 assets=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
main_save=30f1711ef15518a577c2df0b2927d804.bytes

case $check in
unwritable)
    # A save folder under a plain file: one line saying where and why, status 1.
    : > "$work/file"
    "$game" --headless --frames 5 --save-dir "$work/file/saves" > "$work/out" 2> "$work/err"
    status=$?
    [ $status -eq 1 ] || fail "status $status"
    [ "$(cat "$work/err")" = "cannot write saves to $work/file/saves: Not a directory" ] || fail "stderr: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "stdout: $(cat "$work/out")"
    ;;
broken-table)
    # A shipped table that does not parse: no profile, no save, one clear last line, status 1.
    cp -r "$assets" "$work/content"
    sed -i '0,/</s//<</' "$work/content/resources/Config/SkillCfg.xml"
    "$game" --headless --frames 5 --save-dir "$work/save" --content "$work/content" > "$work/out" 2> "$work/err"
    status=$?
    [ $status -eq 1 ] || fail "status $status"
    last=$(tail -n 1 "$work/err")
    case $last in "cannot start: a table is broken: SkillCfg"*line*) ;; *) fail "last line: $last" ;; esac
    [ ! -e "$work/save/$main_save" ] || fail "a main save was written"
    ;;
quit)
    # Ctrl-C and SIGTERM end a headless run cleanly: the closing line, status 0.
    for sig in TERM INT; do
        rm -rf "$work/save"
        "$game" --headless --save-dir "$work/save" > "$work/out" 2> "$work/err" &
        pid=$!
        n=0
        until grep -q "game_version" "$work/save/game.log" 2>/dev/null; do
            n=$((n + 1)); [ $n -lt 300 ] || { kill -9 $pid; fail "no start-up in 30 s"; }
            sleep 0.1
        done
        kill -s $sig $pid
        wait $pid
        status=$?
        [ $status -eq 0 ] || fail "SIG$sig: status $status"
        grep -q "press Ctrl-C" "$work/out" || fail "SIG$sig: no line saying how to stop"
        grep -q "exit after [0-9]* frames" "$work/err" || fail "SIG$sig: no closing line"
        grep -q "OnApplicationPause:True" "$work/err" || fail "SIG$sig: the pause hook did not run"
        [ -f "$work/save/$main_save" ] || fail "SIG$sig: no main save"
    done
    ;;
mission-scene)
    # A mission scene opened directly plays the day's first mission: the scene comes up and runs.
    "$game" --headless --frames 60 --scene Depot --save-dir "$work/save" > "$work/out" 2> "$work/err" || fail "status $?"
    grep -q "mission scene ready: Depot, mission type [1-7]" "$work/save/game.log" || fail "the scene did not come up"
    ! grep -q "back to the shop" "$work/save/game.log" || fail "the quest was refused"
    ;;
log)
    # Each run's log starts with its marker, lines carry the time since start, the last run's
    # log is kept as game.log.1.
    "$game" --headless --frames 2 --save-dir "$work/save" > /dev/null 2>&1 || fail "first run"
    "$game" --headless --frames 2 --save-dir "$work/save" > /dev/null 2>&1 || fail "second run"
    head -n 1 "$work/save/game.log" | grep -q "^=== morbrik .* started .* on android; save folder $work/save/ ===$" \
        || fail "marker: $(head -n 1 "$work/save/game.log")"
    grep -q "first start: new profile" "$work/save/game.log.1" || fail "the first run's log is not kept"
    ! grep -q "first start" "$work/save/game.log" || fail "game.log still holds the first run"
    [ "$(grep -c '=== morbrik' "$work/save/game.log")" -eq 1 ] || fail "the log holds more than one run"
    sed -n 2p "$work/save/game.log" | grep -q '^ *[0-9]*\.[0-9][0-9][0-9] \[info\] save folder' \
        || fail "no time on: $(sed -n 2p "$work/save/game.log")"
    ;;
quiet-sound)
    # Not headless, so the sound device is asked for: without a sound card the game starts
    # silent and stderr carries nothing of the ALSA library's search for one.
    if [ -r /proc/asound/cards ] && ! grep -q "no soundcards" /proc/asound/cards; then
        echo "ok: $check (this machine has a sound card; nothing to check)"
        exit 0
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY -u ALSOFT_DRIVERS "$game" --frames 5 --save-dir "$work/save" \
        > "$work/out" 2> "$work/err" || fail "status $?"
    ! grep -qE "ALSA lib|AL lib" "$work/err" || fail "stderr: $(grep -E 'ALSA lib|AL lib' "$work/err" | head -n 3)"
    grep -q "audio: no sound card listed" "$work/save/game.log" || fail "the log does not say why it is silent"
    ;;
*) fail "unknown check $check" ;;
esac
echo "ok: $check"
