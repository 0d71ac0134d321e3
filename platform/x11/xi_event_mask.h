#pragma once
// An XInput2 event mask for one device, built from a list of event types.

#include <X11/extensions/XInput2.h>

#include <vector>

namespace quillet::platform::x11 {

struct XiEventMask {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{};
    XiEventMask(int device, const std::vector<int>& events) {
        for (const int event : events) {
            XISetMask(bits, event);
        }
        mask.deviceid = device;
        mask.mask_len = sizeof bits;
        mask.mask = bits;
    }
    XiEventMask(const XiEventMask&) = delete;
    XiEventMask& operator=(const XiEventMask&) = delete;
};

} // namespace quillet::platform::x11
