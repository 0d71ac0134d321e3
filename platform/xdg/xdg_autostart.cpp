// The autostart entry behind the seam on a Linux desktop: a file, whatever the display server.

#include "platform/autostart.h"
#include "platform/xdg/autostart_entry.h"

namespace quillet::platform {
namespace {

class XdgAutostart final : public Autostart {
public:
    bool exists() override { return xdg::autostart_entry_exists(); }
    bool write(const std::u16string& command) override { return xdg::write_autostart_entry(command); }
    bool remove() override { return xdg::remove_autostart_entry(); }
};

} // namespace

std::unique_ptr<Autostart> make_autostart() { return std::make_unique<XdgAutostart>(); }

} // namespace quillet::platform
