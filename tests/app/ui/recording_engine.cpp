// Stands in for the engine library: it does nothing but write down each call, and for start_engine a summary of
// the configuration block it was given, so a test can see what the program handed over and when. Built with
// QUILLET_RECORDING_ENGINE_EXTENSION it is an engine that takes the extension as well: it writes start_engine_ex
// down, and a test makes it tell the program a notice as the engine's worker would.
#include "common/exports.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string calls;

std::string narrow(const char16_t* text) {
    std::string out;
    for (; *text != 0; ++text) {
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return out;
}

void record(const std::string& call) {
    calls += call;
    calls += '\n';
    // A run of the real program reads the calls back from a file.
    if (const char* path = std::getenv("QUILLET_RECORDING_ENGINE_LOG")) {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", call.c_str());
            std::fclose(file);
        }
    }
}

std::string summary(const profile_node* profile) {
    std::string out;
    for (; profile != nullptr; profile = profile->next) {
        out += " [" + narrow(profile->exe_name) + (profile->is_current ? " current" : "");
        for (const binding_node* binding = profile->bindings; binding != nullptr; binding = binding->next) {
            out += " " + std::to_string(binding->code) + ":" + std::to_string(binding->action);
            for (const macro_step* step = binding->steps; step != nullptr; step = step->next) {
                out += step->code != 0 ? "/e" + std::to_string(step->code) : "/d" + std::to_string(step->delay_ms);
            }
        }
        out += "]";
    }
    return out;
}

} // namespace

QUILLET_EXPORT int32_t QUILLET_CDECL start_engine(const profile_node* first) {
    record("start_engine" + summary(first));
    return 1;
}

#ifdef QUILLET_RECORDING_ENGINE_EXTENSION
namespace {

engine_notice_fn notice = nullptr;
void* notice_context = nullptr;

} // namespace

QUILLET_EXPORT int32_t QUILLET_CDECL start_engine_ex(const profile_node* first, const engine_extension* extension) {
    record("start_engine_ex" + summary(first));
    notice = extension != nullptr ? extension->notice : nullptr;
    notice_context = extension != nullptr ? extension->notice_context : nullptr;
    return 1;
}

// Tells the program a notice from a thread of its own, as the engine's worker does; 0 when it was given no notice
// function.
QUILLET_EXPORT int32_t QUILLET_CDECL recording_engine_tell(int32_t kind, int32_t value) {
    if (notice == nullptr) {
        return 0;
    }
    std::thread([kind, value] { notice(notice_context, kind, value); }).join();
    return 1;
}
#endif

QUILLET_EXPORT void QUILLET_CDECL stop_engine() {
#ifdef QUILLET_RECORDING_ENGINE_EXTENSION
    notice = nullptr;
#endif
    record("stop_engine");
}

QUILLET_EXPORT int32_t QUILLET_CDECL get_run() {
    record("get_run");
    return 0;
}

QUILLET_EXPORT int32_t QUILLET_CDECL set_run(const char* command) {
    record(std::string("set_run ") + (command != nullptr ? command : "(null)"));
    return 0;
}

QUILLET_EXPORT int32_t QUILLET_CDECL check_script(const char*) {
    record("check_script");
    return 0;
}

// Read by the in-process tests; empties the record.
QUILLET_EXPORT const char* QUILLET_CDECL take_recorded_calls() {
    static std::string taken;
    taken = calls;
    calls.clear();
    return taken.c_str();
}
