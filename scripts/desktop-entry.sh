# Sourced by the install scripts: a product's menu entry, starting EXEC, into FILE.
write_desktop_entry() {
    local product="$1" exec="$2" file="$3"
    local id="tirsal-$(echo "$product" | tr '[:upper:]' '[:lower:]')"
    cat >"$file" <<DESKTOP
[Desktop Entry]
Type=Application
Name=$product
GenericName=Equalizer
Comment=Analogue-modelled passive equalizer
Keywords=equalizer;EQ;audio;filter;
Exec=$exec
Icon=$id
Terminal=false
Categories=AudioVideo;Audio;
DESKTOP
}
