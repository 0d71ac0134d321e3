// A process that hosts the shipped engine and does nothing else, for measuring what the engine costs while it
// waits: it loads the library, starts the engine with one profile (a bound button typing a key, a bound key
// pasting a text), says "ready" on standard output and sleeps until SIGTERM or SIGINT, then stops the engine.
// Usage: engine_host ENGINE_LIBRARY

#include "bench/platform/engine_library.h"
#include "shared/macro_codes.h"
#include "tests/platform/x11/engine_block.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ENGINE_LIBRARY\n", argv[0]);
        return 2;
    }
    // Blocked before the engine starts its threads, so they inherit the mask and the signal comes here.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    quillet::bench::EngineLibrary engine(argv[1]);
    if (!engine.loaded()) {
        return 1;
    }
    constexpr uint32_t kScanK = 0x25;
    constexpr uint32_t kScanF9 = 0x43;
    quillet::test::EngineBlock block;
    profile_node* profile = block.add_profile(u"", true);
    block.bind_macro(profile, quillet::kXButton1, {kScanK, kScanK | quillet::kKeyUpBit});
    block.bind_paste(profile, kScanF9, u"hello");
    engine.start(block.first());
    std::printf("ready\n");
    std::fflush(stdout);
    int signal = 0;
    sigwait(&ending, &signal);
    engine.stop();
    return 0;
}
