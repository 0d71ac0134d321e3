// The runner of a build without Python: every script fails.

#include "engine/core/script_runner.h"

namespace quillet::engine {

namespace {

class NoScriptRunner final : public ScriptRunner {
public:
    int run(const char*) override { return -1; }
    void interrupt() override {}
};

} // namespace

std::unique_ptr<ScriptRunner> make_script_runner() { return std::make_unique<NoScriptRunner>(); }

} // namespace quillet::engine
