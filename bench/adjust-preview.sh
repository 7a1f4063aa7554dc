#!/usr/bin/env bash
# Times the adjust frame's preview on a 24-megapixel picture, from the preview timer firing to
# the view repainted, against the processor's own time for the same operation, and prints the
# ratio beside its goal (1.5): brightness alone, then contrast with brightness in the cache.
#
#   bench/adjust-preview.sh [BUILD_DIR]      (default build/, made by: scripts/build release)
#
# Each figure is the fastest of seven runs inside one process; the script keeps the best ratio
# of GLIMMORA_BENCH_RUNS processes (3).
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build}/bin/glimmora-bench"
runs="${GLIMMORA_BENCH_RUNS:-3}"
[ -x "$bench" ] || { echo "adjust-preview.sh: $bench is missing (scripts/build release)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
for kind in brightness contrast; do
  best=""
  for _ in $(seq "$runs"); do
    line=$("$bench" preview "$kind" 2>&1 | grep '^preview_ms=')
    ratio=$(sed -n 's/.*ratio=\([0-9.]*\).*/\1/p' <<<"$line")
    if [ -z "$best" ] || awk "BEGIN{exit !($ratio < $best)}"; then best=$ratio; kept=$line; fi
  done
  echo "$kind: $kept (goal: ratio 1.5 or less)"
done
