#!/usr/bin/env bash
# Plays the stone sound through the program's player and checks that the
# sound server played every sound whole, the first included:
#
#   scripts/check-sound.sh [BUILD FOLDER]    (default build/release)
#   scripts/check-sound.sh BUILD FOLDER PLAYER [ARGUMENTS...]
#
# The second form has another player play the same schedule (the Windows
# window's, under Wine: scripts/windows.sh) and judges its recording the same
# way.
# A private PulseAudio server of its own, with a null sink, is started for
# the check and stopped after it; nothing of the desktop's sound is used or
# changed. The sink's monitor is recorded while tests/app/stone_sound_check
# plays, and the same program then matches the recording against the wave.
# The recording is left in the build folder as stone-sound-recording.raw
# (s16le, 2 channels, 44,100 Hz).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
check=$build/tests/app/stone_sound_check
if [ ! -x "$check" ]; then
    echo "check-sound: $check is not built" >&2
    exit 1
fi
for tool in pulseaudio pactl parec; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-sound: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

work=$(mktemp -d /tmp/larkstonefold-sound.XXXXXX)
server=
recorder=
finish() {
    if [ -n "$recorder" ]; then
        kill "$recorder" 2>/dev/null || true
        wait "$recorder" 2>/dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap finish EXIT

# The sink takes the wave's own format, so the recording holds the very
# samples that were played. It must not rewind: a null sink that rewinds
# renders ahead of time and has already handed its monitor what it rendered
# before a rewind, so the monitor then drops as much of what the sink plays
# after it, and the start of a sound that ends a silence goes missing from
# the recording though not from the sink.
cat >"$work/server.pa" <<EOF
load-module module-null-sink sink_name=check rate=44100 format=s16le channels=2 norewinds=1
load-module module-native-protocol-unix socket=$work/native auth-anonymous=1
set-default-sink check
EOF
# Its own home and runtime folders keep the server and its clients away
# from any other server's cookie, socket and settings. Started as root (as
# in CI) the server warns that it is meant for a user session, and runs.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$work/native
unset PULSE_SINK PULSE_SOURCE
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --high-priority=no --realtime=no -F "$work/server.pa" \
    --log-target="file:$work/server.log" &
server=$!

ready=0
for _ in $(seq 100); do
    if pactl info >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
if [ "$ready" -ne 1 ]; then
    echo "check-sound: the PulseAudio server did not start" >&2
    cat "$work/server.log" >&2 || true
    exit 1
fi

recording=$build/stone-sound-recording.raw
parec --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    -d check.monitor >"$recording" &
recorder=$!
# Recording before the first sound is played.
for _ in $(seq 100); do
    if [ -n "$(pactl list short source-outputs)" ]; then
        break
    fi
    sleep 0.1
done
sleep 0.3

if [ $# -gt 1 ]; then
    "${@:2}"
else
    "$check" play
fi
# The last sound and the sink's latency reach the monitor.
sleep 0.5
kill -INT "$recorder"
wait "$recorder" || true
recorder=

"$check" analyze "$recording"
