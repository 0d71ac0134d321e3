// A process of its own whose engine holds the left button down: its middle button plays a macro that presses the
// left button and waits a minute. Writes one byte to standard output once started, then waits to be killed.

#include "common/macro_codes.h"
#include "tests/library_exports.h"
#include "tests/platform/x11/engine_block.h"

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: engine_holder LIBENGINE\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const auto start = quillet::test::resolve<quillet::StartEngineFn>(library, "start_engine");
    quillet::test::EngineBlock block;
    binding_node* binding = block.bind_macro(block.add_profile(u"", true), quillet::kMiddleButton,
                                             {quillet::kLeftButton, 0, quillet::kLeftButton | quillet::kKeyUpBit});
    binding->steps->next->delay_ms = 60000;
    if (start == nullptr || start(block.first()) == 0) {
        return 1;
    }
    if (write(STDOUT_FILENO, "1", 1) != 1) {
        return 1;
    }
    for (;;) {
        pause();
    }
}
