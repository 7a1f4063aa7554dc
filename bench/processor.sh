#!/usr/bin/env bash
# Times every processor operation on a 24-megapixel photo-like picture beside vips and
# ImageMagick doing the same operation, and beside copying the picture in memory, all in one
# run, and prints each ratio against its goal.
#
#   bench/processor.sh [BUILD_DIR]      (default build/, made by: scripts/build release)
#
# Our figure is the operation alone (glimmora-bench's op_ms: the fastest of seven runs on warm
# buffers; first_ms is the first run, which also pays for fresh buffers). A peer tool's figure is
# its whole run less its own start, load and save: the time the same tool takes to copy the
# picture into a result of the same size (a plain copy, a corner cut out, or the picture on a
# larger white canvas). Each process time is the best of GLIMMORA_BENCH_RUNS runs (3); files
# live in memory (/dev/shm) where it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/common.sh
build="${1:-build}"
bench="$build/bin/glimmora-bench"
magick=/usr/bin/convert
runs="${GLIMMORA_BENCH_RUNS:-3}"
require_tools processor.sh "$bench" vips "$magick"

make_scratch
echo "making a 6000 x 4000 photo-like picture..." >&2
"$magick" -seed 7 -size 3000x2000 plasma:fractal -blur 0x1.5 -resize '6000x4000!' \
  -seed 7 -attenuate 0.4 +noise Gaussian -depth 8 "$work/photo.ppm"
# Each tool reads and writes its own quickest format, so that load and save weigh little.
vips copy "$work/photo.ppm" "$work/photo.v"
"$magick" "$work/photo.ppm" "$work/photo.mpc"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Best wall time in ms of a command over $runs runs.
best_ms() {
  local best="" start took
  for _ in $(seq "$runs"); do
    start=$(now_ms)
    "$@" >/dev/null 2>&1 || { echo "processor.sh: failed: $*" >&2; exit 1; }
    took=$(( $(now_ms) - start ))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best"
}

# Our time for one verb: the best op_ms (and its first_ms) over $runs runs.
ours() {
  local best="" first="" line op
  for _ in $(seq "$runs"); do
    line=$("$bench" "$@" 2>&1 >/dev/null) || { echo "processor.sh: failed: $bench $* ($line)" >&2; exit 1; }
    op=$(sed -n 's/.*op_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    if [ -z "$best" ] || awk "BEGIN{exit !($op < $best)}"; then
      best=$op
      first=$(sed -n 's/.*first_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    fi
  done
  echo "$best $first"
}

read -r copy_ms copy_first <<<"$(ours adjust "$work/photo.ppm" "$work/out.ppm" copy)"

# A tool's start, load and save for a result of W x H: a copy (as many pixels as the picture),
# a cut-out corner or a larger canvas.
vips_base() {
  local w=$1 h=$2
  if [ $(( w * h )) -eq 24000000 ]; then best_ms vips copy "$work/photo.v" "$work/base.v"
  elif [ "$w" -le 6000 ] && [ "$h" -le 4000 ]; then best_ms vips extract_area "$work/photo.v" "$work/base.v" 0 0 "$w" "$h"
  else best_ms vips embed "$work/photo.v" "$work/base.v" 0 0 "$w" "$h" --extend white; fi
}
magick_base() {
  local w=$1 h=$2
  if [ $(( w * h )) -eq 24000000 ]; then best_ms "$magick" "$work/photo.mpc" "$work/base.mpc"
  elif [ "$w" -le 6000 ] && [ "$h" -le 4000 ]; then best_ms "$magick" "$work/photo.mpc" -crop "${w}x${h}+0+0" +repage "$work/base.mpc"
  else best_ms "$magick" "$work/photo.mpc" -background white -extent "${w}x${h}" "$work/base.mpc"; fi
}

# vips_ms "W H command" ...: the commands' times, each less vips's own for a W x H result.
vips_ms() {
  local total=0 job w h cmd
  for job in "$@"; do
    read -r w h cmd <<<"$job"
    total=$(( total + $(best_ms bash -c "$cmd") - $(vips_base "$w" "$h") ))
  done
  echo "$total"
}
# magick_ms W H ARGS...: ImageMagick's time for photo ARGS out, less its own for a W x H result.
magick_ms() {
  local w=$1 h=$2
  shift 2
  echo $(( $(best_ms "$magick" "$work/photo.mpc" "$@" "$work/out.mpc") - $(magick_base "$w" "$h") ))
}

printf '%-24s %10s %10s %8s %10s   %s\n' operation glimmora first vips magick 'ratio (goal)'
printf '%-24s %10s %10s %8s %10s\n' 'copy in memory' "$copy_ms" "$copy_first" - -

# row NAME GOAL LIMIT "glimmora args" VIPS_MS MAGICK_MS
#   GOAL copy: our time / copy time <= LIMIT;  vips: vips time / our time >= LIMIT
row() {
  local name=$1 goal=$2 limit=$3 args=$4 vips=$5 magick=$6 op first
  # shellcheck disable=SC2086
  read -r op first <<<"$(ours $args)"
  local verdict
  if [ "$goal" = copy ]; then
    verdict=$(awk -v o="$op" -v c="$copy_ms" -v l="$limit" 'BEGIN{r=o/c; printf "%.2fx the copy (goal <= %sx) %s", r, l, (r<=l?"met":"MISSED")}')
  else
    verdict=$(awk -v o="$op" -v v="$vips" -v l="$limit" 'BEGIN{r=v/o; printf "%.2fx faster than vips (goal >= %sx) %s", r, l, (r>=l?"met":"MISSED")}')
  fi
  printf '%-24s %10s %10s %8s %10s   %s\n' "$name" "$op" "$first" "$vips" "$magick" "$verdict"
}

in="$work/photo.ppm" out="$work/out.ppm" v="$work/photo.v" vo="$work/out.v"

row "brightness +50" copy 2 "adjust $in $out brightness 50" \
  "$(vips_ms "6000 4000 vips linear --uchar -- $v $vo 1 50")" "$(magick_ms 6000 4000 -evaluate add 19.6078%)"

# Contrast +30 multiplies distances from each channel's mean by 4: out = 4x - 3m. vips needs the
# means first (vips stats, which reads the picture and writes a small table).
vips stats "$v" "$work/stats.v"
means=$(for band in 1 2 3; do vips getpoint "$work/stats.v" 4 "$band"; done | awk '{printf "%s ", -3 * $1}')
row "contrast +30" copy 5 "adjust $in $out contrast 30" \
  "$(vips_ms "1 1 vips stats $v $work/stats.v" "6000 4000 vips linear --uchar -- $v $vo '4 4 4' '$means'")" \
  "$(magick_ms 6000 4000 \( +clone -scale '1x1!' -scale '6000x4000!' \) +swap -compose Mathematics -define compose:args=0,4,-3,0 -composite)"

# Hue +30, saturation +20, lightness +10: vips through its 8-bit HSV space.
row "hsl +30 +20 +10" vips 4 "adjust $in $out hsl 30 20 10" \
  "$(vips_ms "6000 4000 vips sRGB2HSV $v $work/hsv.v" "6000 4000 vips linear --uchar -- $work/hsv.v $work/hsv2.v '1 1.2 1' '21 0 25'" "6000 4000 vips HSV2sRGB $work/hsv2.v $vo")" \
  "$(magick_ms 6000 4000 -modulate 110,120,116.67)"

row "crop 5000 x 3000" copy 2 "adjust $in $out crop 100 100 5099 3099" \
  "$(vips_ms "5000 3000 vips extract_area $v $vo 100 100 5000 3000")" "$(magick_ms 5000 3000 -crop 5000x3000+100+100 +repage)"
row "rotate 90" copy 7 "adjust $in $out rotate 90" \
  "$(vips_ms "4000 6000 vips rot $v $vo d270")" "$(magick_ms 4000 6000 -rotate -90)"
row "rotate 30" vips 1 "adjust $in $out rotate 30" \
  "$(vips_ms "7197 6465 vips rotate $v $vo 30 --background '255 255 255'")" "$(magick_ms 7197 6465 -background white -rotate -30)"
row "flip horizontal" copy 2 "adjust $in $out fliph" \
  "$(vips_ms "6000 4000 vips flip $v $vo horizontal")" "$(magick_ms 6000 4000 -flop)"
row "flip vertical" copy 2 "adjust $in $out flipv" \
  "$(vips_ms "6000 4000 vips flip $v $vo vertical")" "$(magick_ms 6000 4000 -flip)"
row "bicubic to 1024 x 768" vips 1 "adjust $in $out resize 1024 768" \
  "$(vips_ms "1024 768 vips resize $v $vo 0.1706667 --vscale 0.192 --kernel cubic")" "$(magick_ms 1024 768 -filter Catrom -resize '1024x768!')"
row "Lanczos 3 to 1920 x 1280" vips 1 "resample $in $out 1920 1280" \
  "$(vips_ms "1920 1280 vips resize $v $vo 0.32 --kernel lanczos3")" "$(magick_ms 1920 1280 -filter Lanczos -resize '1920x1280!')"
