# Sourced by the install scripts: whose home an install from source goes into,
# and its folders. That is the user who runs the script or, run with sudo, the one
# who called sudo; files made for that user belong to that user.
user="$(id -un)"
target_home="$HOME"
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    user="$SUDO_USER"
    target_home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
fi

first() { local list="${1:-}"; echo "${list%%:*}"; }
vst="$(first "${VST_PATH:-}")";   vst="${vst:-$target_home/.vst}"
vst3="$(first "${VST3_PATH:-}")"; vst3="${vst3:-$target_home/.vst3}"
lv2="$(first "${LV2_PATH:-}")";   lv2="${lv2:-$target_home/.lv2}"
clap="$(first "${CLAP_PATH:-}")"; clap="${clap:-$target_home/.clap}"
bin="$target_home/.local/bin"
share="${XDG_DATA_HOME:-$target_home/.local/share}"
apps="$share/applications"
icons="$share/icons/hicolor/256x256/apps"
content="$share/tirsal/presets"

# The documents folder as the plug-ins find it: the desktop's own name for it, else
# ~/Documents. The presets and the manual lie below it, in Tirsal/.
dirs="$target_home/.config/user-dirs.dirs"
documents="$( [ -f "$dirs" ] && sed -n 's/^XDG_DOCUMENTS_DIR="\(.*\)"$/\1/p' "$dirs" | sed "s|\$HOME|$target_home|" || true)"
[ -n "$documents" ] && [ -d "$documents" ] || documents="$target_home/Documents"

# Hands what was made over to the user when another one (root, under sudo) made it.
give_to_user() {
    if [ "$user" != "$(id -un)" ]; then
        chown -R "$user:$(id -gn "$user")" "$@"
    fi
}

# mkdir -p, each folder it makes belonging to the user.
mkdir_owned() {
    local folder missing
    for folder in "$@"; do
        missing=()
        while [ ! -d "$folder" ]; do missing+=("$folder"); folder="$(dirname "$folder")"; done
        if ((${#missing[@]})); then
            mkdir -p "${missing[0]}"
            give_to_user "${missing[@]}"
        fi
    done
}
