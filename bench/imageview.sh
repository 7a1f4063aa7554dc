#!/usr/bin/env bash
# Times showing a 24-megapixel JPEG in the image view frame beside djpeg decoding the same file:
# from LoadPicture to the first fitted frame painted (first_ms), and to the full picture in the
# view (full_ms), against djpeg's whole run writing the pixels to /dev/null. Goal: first_ms no
# slower than djpeg.
#
#   bench/imageview.sh [BUILD_DIR] [WIDTHxHEIGHT]   (default build/ from scripts/build release, 1400x800)
#
# Each figure is the best over GLIMMORA_BENCH_RUNS rounds (5); in each round djpeg runs once and
# the frame loads the file seven times (the first load also pays for fresh buffers).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
build="${1:-build}"
view="${2:-1400x800}"
bench="$build/bin/glimmora-bench"
magick=/usr/bin/convert
runs="${GLIMMORA_BENCH_RUNS:-5}"
require_tools imageview.sh "$bench" djpeg "$magick"

make_scratch
echo "making a 6000 x 4000 photo-like JPEG..." >&2
"$magick" -seed 7 -size 3000x2000 plasma:fractal -blur 0x1.5 -resize '6000x4000!' \
  -seed 7 -attenuate 0.4 +noise Gaussian -depth 8 -quality 90 "$work/photo.jpg"

now_ns() { date +%s%N; }
best() { sort -n | head -1; }

djpeg_ms=() first_ms=() full_ms=()
for _ in $(seq "$runs"); do
  start=$(now_ns)
  djpeg -outfile /dev/null "$work/photo.jpg"
  djpeg_ms+=("$(( ($(now_ns) - start) / 1000000 ))")
  while read -r line; do
    first_ms+=("$(sed -E 's/.*first_ms=([0-9.]+).*/\1/' <<<"$line")")
    full_ms+=("$(sed -E 's/.*full_ms=([0-9.]+).*/\1/' <<<"$line")")
  done < <(QT_QPA_PLATFORM=offscreen "$bench" viewload "$work/photo.jpg" "$view" 2>/dev/null)
done

djpeg=$(printf '%s\n' "${djpeg_ms[@]}" | best)
first=$(printf '%s\n' "${first_ms[@]}" | best)
full=$(printf '%s\n' "${full_ms[@]}" | best)
echo "24 MP JPEG, view $view, best of $runs rounds:"
echo "  djpeg (whole process)            ${djpeg} ms"
echo "  first fitted frame painted       ${first} ms   ratio $(awk -v a="$first" -v b="$djpeg" 'BEGIN{printf "%.2f", a/b}') (goal <= 1)"
echo "  full picture in the view         ${full} ms   ratio $(awk -v a="$full" -v b="$djpeg" 'BEGIN{printf "%.2f", a/b}')"
