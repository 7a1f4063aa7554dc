#!/usr/bin/env bash
# Times the thumbnail strip on generated folders (release build: scripts/build release):
# listing 10,000 picture files, and the thumbnails of 200 12-megapixel JPEGs cold (empty
# thumbnail cache) and warm, beside the decoding floor of djpeg -scale 1/8 in two processes.
# Usage: bench/strip.sh [WORK_FOLDER]   (needs ImageMagick, djpeg and strace: install-deps --bench)
set -euo pipefail
cd "$(dirname "$0")/.."
bench="$PWD/build/bin/glimmora-bench"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

many="$work/many"
if [ ! -d "$many" ]; then
  mkdir -p "$many"
  (cd "$many" && for i in $(seq -w 1 10000); do : > "IMG_$i.jpg"; done)
fi
echo "== listing 10,000 picture files"
"$bench" strip-list "$many"
# The listing runs on the main thread, whose trace file is named by the process id; the worker
# threads that make thumbnails have files of their own.
traces="$work/traces"
rm -rf "$traces" && mkdir -p "$traces"
strace -ff -e trace=openat,open -o "$traces/trace" "$bench" strip-list "$many" > /dev/null
main=$(ls "$traces" | sort -t. -k2 -n | head -1)
echo "picture files opened by the listing thread: $(grep -c "$many/IMG_" "$traces/$main" || true)"

photos="$work/photos"
if [ ! -d "$photos" ]; then
  mkdir -p "$photos"
  # A photo-like 12-megapixel picture: smooth colour fields with fine grain.
  convert -size 1000x750 plasma:fractal -blur 0x1 -resize 4000x3000! -attenuate 0.4 +noise Gaussian \
    -quality 90 "$photos/photo_000.jpg"
  for i in $(seq -w 1 199); do cp "$photos/photo_000.jpg" "$photos/photo_$i.jpg"; done
fi
echo "== 200 12-megapixel JPEGs"
rm -rf "$XDG_CACHE_HOME/thumbnails"
echo -n "cold: "; "$bench" strip-thumbnails "$photos"
echo -n "warm: "; "$bench" strip-thumbnails "$photos"
echo -n "floor, djpeg -scale 1/8 with 2 processes: "
start=$(date +%s.%N)
ls "$photos"/*.jpg | xargs -P2 -n1 sh -c 'djpeg -scale 1/8 "$0" > /dev/null'
echo "$(echo "$(date +%s.%N) - $start" | bc) s"
