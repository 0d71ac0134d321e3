#pragma once
// What a file holds, for tests that read back what a program of theirs wrote; empty when it cannot be read.

#include <fstream>
#include <sstream>
#include <string>

namespace quillet::test {

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quillet::test
