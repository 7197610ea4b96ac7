# shellcheck shell=bash
# Sourced by the scripts that render the guide's pictures
# (render-pictures.sh, render-layer-listing.sh): their arguments, and the
# build folder they build their program in.
#   . scripts/render-arguments.sh
#   render_arguments NAME "$@"   # sets out (empty unless --out DIR) and build
#                                # (build/release by default); NAME: the caller,
#                                # for its messages; a bad argument exits with 2
#   render_build TARGET          # builds TARGET in $build, configured with the
#                                # release preset when the folder is new

render_arguments_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# [--out DIR] [BUILD]
# shellcheck disable=SC2034  # out and build are the caller's
render_arguments() {
    local name="$1"
    shift
    out=""
    build=""
    while [ $# -gt 0 ]; do
        case "$1" in
            --out) [ $# -ge 2 ] || { echo "$name: --out needs a folder" >&2; exit 2; }
                   out="$2"; shift 2 ;;
            -*) echo "$name: unknown option $1" >&2; exit 2 ;;
            *) [ -z "$build" ] || { echo "$name: one build folder only" >&2; exit 2; }
               build="$1"; shift ;;
        esac
    done
    build="${build:-$render_arguments_repo/build/release}"
}

render_build() {
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake --preset release -S "$render_arguments_repo" -B "$build" >/dev/null
    fi
    cmake --build "$build" --target "$1" >/dev/null
}
