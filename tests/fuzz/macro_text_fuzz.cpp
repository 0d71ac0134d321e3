// The readable lines of a macro's steps, for whatever rows a macro data table holds (a restored backup, another
// program's database): eight bytes a row, the row type and the code.
#include "app/macro_text/macro_line_text.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillet::macro_text;
    for (size_t at = 0; at + 8 <= size; at += 8) {
        int32_t type = 0;
        uint32_t code = 0;
        std::memcpy(&type, data + at, 4);
        std::memcpy(&code, data + at + 4, 4);
        quillet::fuzz::broken(!macro_line_text(type, code).isEmpty(), "every row has a line");
        quillet::fuzz::broken(!key_name(static_cast<uint16_t>(code), true).isEmpty(),
                              "the fallback table names every code");
    }
    return 0;
}
