#!/usr/bin/env bash
# scripts/shared_folder.sh in throw-away repositories: the shared folder beside a repository, beside the main
# checkout of a worktree, and a variable naming the file instead.
# shared_folder_test.sh SHARED_FOLDER_SCRIPT
set -euo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../checks.sh"

mkdir -p "$work/shared/vm" "$work/elsewhere"
touch "$work/shared/vm/run-in-vm.sh" "$work/elsewhere/runner.sh"
git init -q "$work/repo"
mkdir "$work/repo/scripts"
cp "$script" "$work/repo/scripts/"
git -C "$work/repo" add scripts
git -C "$work/repo" -c user.name=test -c user.email=test@example.invalid commit -q -m repo
git -C "$work/repo" worktree add -q "$work/worktrees/one"

# expect REPOSITORY EXPECTED [VARIABLE=VALUE]: what find_shared prints from a folder outside the repository,
# "none" when it fails.
expect() {
    local repo=$1 expected=$2 found
    shift 2
    found=$(cd "$work/elsewhere" && env -u QUILLET_VM_RUNNER "$@" bash -c \
        'source "$1/scripts/shared_folder.sh" && find_shared vm/run-in-vm.sh QUILLET_VM_RUNNER' find "$repo" \
        2>/dev/null) || found=none
    [ "$found" = "$expected" ] || fail "from $repo with '$*': found '$found', not '$expected'"
}
expect "$work/repo" "$work/shared/vm/run-in-vm.sh"
expect "$work/worktrees/one" "$work/shared/vm/run-in-vm.sh"
expect "$work/worktrees/one" "$work/elsewhere/runner.sh" QUILLET_VM_RUNNER="$work/elsewhere/runner.sh"
expect "$work/repo" none QUILLET_VM_RUNNER="$work/elsewhere/missing.sh"
rm "$work/shared/vm/run-in-vm.sh"
expect "$work/repo" none
expect "$work/worktrees/one" none

end_checks "shared folder"
