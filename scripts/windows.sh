#!/usr/bin/env bash
# Cross-builds Larkstonefold for 64-bit Windows with MinGW-w64 (the game's
# window larkstonefold.exe over the standard-C++ part, the command-line tool
# and their tests) and runs the tests under Wine:
#   build/windows                the build; build/windows/win32/larkstonefold.exe,
#                                build/windows/cli/larkstonefold-cli.exe
#   build/windows-art            a small Linux build that draws the pictures
#                                with Qt, as the Linux window has them;
#                                build/windows-art/windows holds them as the
#                                resource script takes them
#   build/windows-googletest     GoogleTest built with the cross compiler
#   build/windows-wine           the Wine prefix of the tests (no display)
# The slow search suite (search_slow_tests: thousands of positions against the
# plain search and FFO endgames, minutes even natively) is left to the Linux
# build; the engine's slow suite runs, since Windows gives a program a smaller
# stack and its searches go deepest.
# Last, larkstonefold-cli.exe writes a record named in Japanese over an
# existing file and reads it back; the file must be byte for byte the one the
# Linux build writes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh --windows

toolchain=$root/cmake/mingw-w64.cmake
build=$root/build/windows
gtest=$root/build/windows-googletest
# Debian's wine64 package alone leaves its programs off the PATH.
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

export WINEPREFIX=$root/build/windows-wine
export WINEDEBUG=-all
# Nothing here needs .NET or HTML, and their installers would ask for them.
# The tests play no sound: without an audio driver the stone sound is silent
# at once (the sound is recorded in a step of its own below).
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv="
# Wine takes the command line and the names of files in the Unix locale's
# character set: UTF-8, as on Windows inside the program.
export LC_ALL=C.UTF-8
unset DISPLAY

step() {
    echo "== windows: $1 (at ${SECONDS} s)"
}

step "Wine"
mkdir -p "$WINEPREFIX"
# The tests drive the window from inside and need no display.
WINE=$wine WINESERVER=$wineserver bash scripts/wine-prefix.sh "$WINEPREFIX" --null-display
# One server for the whole run. Without it, the server that the first test
# starts holds ctest's output pipe open, and every test seems to take seconds
# longer than it does.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first program starts Wine's services (the desktop among them), which
# live as long as the server and keep whatever output they were given: here a
# file, not the pipe of the first test, which would then seem to run until it
# timed out.
services_log=$(mktemp)
"$wine" wineboot >"$services_log" 2>&1 || true
rm -f "$services_log"
"$wine" --version 2>/dev/null || true

step "the pictures and the sound, drawn as on Linux"
# Drawn by the Linux window's own program (Qt, natively), then turned into
# what the resource script takes: bitmaps of 24 bits per pixel, as the board
# view's are, and an icon of 16 to 256 pixels.
art_build=$root/build/windows-art
cmake -S . -B "$art_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLARKSTONEFOLD_TESTS=OFF -DLARKSTONEFOLD_BENCH=OFF >/dev/null
cmake --build "$art_build" -j 2 --target larkstonefold_resources >/dev/null
pictures=$art_build/app/resources
art=$art_build/windows
rm -rf "$art"
mkdir -p "$art"
for picture in board board@2x stones stones@2x; do
    convert "$pictures/$picture.png" -type TrueColor "BMP3:$art/$picture.bmp"
done
convert "$pictures/icon16.png" "$pictures/icon32.png" \
    "$pictures/hicolor/48x48/apps/larkstonefold.png" "$pictures/icon32@2x.png" \
    "$pictures/hicolor/256x256/apps/larkstonefold.png" "$art/larkstonefold.ico"
cp "$pictures/stone.wav" "$art/"

step "GoogleTest"
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
if [ "$(cat "$gtest/version" 2>/dev/null)" != "$gtest_version" ]; then
    rm -rf "$gtest"
    cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
    cmake --build "$gtest/build" -j 2
    cmake --install "$gtest/build" >/dev/null
    echo "$gtest_version" >"$gtest/version"
fi

step "build"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLARKSTONEFOLD_APP=OFF -DLARKSTONEFOLD_BENCH=OFF \
    -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DLARKSTONEFOLD_WINE="$wine" \
    -DLARKSTONEFOLD_WINDOWS_ART="$art" >/dev/null
cmake --build "$build" -j 2

step "tests under Wine (all but search_slow_tests)"
ctest --test-dir "$build" -E '^slow\.(SearchAgreement|Solve)\.' --output-on-failure --timeout 600 -j 2

step "larkstonefold-cli.exe, a record named in Japanese"
# The Linux tool to compare with: the plain build's when there is one (the
# test command has just made it), else one built for this alone.
if [ -f build/release/CMakeCache.txt ]; then
    linux_build=build/release
else
    linux_build=build/windows-linux-cli
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DLARKSTONEFOLD_APP=OFF -DLARKSTONEFOLD_TESTS=OFF -DLARKSTONEFOLD_BENCH=OFF >/dev/null
fi
cmake --build "$linux_build" -j 2 --target larkstonefold-cli >/dev/null
linux_cli=$root/$linux_build/cli/larkstonefold-cli

# A whole game of 60 moves: its move numbers include 10, the byte a text-mode
# write would have turned into two.
transcript=c4c3c2e3f3b2a2d6d3g2c5b1f4c6d7g4b4a5b3a4a3f2c7b8e7b5d2e2f6b7g3f7c8f5e8c1a8b6g5a7h2h6g7h3f8d1d8a1f1g1e6h1h4g6h7h5a6e1h8g8
name=棋譜.dat
work=$build/cli-check
rm -rf "$work"
mkdir -p "$work/windows" "$work/linux"
printf 'an older file, to be replaced\n' >"$work/windows/$name"
(cd "$work/windows" && "$wine" "$build/cli/larkstonefold-cli.exe" write "$name" "$transcript")
(cd "$work/windows" && "$wine" "$build/cli/larkstonefold-cli.exe" record "$name") |
    tr -d '\r' >"$work/record-windows.txt"
(cd "$work/linux" && "$linux_cli" write "$name" "$transcript")
(cd "$work/linux" && "$linux_cli" record "$name") >"$work/record-linux.txt"

fail=0
if [ "$(ls -A "$work/windows")" != "$name" ]; then
    echo "windows.sh: the folder holds more than the record:" >&2
    ls -A "$work/windows" >&2
    fail=1
fi
if ! cmp "$work/linux/$name" "$work/windows/$name"; then
    echo "windows.sh: the Windows and Linux records differ" >&2
    fail=1
fi
if ! diff "$work/record-linux.txt" "$work/record-windows.txt"; then
    echo "windows.sh: the Windows and Linux tools read the record differently" >&2
    fail=1
fi
if [ "$fail" -ne 0 ]; then
    exit 1
fi
echo "$name: $(stat -c %s "$work/windows/$name") bytes, the same under Wine as on Linux," \
    "sha256 $(sha256sum <"$work/windows/$name" | cut -c1-16)..."
cat "$work/record-windows.txt"

step "the installer and the plain program in a zip"
version=$(sed -n 's/^project(Larkstonefold VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$build/package
rm -rf "$stage"
mkdir -p "$stage" dist
# Without its debugging information: one file of a few megabytes.
x86_64-w64-mingw32-strip -o "$stage/larkstonefold.exe" "$build/win32/larkstonefold.exe"
cp "$art/larkstonefold.ico" "$stage/"
msi=$root/dist/larkstonefold-$version-x64.msi
zip=$root/dist/larkstonefold-$version-x64.zip
rm -f "$msi" "$zip"
# wixl finds the files by names relative to the folder it runs in.
(cd "$stage" && wixl -a x64 -D Version="$version" -D Program=larkstonefold.exe \
    -D Icon=larkstonefold.ico -o "$msi" "$root/packaging/windows/larkstonefold.wxs")
(cd "$stage" && zip -q -X "$zip" larkstonefold.exe)
ls -l "$msi" "$zip"

step "installed from the .msi into a fresh prefix and played from outside"
WINE=$wine WINESERVER=$wineserver bash scripts/windows-scenario.sh "$msi" "$build/scenario"

step "the stone sound, recorded from a PulseAudio null sink"
# Judged by the Linux window's sound check, which knows the schedule the
# Windows player plays: the plain build's when there is one (the test command
# has just made it), else one built for this alone.
if [ -x build/release/tests/app/stone_sound_check ]; then
    sound_build=build/release
else
    sound_build=$art_build
    cmake -S . -B "$sound_build" -DLARKSTONEFOLD_TESTS=ON >/dev/null
    cmake --build "$sound_build" -j 2 --target stone_sound_check >/dev/null
fi
# With Wine's PulseAudio driver, which the tests leave out. Wine hands the
# sound to the server through threads of its own, which lose milliseconds
# when other programs keep both processors busy (two busy loops beside it
# broke most recordings here; with the machine to itself, none of ten); so
# a recording that is not whole is made again, three at most.
sound_passed=0
for attempt in 1 2 3; do
    if bash scripts/check-sound.sh "$sound_build" env WINEDLLOVERRIDES="mscoree,mshtml=" \
        "$wine" "$build/tests/win32/win32_stone_sound_check.exe"; then
        sound_passed=1
        break
    fi
    echo "windows.sh: recording $attempt of the stone sound was not whole" >&2
done
if [ "$sound_passed" -ne 1 ]; then
    echo "windows.sh: no recording of the stone sound was whole" >&2
    exit 1
fi

echo "== windows: done in ${SECONDS} s"
