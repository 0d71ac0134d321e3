#!/usr/bin/env bash
# The picture generator, run twice as two builds run it, draws the same files byte for byte: the packages hold its
# pictures and must come out the same from every build of one commit.
# pictures_made_alike.sh MAKE_IMAGES
set -euo pipefail
make_images=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Under the sanitizers' build, LeakSanitizer finds at the generator's exit only objects of Qt's offscreen platform
# plugin (its screen, which the plugin does not free); the generator is a build tool, and what this test checks is
# its output, so leaks are not looked for here.
for run in first second; do
    mkdir "$work/$run"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$make_images" "$work/$run" \
        >/dev/null
done
count=$(find "$work/first" -name '*.png' | wc -l)
[ "$count" -gt 0 ] || { echo "FAIL: the generator drew no picture"; exit 1; }
if ! diff -r "$work/first" "$work/second"; then
    echo "FAIL: two runs of the generator drew different pictures"
    exit 1
fi
echo "PASS: two runs drew the same $count pictures"
