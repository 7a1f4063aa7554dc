#!/usr/bin/env bash
# Frames per second of each of the 29 slide-show transitions on a screen of 1920 x 1080 between
# two 24-megapixel photo-like JPEGs: frames drawn back to back (draw_fps) and frames painted while
# the effect plays its 800 ms (shown_fps, at most about 60: the player asks for a frame every
# 16 ms). Goal: at least 30 for every effect. Prints the table and the slowest effect.
#
#   bench/transitions.sh [BUILD_DIR] [WIDTHxHEIGHT]   (default build/ from scripts/build release, 1920x1080)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
build="${1:-build}"
screen="${2:-1920x1080}"
bench="$build/bin/glimmora-bench"
magick=/usr/bin/convert
require_tools transitions.sh "$bench" "$magick"

make_scratch
echo "making two 6000 x 4000 photo-like JPEGs..." >&2
for seed in 7 11; do
  "$magick" -seed "$seed" -size 3000x2000 plasma:fractal -blur 0x1.5 -resize '6000x4000!' \
    -quality 90 "$work/photo$seed.jpg"
done

QT_QPA_PLATFORM=offscreen "$bench" transitions "$work/photo7.jpg" "$work/photo11.jpg" "$screen" | tee "$work/out.txt"
echo
awk '/^effect=/ {
  split($1, e, "="); split($2, d, "="); split($3, s, "=");
  if (min == "" || d[2] + 0 < min) { min = d[2] + 0; slowest = e[2] }
  if (smin == "" || s[2] + 0 < smin) { smin = s[2] + 0; sslowest = s[2] " (" e[2] ")" }
} END {
  printf "slowest drawn: %s at %.1f fps (goal >= 30)\n", slowest, min
  printf "slowest shown: %s fps\n", sslowest
}' "$work/out.txt"
