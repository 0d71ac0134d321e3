#!/usr/bin/env bash
# Every text the program shows has its translation in each lang/*.ts: lupdate, run over the sources onto copies of
# the files, finds no text they lack and leaves none unfinished.
# translations_complete.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
source_dir=$2

source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ts in "$source_dir"/lang/tavo_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    found=$("$lupdate" -no-obsolete "$source_dir/app" -ts "$copy" 2>&1 | sed -n 's/.*Found \([0-9]*\) source text(s) (\([0-9]*\) new.*/\1 \2/p')
    read -r texts new <<<"$found"
    unfinished=$(grep -c 'type="unfinished"' "$copy" || true)
    if [ "${new:-1}" != 0 ] || [ "$unfinished" != 0 ]; then
        fail "$(basename "$ts"): ${new:-?} of ${texts:-?} texts missing, $unfinished unfinished:"
        grep -B3 'type="unfinished"' "$copy" | sed -n 's/.*<source>\(.*\)<\/source>/  \1/p'
    else
        pass "$(basename "$ts") translates all $texts texts"
    fi
done
end_checks translation
