# Sourced by the packaging scripts: exports SOURCE_DATE_EPOCH, the one time every date in a package is set to. It is
# the time of the commit the sources are checked out at, unless the caller names another, so that two builds of one
# commit give the same bytes, whenever they are made.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct) ||
        { echo "no SOURCE_DATE_EPOCH given and no git commit to take it from" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
