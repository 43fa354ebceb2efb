#!/usr/bin/env bash
# Installs the Windows installer into a fresh Wine prefix on a virtual display
# and plays the installed game from outside, as a player would:
#
#   scripts/windows-scenario.sh MSI SCREENSHOT-FOLDER
#
# msiexec /i /qn puts it under Program Files with its Start-menu shortcut, its
# entry for removing it and its "Open with" entry for .dat files, which must
# not take .dat from other programs. Then the installed larkstonefold.exe is
# started on Xvfb and driven with xdotool: a new game, a move and the
# computer's reply, the context menu, Ctrl+S through the real Save dialog,
# stopping the game, Ctrl+O through the real Open dialog, NEXT, and the close.
# Each step is checked on the screen's pixels and on the files written, and
# leaves a screenshot in SCREENSHOT-FOLDER. Everything it starts it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
msi=$(realpath "$1")
shots=$(realpath -m "$2")
mkdir -p "$shots"
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
wineserver=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}

work=$(mktemp -d /tmp/larkstonefold-scenario.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv="
xvfb=
game=
finish() {
    if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi
    "$wineserver" -k 2>/dev/null || true
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "windows-scenario: $*" >&2
    import -window root "$shots/failed.png" 2>/dev/null || true
    exit 1
}

# A display of our own.
for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        export DISPLAY=:$n
        break
    fi
done
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

echo "-- a fresh prefix, the installer"
WINE=$wine WINESERVER=$wineserver bash scripts/wine-prefix.sh "$WINEPREFIX"
"$wineserver" -p
"$wine" msiexec /i "$("$wine" winepath -w "$msi" 2>/dev/null)" /qn ||
    fail "msiexec could not install $msi"
program="$WINEPREFIX/drive_c/Program Files/Larkstonefold/larkstonefold.exe"
[ -f "$program" ] || fail "no program under Program Files"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs*' -name 'Larkstonefold.lnk' | head -1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
reg() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }
reg 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | grep -q 'DisplayName.*Larkstonefold' ||
    fail "no entry to remove the game"
reg 'HKLM\Software\Classes\Applications\larkstonefold.exe\SupportedTypes' | grep -q '\.dat' ||
    fail "no Open-with entry for .dat"
if reg 'HKCR\.dat' /ve | grep -q 'Larkstonefold'; then
    fail "the installer took .dat from other programs"
fi
echo "installed: $(stat -c %s "$program") bytes, ${shortcut#"$WINEPREFIX"/}"

echo "-- the installed game, from outside"
"$wine" "C:\\Program Files\\Larkstonefold\\larkstonefold.exe" >/dev/null 2>&1 &
game=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Larkstonefold$' | head -1) ||
    fail "the window did not appear"
sleep 1
# The form's origin on the screen: the frame's corner, then its borders,
# caption and menu bar (Wine's metrics at 96 DPI, checked on the picture
# below).
eval "$(xdotool getwindowgeometry --shell "$window")"
ox=$((X + 5))
oy=$((Y + 43))
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 |
        grep -o '#[0-9A-F]\{6\}' | head -1
}
brightness() {
    local hex
    hex=$(pixel "$1" "$2")
    echo $(((16#${hex:1:2} + 16#${hex:3:2} + 16#${hex:5:2}) / 3))
}
# The middle of square (x, y), 1..8.
square_x() { echo $((ox + 24 + 48 * ($1 - 1) + 23)); }
square_y() { echo $((oy + 24 + 48 * ($1 - 1) + 23)); }
[ "$(pixel $((ox + 30)) $((oy + 30)))" = "#006B42" ] ||
    fail "the board's field is not where the form begins"
import -window root "$shots/1-start.png"

click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }
# The first click gives the window the keyboard.
click $((ox + 300)) $((oy + 430))
xdotool key alt+g s
sleep 0.5
click "$(square_x 4)" "$(square_y 3)"
for _ in $(seq 200); do
    reply=
    for sq in "3 3" "5 3" "3 5"; do
        read -r sx sy <<<"$sq"
        if [ "$(brightness "$(square_x "$sx")" "$(square_y "$sy")")" -gt 180 ]; then
            reply="$sx,$sy"
        fi
    done
    [ -n "$reply" ] && break
    sleep 0.1
done
[ "$(brightness "$(square_x 4)" "$(square_y 3)")" -lt 80 ] || fail "black D3 was not placed"
[ -n "$reply" ] || fail "the computer did not reply"
echo "black D3, the computer's reply at $reply"
import -window root "$shots/2-move.png"

click "$(square_x 1)" "$(square_y 8)" 3
sleep 1
import -window root "$shots/3-context-menu.png"
windows=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
xdotool key Escape
sleep 0.5
[ "$windows" -ge 2 ] || fail "no context menu"

xdotool key ctrl+s
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name 'Save' | head -1) ||
    fail "no Save dialog"
sleep 1
import -window root "$shots/4-save-dialog.png"
xdotool type --delay 20 'C:\scenario.dat'
xdotool key Return
for _ in $(seq 50); do
    [ -f "$WINEPREFIX/drive_c/scenario.dat" ] && break
    sleep 0.1
done
size=$(stat -c %s "$WINEPREFIX/drive_c/scenario.dat" 2>/dev/null || echo 0)
[ "$size" -eq 65 ] || fail "the saved record is $size bytes, not 33 + 16 x 2"

xdotool key alt+g p
timeout 20 xdotool search --sync --onlyvisible --name '^Larkstonefold$' >/dev/null
sleep 1
import -window root "$shots/5-stop-question.png"
xdotool key Return
sleep 0.5

xdotool key ctrl+o
timeout 20 xdotool search --sync --onlyvisible --name 'Open' >/dev/null || fail "no Open dialog"
sleep 1
xdotool type --delay 20 'C:\scenario.dat'
xdotool key Return
sleep 1
# Record mode: the board at the start, NEXT puts black D3 again.
[ "$(pixel "$(square_x 4)" "$(square_y 3)")" = "#006B42" ] || fail "the opened record is not at its start"
click $((ox + 522 + 33)) $((oy + 399 + 10))
sleep 0.5
[ "$(brightness "$(square_x 4)" "$(square_y 3)")" -lt 80 ] || fail "NEXT did not replay D3"
import -window root "$shots/6-opened-next.png"

xdotool key alt+f x
for _ in $(seq 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    fail "the game did not end at Exit"
fi
game=
# The recent files, where the framework keeps them: the record saved and
# opened is the first.
recent=$(reg 'HKCU\Software\アプリケーション ウィザードで生成されたローカル アプリケーション\Larkstonefold\Recent File List' /v File1 || true)
echo "$recent" | grep -qi 'C:\\scenario\.dat' || fail "the recent files are not in the registry: $recent"
echo "the scenario passed; screenshots in $shots"
