# A private PulseAudio server with a null sink, in a temporary runtime
# folder of its own, for the sound tests and the sound benchmark: they play
# into it and record its monitor, so they hear the alarms without a sound
# card. start_sound_server exports its address in KRONU_TEST_PULSE_SERVER
# (left unset when no server could start); stop_sound_server stops it by its
# process id and removes the folder.
# shellcheck shell=bash

SOUND_PID=
SOUND_DIR=

stop_sound_server() {
    if [ -n "$SOUND_PID" ]; then
        kill "$SOUND_PID" 2>/dev/null || true
        wait "$SOUND_PID" 2>/dev/null || true
        SOUND_PID=
    fi
    if [ -n "$SOUND_DIR" ]; then
        rm -rf "$SOUND_DIR"
        SOUND_DIR=
    fi
}

start_sound_server() {
    unset KRONU_TEST_PULSE_SERVER
    if ! command -v pulseaudio >/dev/null; then
        echo "No pulseaudio: what needs a sound server will skip."
        return 0
    fi
    SOUND_DIR=$(mktemp -d /tmp/kronu-sound-XXXXXX)
    # No display and no session bus, so that it reaches for nothing outside
    # its folder; no default set-up, just the two modules.
    env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER \
        HOME="$SOUND_DIR" XDG_RUNTIME_DIR="$SOUND_DIR" XDG_CONFIG_HOME="$SOUND_DIR" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$SOUND_DIR/no-bus" \
        pulseaudio -n --daemonize=no --use-pid-file=no --system=no --exit-idle-time=-1 \
        --realtime=no --high-priority=no --log-target=file:"$SOUND_DIR/log" \
        --load="module-null-sink sink_name=kronu rate=48000 channels=2" \
        --load="module-native-protocol-unix socket=$SOUND_DIR/native auth-anonymous=1" \
        </dev/null >/dev/null 2>&1 &
    SOUND_PID=$!
    for _ in $(seq 100); do
        [ -S "$SOUND_DIR/native" ] && break
        kill -0 "$SOUND_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -S "$SOUND_DIR/native" ]; then
        export KRONU_TEST_PULSE_SERVER="unix:$SOUND_DIR/native"
    else
        echo "The private sound server did not start; what needs it will skip."
        tail -n 5 "$SOUND_DIR/log" 2>/dev/null || true
    fi
}
