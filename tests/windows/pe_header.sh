# Sourced by the Windows stages: what a PE file's header says of the protections Windows gives it.
#
# pe_protections FILE
#     Prints the header's DllCharacteristics flags ASLR needs (DYNAMIC_BASE, with HIGH_ENTROPY_VA for the whole 64-bit
#     address space) and DEP needs (NX_COMPAT), and "relocations" when the file keeps the relocation table the loader
#     moves the image by (without one, DYNAMIC_BASE does nothing), one word each, in that order.
# check_pe_protections FILE...
#     One check per file (tests/checks.sh): all four are there.

pe_protections() {
    local header flag relocations
    header=$(x86_64-w64-mingw32-objdump -p "$1")
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        if grep -qE "^[[:space:]]+$flag\$" <<<"$header"; then printf '%s ' "$flag"; fi
    done
    relocations=$(awk '/Base Relocation Directory/ { print $3 }' <<<"$header")
    if ! grep -q 'relocations stripped' <<<"$header" && [ -n "$relocations" ] && [ $((16#$relocations)) -gt 0 ]; then
        printf 'relocations '
    fi
    echo
}

check_pe_protections() {
    local file found
    for file in "$@"; do
        found=$(pe_protections "$file")
        if [ "$found" = "DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT relocations " ]; then
            pass "$(basename "$file"): ASLR with high entropy and relocations, DEP ($found)"
        else
            fail "$(basename "$file") lacks protections; its header has only: $found"
        fi
    done
}
