#pragma once
// Where the code that calls this lies: the folder of the library or program this function was linked into. A shared
// library of ours finds what is shipped beside it (the desktop scripts, the Wayland foreground library) there.

#include <string>

namespace quillet::platform::posix {

// "." where the loader cannot tell (said in a line).
std::string folder_of_this_code();

} // namespace quillet::platform::posix
