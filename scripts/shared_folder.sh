# Sourced by the stages that use what is kept beside the repository rather than in it, in a folder named shared:
# the Qt SDK for Windows, the runner of the virtual machine.

shared_folder_repository=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# find_shared RELATIVE_PATH VARIABLE: prints the absolute path of a file of the shared folder, or fails when there
# is none. The environment variable VARIABLE, when set, names the file itself; else it is RELATIVE_PATH in the
# shared folder beside this repository or, for a worktree, beside its main checkout.
find_shared() {
    local relative=$1 variable=$2
    local named=${!variable:-}
    if [ -n "$named" ]; then
        if [ -f "$named" ]; then
            realpath "$named"
            return 0
        fi
        echo "$variable names $named, which is not a file" >&2
        return 1
    fi
    local repo=$shared_folder_repository common candidate
    common=$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    for candidate in "$repo/../shared/$relative" ${common:+"$(dirname "$common")/../shared/$relative"}; do
        if [ -f "$candidate" ]; then
            realpath "$candidate"
            return 0
        fi
    done
    return 1
}
