#pragma once
// The per-user entry that starts the program when the user logs on. It is apart from the desktop's input and
// output and needs no connection to them, since the program reads it at every start.

#include <memory>
#include <string>

namespace quillet::platform {

class Autostart {
public:
    virtual ~Autostart() = default;
    virtual bool exists() = 0;
    virtual bool write(const std::u16string& command) = 0;
    // False when there was no entry to remove.
    virtual bool remove() = 0;
};

std::unique_ptr<Autostart> make_autostart();

} // namespace quillet::platform
