/*
 * Sorts one device query in two passes, because the master pair must be known before a slave can
 * be judged to belong to it.
 */
#include "platform/x11/input_devices.h"

#include <X11/extensions/XInput2.h>

#include <cstring>

namespace quillet::platform::x11 {

std::optional<InputDevices> query_input_devices(Display* display) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    InputDevices found;
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XIMasterPointer && found.pointer == 0) {
            found.pointer = devices[i].deviceid;
            // For a master, attachment is the paired master; for a slave, as below, it is the
            // master it is attached to.
            found.keyboard = devices[i].attachment;
        }
    }
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        const bool pointer = device.use == XISlavePointer;
        if (!pointer && device.use != XISlaveKeyboard) {
            continue;
        }
        const bool ours = device.attachment == (pointer ? found.pointer : found.keyboard);
        // XTEST devices of any further master pair fail this test and are listed with the ordinary
        // devices.
        if (ours && std::strstr(device.name, "XTEST")) {
            found.own_xtest.insert(device.deviceid);
            continue;
        }
        (pointer ? found.pointers : found.keyboards).push_back(device.deviceid);
        found.master_of[device.deviceid] = device.attachment;
    }
    XIFreeDeviceInfo(devices);
    if (found.pointer == 0 || found.keyboard == 0) {
        return std::nullopt;
    }
    return found;
}

} // namespace quillet::platform::x11
