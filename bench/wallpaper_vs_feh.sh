#!/bin/sh
# Composes a 1920x1080 wallpaper from a 4000x3000 JPEG with Zorvane's builder
# and times feh setting the same picture scaled on an X server, in one run.
# Needs: a built tree (build/bench/wallpaper_bench), Xvfb, feh, ImageMagick.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

picture="$work/photo.jpg"
# A photo-like picture: smooth gradients with noise, so JPEG has real work.
convert-im6.q16 -size 4000x3000 plasma:fractal -quality 90 "$picture"

display=:57
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done

runs=10
times=""
for _ in $(seq $runs); do
    start=$(date +%s%N)
    DISPLAY=$display HOME="$work" feh --no-fehbg --bg-scale "$picture"
    end=$(date +%s%N)
    times="$times $(( (end - start) / 1000 ))"
done
median=$(printf '%s\n' $times | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "feh --no-fehbg --bg-scale, whole process, median of $runs: $((median / 1000)) ms"

ZRV_BENCH_PICTURE="$picture" "$top/build/bench/wallpaper_bench" \
    --benchmark_repetitions=$runs --benchmark_report_aggregates_only=true 2>/dev/null |
    grep -E 'median'
