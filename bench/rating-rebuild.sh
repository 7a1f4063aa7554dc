#!/usr/bin/env bash
# Times the rating frame's rebuild (release build: scripts/build release): a folder of 10,000
# pictures against a catalogue of 1,000,000 records (990,000 others and the folder's). The
# catalogue is made once in the work folder and reused.
# Usage: bench/rating-rebuild.sh [WORK_FOLDER] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="$PWD/build/bin/glimmora-bench"
work="${1:-$(mktemp -d)}"
runs="${2:-3}"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for run in $(seq 1 "$runs"); do
  echo "== run $run"
  "$bench" rating-rebuild "$work/Images.edb" 990000
done
