#!/usr/bin/env bash
# Makes a Wine prefix for the Windows build's tests and checks:
#   scripts/wine-prefix.sh PREFIX [--null-display]
# With the settings that make Wine faithful and quick here: Japanese texts in
# IPAPGothic wherever a program asks for "MS UI Gothic" (with Noto the taller
# lines cut the form's labels), no waiting for a window manager at every
# window shown or hidden, and with --null-display no X display at all (for the
# tests that drive the window from inside). WINE and WINESERVER name Wine's
# loader and server (default: from PATH or Debian's place). The prefix's
# server is ended at the end, so that the next program starts Wine's
# services with the settings in force.
set -euo pipefail
prefix=$1
null_display=${2:-}
wine=${WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
wineserver=${WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
log=$(mktemp)
# A new prefix complains that it has no 32-bit half; it needs none.
if ! "$wine" wineboot --init >"$log" 2>&1; then
    grep -v 'syswow64' "$log" >&2 || true
fi
settings=$prefix/larkstonefold-settings.reg
{
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"MS UI Gothic"="IPAPGothic"\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n'
    printf '"Managed"="N"\r\n\r\n'
    if [ "$null_display" = --null-display ]; then
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n'
        printf '"Graphics"="null"\r\n\r\n'
    fi
} >"$settings"
"$wine" regedit "$settings" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
rm -f "$log"
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
