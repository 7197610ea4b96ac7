# Sourced by the scripts that run Windows programs under wine: finds wine's
# loader and server and makes a wine prefix of its own in a scratch folder,
# removed with it.
#   . scripts/wine-prefix.sh
#   wine_prefix_start "$scratch"     # WINEPREFIX="$scratch/prefix", booted
#   ... "$wine" program.exe ...
#   wine_home_untouched              # fails if wine wrote menus or icons into $HOME
#   wine_prefix_stop                 # ends the server (the caller removes $scratch)

# Debian's wine64 package keeps its programs outside PATH; the wine package
# adds /usr/bin/wine.
wine="" wineserver=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wine="$candidate"; break; fi
done
for candidate in /usr/lib/wine/wineserver "$(command -v wineserver || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then wineserver="$candidate"; break; fi
done
if [ -z "$wine" ] || [ -z "$wineserver" ]; then
    echo "wine64 is installed but its loader or server was not found" >&2
    exit 1
fi

export WINEDEBUG=-all
# No Mono or Gecko installer dialogs: nothing here needs them. No menu
# builder: it would copy every Start-menu entry and file type of the prefix
# into the home of whoever runs this (desktop entries, menus, icons, MIME
# types), all pointing at a prefix that is removed at the end.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The places of the home where wine's menu builder writes.
wine_home_places() {
    local data="${XDG_DATA_HOME:-$HOME/.local/share}" config="${XDG_CONFIG_HOME:-$HOME/.config}"
    printf '%s\n' "$data/applications" "$data/desktop-directories" "$data/icons" "$data/mime" \
        "$config/menus"
}

# Makes and boots the prefix. Before the server is started for good, the
# function given as the second argument (if any) may change the prefix while
# no server runs (wine reads the drive letters when its services start).
wine_prefix_start() {
    export WINEPREFIX="$1/prefix"
    mkdir -p "$WINEPREFIX"
    wine_home_stamp="$1/home-stamp"
    touch "$wine_home_stamp"
    "$wine" wineboot -i >/dev/null 2>&1
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w
    if [ -n "${2:-}" ]; then "$2"; fi
    # One server for the whole run (-p keeps it up between processes), so that
    # no program waits for wine to start.
    "$wineserver" -p
    "$wine" wineboot >/dev/null 2>&1
}

# Fails, naming them, when files appeared in the home's menu places since the
# prefix was made.
wine_home_untouched() {
    local places=() place changed
    while read -r place; do [ -d "$place" ] && places+=("$place"); done < <(wine_home_places)
    [ ${#places[@]} -gt 0 ] || return 0
    changed="$(find "${places[@]}" -newer "$wine_home_stamp" ! -type d)"
    [ -z "$changed" ] && return 0
    echo "wine wrote into the home folder $HOME while the prefix was in use:" >&2
    sed 's/^/  /' <<<"$changed" >&2
    return 1
}

wine_prefix_stop() {
    "$wineserver" -k 2>/dev/null || true
}

# A host path as wine's Z: drive sees it.
wine_path() {
    printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"
}
