#pragma once
// What the two kinds of POSIX script processes share: descriptors that close themselves, whole writes, the search
// path as exec takes it, and exit statuses in the shell's numbers.

#include <string>
#include <string_view>

namespace quillet::platform::posix {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

// Writes all of `bytes`, waiting as the descriptor makes it wait; false on an error.
bool write_all(int fd, std::string_view bytes);

// The first executable file of that name in the folders of PATH, as execvp would take it; a name with a slash is
// taken as it is. Empty when there is none.
std::string on_search_path(const std::string& name);

// A wait status as the shell says it: the exit status, or 128 + the number of the signal that ended the process.
int exit_status_of(int status);

} // namespace quillet::platform::posix
