// A process that hosts the shipped engine and does nothing else, for measuring what the engine costs while it
// waits: it loads the library, starts the engine with one profile (a bound button typing a key, a bound key
// pasting a text), says "ready" on standard output and sleeps until SIGTERM or SIGINT, then stops the engine.
// Without a library it hosts nothing: what any such process costs before the engine adds its part.
// Usage: engine_host [ENGINE_LIBRARY]

#include "bench/platform/engine_library.h"
#include "common/macro_codes.h"
#include "tests/platform/x11/engine_block.h"

#include <csignal>
#include <cstdio>

namespace {

int wait_for_the_end(const sigset_t& ending) {
    std::printf("ready\n");
    std::fflush(stdout);
    int signal = 0;
    return sigwait(&ending, &signal);
}

} // namespace

int main(int argc, char** argv) {
    // Blocked before the engine starts its threads, so they inherit the mask and the signal comes here.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    if (argc < 2) {
        return wait_for_the_end(ending);
    }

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
    wait_for_the_end(ending);
    engine.stop();
    return 0;
}
