#!/usr/bin/env bash
# Builds the Debian package and checks it as a player meets it: lintian,
# desktop-file-validate and appstreamcli on its files; then installs it on this
# machine, checks what the installed files do (the record file type by its
# header, the desktop entry opening a record in the installed game under a
# virtual display), and removes it again.
#
# A larkstonefold package that is already installed (by hand, from an earlier
# release) is never replaced or removed: then the package is built, linted
# and validated from its own files, and the install and what follows it are
# skipped, saying why. (CI, on a fresh machine, always installs and removes.)
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "check-package: $*" >&2
    exit 1
}

# The colour of pixel (x, y) of a screenshot, as RRGGBB.
pixel() {
    convert "$1" -format "%[hex:u.p{$2,$3}]" info:
}

# Run inside the virtual display: starts the desktop entry's command line
# with the record in place of %f, finds the board on the screen by the field's
# green, and clicks NEXT, which only a record opened for replay enables: the
# record's first move, black F5, must then stand on the board with the mark.
if [ "${1:-}" = open-record ]; then
    exec_line=$2
    record=$3
    work=$4
    read -ra command <<<"$exec_line"
    for i in "${!command[@]}"; do
        [ "${command[$i]}" = %f ] && command[$i]=$record
    done
    export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    "${command[@]}" >"$work/game.log" 2>&1 &
    game=$!
    trap 'kill "$game" 2>/dev/null || true' EXIT
    timeout 30 xdotool search --sync --onlyvisible --name '^Larkstonefold$' >/dev/null ||
        fail "the installed game showed no window; its output: $(cat "$work/game.log")"
    field=
    for _ in $(seq 20); do
        import -window root "$work/opened.png"
        field=$(convert "$work/opened.png" -fill black +opaque '#006B42' -fill white \
            -opaque '#006B42' -trim -format '%w %h %X %Y' info:)
        [[ $field == "383 383 "* ]] && break
        sleep 0.5
    done
    read -r width height left top <<<"$field"
    [ "$width" = 383 ] && [ "$height" = 383 ] || fail "no 383-pixel field on the screen ($field)"
    # The board's origin is 24 pixels up and left of the field; F5's stone
    # would stand at (265, 217) and NEXT is centred at (555, 409).
    x=$((left - 24))
    y=$((top - 24))
    [ "$(pixel "$work/opened.png" $((x + 288)) $((y + 240)))" = 006B42 ] ||
        fail "F5 is not empty when the record has just been opened"
    xdotool mousemove $((x + 555)) $((y + 409)) click 1
    sleep 1
    import -window root "$work/next.png"
    [ "$(pixel "$work/next.png" $((x + 268)) $((y + 220)))" = C0C000 ] ||
        fail "NEXT did not put the record's first move, marked, on F5 (see $work/next.png)"
    kill -0 "$game" || fail "the game ended by itself"
    echo "check-package: the installed game opened $record for replay and stepped to its first move"
    exit 0
fi

bash scripts/package.sh
debs=(dist/larkstonefold_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package in dist/, found ${debs[*]}"
deb=${debs[0]}
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "-- contents"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
id=$(sed -n 's|^\./usr/share/applications/\(.*\)\.desktop$|\1|p' <<<"$contents")
[ -n "$id" ] || fail "no desktop entry in $deb"
expected=(
    usr/bin/larkstonefold usr/bin/larkstonefold-cli
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    usr/share/mime/packages/larkstonefold.xml
    usr/share/man/man6/larkstonefold.6.gz usr/share/man/man6/larkstonefold-cli.6.gz
    usr/share/doc/larkstonefold/copyright usr/share/doc/larkstonefold/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/larkstonefold.png"
        "usr/share/icons/hicolor/${size}x$size/mimetypes/application-x-larkstonefold-record.png")
done
for path in "${expected[@]}"; do
    grep -qxF "./$path" <<<"$contents" || fail "$deb lacks /$path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6multimedia6 libstdc++6; do
    [[ $depends == *"$library "* ]] || fail "Depends does not name $library: $depends"
done
echo "$deb: ${#expected[@]} files where expected; Depends: $depends"

echo "-- lintian"
# Accepted: package-section-games-but-contains-no-game. Debian's policy puts
# games' programs in /usr/games, which is not on root's PATH; the programs go
# to /usr/bin, where a desktop entry's Exec and a terminal find them for every
# user. Informational tags (unneeded .comment sections) are not shown.
lintian --fail-on error,warning --suppress-tags package-section-games-but-contains-no-game \
    "$deb" 2> >(grep -v 'running with root privileges' >&2)

work=$(mktemp -d)
installed=$(dpkg-query -W -f='${Status} ${Version}' larkstonefold 2>/dev/null || true)
if [[ $installed == "install ok installed "* ]]; then
    trap 'rm -rf "$work"' EXIT
    echo "-- validating the package's own files"
    dpkg-deb -x "$deb" "$work/files"
    desktop-file-validate "$work/files/usr/share/applications/$id.desktop"
    appstreamcli validate --no-net "$work/files/usr/share/metainfo/$id.metainfo.xml"
    echo "check-package: larkstonefold ${installed##* } is installed on this machine, and not" \
        "by this run: it is left as it is, so $deb was built, linted and validated but not" \
        "installed, tried or removed"
    exit 0
fi
cleanup() {
    "${sudo_cmd[@]}" apt-get remove -y -qq --purge larkstonefold >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

echo "-- installing"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "./$deb" >"$work/apt.log" 2>&1 || fail "apt-get install failed: $(cat "$work/apt.log")"
desktop_file=/usr/share/applications/$id.desktop
desktop-file-validate "$desktop_file"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"

echo "-- the record file type"
/usr/bin/larkstonefold-cli write "$work/game.dat" f5d6c3d3c4f4f6f3e6e7
cp "$work/game.dat" "$work/renamed.kifu"
cp "$work/game.dat" "$work/no-extension"
printf 'station 7, 2026-12-16, 4.5 C\n' >"$work/weather.dat"
{
    printf '\030## Larkstonefold data #!'
    tail -c +26 "$work/game.dat"
} >"$work/near-miss.dat"
# xdg-mime as outside any particular desktop: through the shared MIME database.
filetype() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION \
        -u GNOME_DESKTOP_SESSION_ID -u DISPLAY xdg-mime query filetype "$1"
}
record_type=application/x-larkstonefold-record
expect_type() {
    local file=$1 wanted=$2 found
    found=$(filetype "$work/$file")
    if [ "$wanted" = "not $record_type" ]; then
        [ "$found" != "$record_type" ] || fail "$file is taken for a record"
    else
        [ "$found" = "$wanted" ] || fail "$file is $found, not $wanted"
    fi
    printf '%-16s %s\n' "$file" "$found"
}
expect_type game.dat $record_type
expect_type renamed.kifu $record_type
expect_type no-extension $record_type
expect_type weather.dat "not $record_type"
expect_type near-miss.dat "not $record_type"
grep -q 'xml:lang="ja">Larkstonefold 棋譜<' "/usr/share/mime/$record_type.xml" ||
    fail "the MIME database has no Japanese comment for $record_type"
default=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u DISPLAY \
    xdg-mime query default $record_type)
[ "$default" = "$id.desktop" ] || fail "records open with '$default', not $id.desktop"
echo "records open with $default"

# Another program that claims every .dat file: the header still wins.
mkdir -p "$work/data/mime/packages"
cat >"$work/data/mime/packages/other-dat.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-other-dat">
    <comment>Another program's data</comment>
    <glob pattern="*.dat" weight="60"/>
  </mime-type>
</mime-info>
EOF
export XDG_DATA_HOME=$work/data
update-mime-database "$work/data/mime"
expect_type game.dat $record_type
expect_type weather.dat application/x-other-dat
unset XDG_DATA_HOME

echo "-- the installed game opens a record given as %f"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file")
[[ " $exec_line " == *" %f "* ]] || fail "the desktop entry's Exec has no %f: $exec_line"
[ "$(command -v "${exec_line%% *}")" = /usr/bin/larkstonefold ] ||
    fail "Exec=$exec_line does not start the installed game"
QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24' \
    bash scripts/check-package.sh open-record "$exec_line" "$work/game.dat" "$work"

echo "-- removing"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq --purge larkstonefold \
    >"$work/apt.log" 2>&1 || fail "apt-get remove failed: $(cat "$work/apt.log")"
for path in /usr/bin/larkstonefold "$desktop_file" /usr/share/mime/packages/larkstonefold.xml; do
    [ ! -e "$path" ] || fail "$path is still there after the package was removed"
done
expect_type game.dat "not $record_type"
echo "check-package: built, checked, installed, tried and removed $deb"
