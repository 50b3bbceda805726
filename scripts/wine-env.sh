# Sourced by the scripts: a private Wine prefix, a headless X server when there is no
# display, and a persistent wineserver. wine_env_stop ends what wine_env_start started.
WINE_ENV_XVFB_PID=""

wine_env_start() {
    local top=$1
    export WINEPREFIX=${TEMPRA_WINEPREFIX:-$top/build/wineprefix}
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ -z "${DISPLAY:-}" ]; then
        # Xvfb picks a free display itself and writes its number to fd 3, so
        # several runs on one machine never share a server.
        local numfile
        numfile=$(mktemp)
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
        WINE_ENV_XVFB_PID=$!
        for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
        export DISPLAY=":$(tr -d '[:space:]' <"$numfile")"
        rm -f "$numfile"
    fi
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
        mkdir -p "$WINEPREFIX"
        echo "Creating the Wine prefix $WINEPREFIX (first run only)..." >&2
        wineboot -i >/dev/null 2>&1 || true
        # Let the new prefix's own start-up finish first: while it still runs,
        # Wine's desktop, once closed, takes its whole ten-second wait to come
        # back, and the next program's first window is not there in time.
        wineserver -w
    fi
    wineserver -p
    # A first trivial start so that the prefix is fully up before timed tests run.
    wine cmd /c exit >/dev/null 2>&1 || true
}

wine_env_stop() {
    wineserver -k 2>/dev/null || true
    if [ -n "$WINE_ENV_XVFB_PID" ]; then
        kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    fi
}
