#!/usr/bin/env bash
# Fails when a file includes from a layer above its own, or when Qt is
# included below the window's folders: the layer order of
# docs/architecture.md section 1, checked on the source as it stands.
#   platform <- engine <- batch;  platform <- settings;
#   ui, cli <- batch, settings, engine, platform;  app <- ui, platform;
#   pictures (the guide's pictures' program) <- ui, platform.
# tests/ and bench/ may include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [platform]="platform"
    [engine]="engine platform"
    [batch]="batch engine platform"
    [settings]="settings platform"
    [ui]="ui batch settings engine platform"
    [cli]="cli batch settings engine platform"
    [app]="app ui platform"
    [pictures]="pictures ui platform"
)
layers=" ${!allowed[*]} "
status=0
for layer in "${!allowed[@]}"; do
    while IFS= read -r hit; do
        file="${hit%%:*}"
        rest="${hit#*:}"
        line="${rest%%:*}"
        included="$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$rest")"
        case "$layers" in *" $included "*) ;; *) continue ;; esac  # not a layer of the project
        case " ${allowed[$layer]} " in
            *" $included "*) ;;
            *) echo "$file:$line: $layer/ includes from $included/, a layer above it or beside it"
               status=1 ;;
        esac
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include "[a-z_]+/' "$layer" --include='*.h' --include='*.cpp' || true)
done
for layer in platform engine batch settings cli; do
    if grep -rnE '^[[:space:]]*#[[:space:]]*include <Q' "$layer" --include='*.h' --include='*.cpp'; then
        echo "check-layers.sh: Qt is included in $layer/, below the window's folders"
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "check-layers.sh: the layer order is in docs/architecture.md section 1" >&2
fi
exit "$status"
