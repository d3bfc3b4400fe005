#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own.
# usage: scripts/check-include-layers.sh ROOT FOLDER...
# The folders (under ROOT) are listed bottom to top; a file may include headers of its own folder and of
# the folders before it. Run from the repository's top, where include paths start.
set -euo pipefail
if (($# < 2)); then
    sed -n '2,5s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
root=$1
shift
declare -A level
index=0
for folder in "$@"; do
    level[$root/$folder]=$index
    index=$((index + 1))
done
status=0
for folder in "$@"; do
    own=${level[$root/$folder]}
    while IFS=: read -r file line text; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$text")
        other=${level[$(dirname "$header")]:-}
        if [[ -n $other ]] && ((other > own)); then
            echo "$file:$line: includes $header from a folder above" >&2
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' --include='*.h' --include='*.cpp' \
        "$root/$folder" || true)
done
exit $status
