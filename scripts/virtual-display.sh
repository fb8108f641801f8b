# Sourced by scripts that need an X display: starts Xvfb on the first free display
# number unless DISPLAY is already set, and stops it when the script exits.
if [ -z "${DISPLAY:-}" ]; then
    display=99
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1920x1200x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    export DISPLAY=":$display"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

    # A desktop settings service naming the theme. Without one, each JUCE copy that
    # opens a window (the tests' own and every plug-in's) forks to ask gsettings, and
    # allocates between fork and exec: in a sanitizer build that child can deadlock
    # on an allocator lock and spin for ever after the test has passed.
    xsettings_conf="$(mktemp)"
    echo 'Net/ThemeName "Adwaita"' >"$xsettings_conf"
    xsettingsd -c "$xsettings_conf" >/dev/null 2>&1 &
    xsettings_pid=$!
    trap 'kill $xsettings_pid $xvfb_pid 2>/dev/null || true; rm -f "$xsettings_conf"' EXIT
    sleep 0.3
fi
