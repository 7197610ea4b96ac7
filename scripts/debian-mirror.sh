# Sourced by the scripts that fetch from Debian themselves (the Qt source
# package, the clean root of the .deb test). debian_mirror prints the
# address of the Debian archive this machine's own apt sources use, as apt
# itself reaches it (a local mirror or a caching proxy included), so that no
# script names a mirror of its own.
debian_mirror() {
    local suite="$1" uri
    uri="$(apt-get indextargets --format '$(REPO_URI)' \
        "Origin: Debian" "Label: Debian" "Release: $suite" "Target-Of: deb" 2>/dev/null | head -n1)"
    if [ -z "$uri" ]; then
        echo "debian-mirror.sh: this machine's apt sources name no Debian archive for $suite" >&2
        echo "  (after 'apt-get update', 'apt-get indextargets' lists what they name)" >&2
        return 1
    fi
    echo "${uri%/}"
}
