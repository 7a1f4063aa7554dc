#!/usr/bin/env bash
# Times reading and writing a 10 MB settings-like XML file with glimmora-bench against pugixml
# doing the same with the same file in the same run, and prints the ratios (ours / pugixml).
# Needs the release build and the --bench packages (scripts/install-deps --bench).
# Usage: bench/xml-vs-pugixml.sh [RUNS]   (default 15 runs of each command)
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-15}"
scripts/build release >/dev/null
bench=build/bin/glimmora-bench
peer=build/bin/pugixml-peer
[ -x "$peer" ] || { echo "xml-vs-pugixml: $peer is missing; run scripts/install-deps --bench and rebuild" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "xml-vs-pugixml: hyperfine is missing; run scripts/install-deps --bench" >&2; exit 1; }

out=bench/out/xml
mkdir -p "$out"
input="$out/settings-10mb.xml"

# Keys like those of the settings file, with values, nested keys, lists of lines, escapes and
# comments, written in the layout the library writes (CR LF, two spaces a level).
awk -v target=$((10 * 1024 * 1024)) 'BEGIN {
  crlf = "\r\n"; size = 0
  line = "<?xml version=\"1.0\"?>" crlf "<!-- created by Corvel XML package -->" crlf; printf "%s", line; size += length(line)
  for (k = 1; size < target; k++) {
    line = sprintf("  <Folder Name=\"Folder%06d\" Path=\"/home/user/Pictures/%d/Holiday &amp; Friends/\" Rating=\"%d\" Date=\"0305%02d 13:45:30\" Flags=\"[Bold,Italic]\" Visible=\"True\" >%s", k, 2000 + k % 25, k % 6, k % 100, crlf)
    line = line sprintf("    <Window Rect=\"[%d,%d,%d,%d]\" Point=\"[%d,%d]\" Mode=\"%d\" ColorScheme=\"Office2003\" />%s", k % 800, k % 600, 800 + k % 400, 600 + k % 300, k % 50, k % 70, k % 3, crlf)
    line = line "    <!-- recent pictures of this folder -->" crlf "    <Recent>" crlf
    for (i = 0; i < 4; i++)
      line = line sprintf("      <Item>/home/user/Pictures/%d/IMG_%05d.jpg</Item>%s", 2000 + k % 25, k * 4 + i, crlf)
    line = line "    </Recent>" crlf "  </Folder>" crlf
    printf "%s", line; size += length(line)
  }
}' > "$input"

# Each tool writes the file once first, so the comparison is between equal work.
"$bench" xml-roundtrip "$input" "$out/ours.xml"
"$peer" roundtrip "$input" "$out/pugixml.xml"
cmp -s "$input" "$out/ours.xml" || echo "note: glimmora-bench did not write the input back byte for byte" >&2

# Each tool run with no arguments (it prints its usage) gives its process start-up, which is
# also reported taken off: glimmora-bench loads Qt and the picture libraries.
hyperfine --style none --warmup 2 --runs "$runs" --export-csv "$out/times.csv" -i \
  -n ours-start "$bench" \
  -n pugixml-start "$peer" \
  -n ours-load "$bench xml-load $input" \
  -n pugixml-load "$peer load $input" \
  -n ours-roundtrip "$bench xml-roundtrip $input $out/ours.xml" \
  -n pugixml-roundtrip "$peer roundtrip $input $out/pugixml.xml" >/dev/null

# Wall time is the fastest run (other work on the machine only slows a run down); processor
# time is the mean of user and system time over the runs.
awk -F, -v size="$(stat -c %s "$input")" '
  NR > 1 { wall[$1] = $7 * 1000; cpu[$1] = ($5 + $6) * 1000 }
  function row(what, ours, peer,   netOurs, netPeer) {
    netOurs = cpu[ours] - cpu["ours-start"]; netPeer = cpu[peer] - cpu["pugixml-start"]
    printf "%-10s ours %6.1f ms wall %6.1f ms cpu   pugixml %6.1f ms wall %6.1f ms cpu   ratio %.2f wall %.2f cpu %.2f cpu net of start-up\n",
      what, wall[ours], cpu[ours], wall[peer], cpu[peer], wall[ours] / wall[peer], cpu[ours] / cpu[peer], netOurs / netPeer
  }
  END {
    printf "input: %.1f MB settings-like XML; start-up: ours %.1f ms cpu, pugixml %.1f ms cpu\n", size / 1048576, cpu["ours-start"], cpu["pugixml-start"]
    row("load", "ours-load", "pugixml-load")
    row("roundtrip", "ours-roundtrip", "pugixml-roundtrip")
  }' "$out/times.csv"
