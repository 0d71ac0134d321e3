#pragma once
// What the tests that run real scripts share: a folder of their own for what the scripts write, and the time bound
// the scripts run with, both for as long as the test lives.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <unistd.h>

namespace quillet::test {

class ScriptTestFolder {
public:
    explicit ScriptTestFolder(std::chrono::milliseconds bound)
        : folder_(std::filesystem::temp_directory_path() / ("quillet-script-test-" + std::to_string(::getpid()))) {
        ::setenv("QUILLET_SCRIPT_TIMEOUT_MS", std::to_string(bound.count()).c_str(), 1);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ScriptTestFolder() {
        ::unsetenv("QUILLET_SCRIPT_TIMEOUT_MS");
        std::filesystem::remove_all(folder_);
    }
    ScriptTestFolder(const ScriptTestFolder&) = delete;
    ScriptTestFolder& operator=(const ScriptTestFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // A file in the folder, as a script names it in a raw string literal.
    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    // What the file holds; empty while it is missing.
    static std::string read(const std::string& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits up to `limit` for a script to have written the file.
    static bool wait_for_contents(const std::string& file, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (read(file).empty()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    std::filesystem::path folder_;
};

} // namespace quillet::test
