#!/bin/sh
# The layer check passes on the tree, and finds an include that points up
# (and a folder without a layer) in a small tree laid out as the tool's.
set -eu
check="$1/scripts/check-layers"
"$check"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/common" "$tree/dialog" "$tree/nowhere"
printf '#include "dialog/View.h"\n' > "$tree/common/Text.h"
printf '#include "common/Text.h"\n' > "$tree/dialog/View.h"
printf '\n' > "$tree/nowhere/Lost.h"
if out=$("$check" --root "$tree"); then
    echo "an upward include passed the check" >&2
    exit 1
fi
echo "$out" | grep -q '^common/Text.h:1: common (base) includes dialog/View.h of dialog' || { echo "$out" >&2; exit 1; }
echo "$out" | grep -q '^nowhere/Lost.h: its folder has no layer' || { echo "$out" >&2; exit 1; }
[ "$(echo "$out" | wc -l)" -eq 2 ] || { echo "$out" >&2; exit 1; }
