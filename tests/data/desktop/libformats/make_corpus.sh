#!/bin/sh
# Writes the seed inputs of fuzz_libformats: tiny pictures made with ImageMagick,
# each behind one byte that picks the decoder (0 JPEG, 1 PNG, 2 TIFF).
set -e
out=$(cd "$(dirname "$0")/../../corpus/libformats" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# seed SELECTOR NAME FORMAT [ImageMagick options...]
seed() {
    sel=$1 name=$2 format=$3
    shift 3
    convert-im6.q16 rose: -resize 12x8! "$@" "$format:$tmp/pic"
    printf "\\$(printf '%03o' "$sel")" >"$out/$name"
    cat "$tmp/pic" >>"$out/$name"
}
alpha="-alpha set -channel A -fx 1-(i+j)/(w+h) +channel"

seed 0 jpeg-colour JPEG -quality 80
seed 0 jpeg-progressive JPEG -quality 80 -interlace JPEG
seed 0 jpeg-grey JPEG -colorspace gray -type grayscale
seed 0 jpeg-cmyk JPEG -colorspace cmyk
seed 1 png-palette-trns PNG8 $alpha -channel A -threshold 50% +channel
seed 1 png-grey-alpha PNG -colorspace gray -define png:color-type=4 $alpha
seed 1 png-rgba16-interlaced PNG64 -interlace PNG $alpha
seed 1 png-grey2 PNG -colorspace gray -depth 2 -define png:color-type=0 -define png:bit-depth=2
seed 2 tiff-lzw TIFF -compress lzw
seed 2 tiff-group4 TIFF -monochrome -compress group4
seed 2 tiff-palette4 TIFF -colors 16 -type palette -depth 4
seed 2 tiff-cmyk-tiled TIFF -colorspace cmyk -define tiff:tile-geometry=16x16
seed 2 tiff-ycbcr-jpeg TIFF -compress jpeg -define tiff:photometric=ycbcr
