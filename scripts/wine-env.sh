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

# The screen resolution the next Wine programs run at (96 = 100 %, 144 = 150 %,
# 192 = 200 %): the prefix's LogPixels, which Wine reads when its server
# starts, so the server is started again. wine_env_stop puts the prefix's own
# setting back.
WINE_ENV_DPI_SAVED=""
wine_env_set_dpi() {
    local dpi=$1 key='HKCU\Control Panel\Desktop'
    if [ -z "$WINE_ENV_DPI_SAVED" ]; then
        WINE_ENV_DPI_SAVED=$(wine reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' |
            awk '/LogPixels/ {print $3}')
        WINE_ENV_DPI_SAVED=${WINE_ENV_DPI_SAVED:-none}
    fi
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 || true
}

wine_env_stop() {
    if [ -n "$WINE_ENV_DPI_SAVED" ]; then
        local key='HKCU\Control Panel\Desktop'
        if [ "$WINE_ENV_DPI_SAVED" = none ]; then
            wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
        else
            wine reg add "$key" /v LogPixels /t REG_DWORD /d "$((WINE_ENV_DPI_SAVED))" /f \
                >/dev/null 2>&1 || true
        fi
        WINE_ENV_DPI_SAVED=""
    fi
    wineserver -k 2>/dev/null || true
    if [ -n "$WINE_ENV_XVFB_PID" ]; then
        kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
        wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    fi
}
