#!/usr/bin/env bash
# The batch benchmark, run by `scripts/bench batch`: contoura-edges -o over 32 photo-like JPEG
# files of 4000 x 3000 pixels against libvips's `vips sobel` and ImageMagick's
# `convert -edge 1` over the same files, one process per picture at the same parallelism
# (xargs -P N, each peer held to one thread as each of our workers is). Three rounds, the
# tools taking turns; prints the median pictures per second of each, the ratios, and the peak
# resident memory per worker against one picture's BGR buffer (36 MB).
# Usage: batch_bench.sh BUILD_DIR [N]   (N: pictures at a time, all cores by default)
set -euo pipefail
build=$1
jobs=${2:-$(nproc)}
count=32 width=4000 height=3000 rounds=3
edges=$build/tools/edges/contoura-edges
convert=/usr/bin/convert   # not a stand-in earlier on PATH
buffer_bytes=$((width * height * 3))

photos=$build/batch-photos
stamp=$photos/.made-$count-${width}x$height
if [[ ! -f $stamp ]]; then
    echo "Making $count photos of $width x $height in $photos"
    rm -rf "$photos"
    "$build/bench/batch/contoura-batch-photos" "$photos" "$count" "$width" "$height"
    touch "$stamp"
fi
work=$(mktemp -d "$build/batch-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat "$photos"/*.jpg >/dev/null   # into the page cache, the same for every tool

now() { date +%s.%N; }

# Each run: a fresh output folder; records seconds and the largest resident set in KiB.
run_ours() {
    rm -rf "$work/out" && mkdir "$work/out"
    local start end
    start=$(now)
    /usr/bin/time -o "$work/rss" -f %M "$edges" -j "$jobs" -o "$work/out" "$photos"/*.jpg \
        2>"$work/log" || { cat "$work/log" "$work/rss"; exit 1; }
    end=$(now)
    echo "$start $end $(cat "$work/rss")"
}
# A peer run: the script $1 is called with one photo at a time, jobs at once.
run_peer() {
    rm -rf "$work/out" "$work/rss" && mkdir "$work/out"
    local start end
    start=$(now)
    printf '%s\n' "$photos"/*.jpg | xargs -P "$jobs" -n 1 "$1"
    end=$(now)
    echo "$start $end $(sort -n "$work/rss" | tail -1)"
}
# Each peer process records its largest resident set in $work/rss.
peer_script() {  # NAME COMMAND...: COMMAND with IN and OUT standing for the photo and output stem
    local script=$work/$1.sh
    shift
    {
        echo '#!/bin/sh'
        echo 'IN=$1; OUT='"$work"'/out/$(basename "$1" .jpg)'
        echo "exec /usr/bin/time -a -o $work/rss -f %M $*"
    } >"$script"
    chmod +x "$script"
    echo "$script"
}
vips_script=$(peer_script vips vips sobel '"$IN"' '"$OUT.v"')
magick_script=$(peer_script magick "$convert" '"$IN"' -edge 1 '"$OUT.bmp"')

export VIPS_CONCURRENCY=1 MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
: >"$work/results"
for round in $(seq "$rounds"); do
    echo "ours $(run_ours)" >>"$work/results"
    echo "vips $(run_peer "$vips_script")" >>"$work/results"
    echo "magick $(run_peer "$magick_script")" >>"$work/results"
    echo "round $round of $rounds done"
done

workers=$((jobs < count ? jobs : count))
awk -v count="$count" -v workers="$workers" -v buffer="$buffer_bytes" -v jobs="$jobs" '
    { rate[$1, ++n[$1]] = count / ($3 - $2); rss[$1] = $4 > rss[$1] ? $4 : rss[$1] }
    function median(tool,   a, i, j, t, k) {
        k = n[tool]
        for (i = 1; i <= k; i++) a[i] = rate[tool, i]
        for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return a[int((k + 1) / 2)]
    }
    END {
        ours = median("ours"); vips = median("vips"); magick = median("magick")
        printf "%d photos of 12 MP, %d at a time, median of %d rounds\n", count, jobs, n["ours"]
        printf "  %-36s %7.2f pictures/s\n", "contoura-edges -o", ours
        printf "  %-36s %7.2f pictures/s\n", "vips sobel (xargs -P)", vips
        printf "  %-36s %7.2f pictures/s\n", "convert -edge 1 (xargs -P)", magick
        faster = vips > magick ? vips : magick
        printf "  ours / vips %.2fx, ours / convert %.2fx, ours / faster peer %.2fx (aim: 2x)\n", ours / vips, ours / magick, ours / faster
        printf "Peak resident memory per worker, against one picture'"'"'s BGR buffer (%.0f MB):\n", buffer / 1e6
        printf "  %-36s %7.1f MB  %.2fx (aim: at most 2.5x; the process'"'"'s %.0f MB over %d workers)\n", "contoura-edges", rss["ours"] * 1024 / workers / 1e6, rss["ours"] * 1024 / workers / buffer, rss["ours"] * 1024 / 1e6, workers
        printf "  %-36s %7.1f MB  %.2fx\n", "vips sobel (one process)", rss["vips"] * 1024 / 1e6, rss["vips"] * 1024 / buffer
        printf "  %-36s %7.1f MB  %.2fx\n", "convert -edge 1 (one process)", rss["magick"] * 1024 / 1e6, rss["magick"] * 1024 / buffer
    }' "$work/results"
