#!/usr/bin/env bash
# Makes the two compressed sample sounds committed beside this script, from generated audio:
# three seconds of a two-note tune, mono. Needs sox, vorbis-tools and lame (Debian packages).
# The output is the same on every run (no dither, a fixed stream serial).
set -euo pipefail
cd "$(dirname "$0")"
tune=$(mktemp --suffix=.wav)
trap 'rm -f "$tune"' EXIT
sox -D -n -r 22050 -b 16 -c 1 "$tune" synth 1.5 sine 440 sine 660 : synth 1.5 sine 330 sine 495 \
  remix - gain -6
oggenc --quiet --serial 1 --quality 0 -o bgm_a.ogg "$tune"
lame --quiet --noreplaygain -m m -b 32 "$tune" bgm_b.mp3
