#!/usr/bin/env bash
# Runs every built libFuzzer target for a few seconds, seeded from fuzz/<name>/seeds.
set -euo pipefail
dir=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)/fuzz
shopt -s nullglob
status=0
for target in "$dir"/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  folder=$(basename "$(dirname "$target")")
  work=$(mktemp -d)
  seeds=()
  [ -d "$src/$folder/seeds" ] && seeds=("$src/$folder/seeds")
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    tail -n 60 "$work.log"
    status=1
  else
    tail -n 2 "$work.log"
  fi
  rm -rf "$work" "$work.log"
done
exit $status
