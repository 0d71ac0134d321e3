#pragma once
// The desktop's input as hook events, read from the kernel's input devices. A thread follows the devices as they
// come and go (inotify on /dev/input), grabs those that can send what may be consumed (the bound buttons and keys,
// or everything while recording), offers their events to the sinks and writes what passes to the device's twin, a
// virtual device of ours that copies it (output_devices.h); injected input goes out through a shared device.
// Keyboards that are not grabbed are still listened to for their modifier keys.
//
// A device is grabbed or let go only while it holds no key or button: a press the desktop saw before the grab
// would otherwise never see its release, and one forwarded before letting go would stay down on the twin. A twin
// is made when its device is first wanted and goes when the device goes; removing the hooks lets go of
// everything at once, releases what our devices hold and takes the twins away.

#include "platform/evdev/frame_filter.h"
#include "platform/evdev/input_device.h"
#include "platform/evdev/input_watch.h"
#include "platform/evdev/output_devices.h"
#include "platform/input_hooks.h"
#include "platform/linux/input/burst_losses.h"
#include "platform/linux/input/hook_handshake.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillet::platform::evdev {

class EvdevHooks final : public InputHooks, private FrameAnswers {
public:
    using Kind = linux_desktop::HookKind;

    EvdevHooks();
    ~EvdevHooks() override;
    EvdevHooks(const EvdevHooks&) = delete;
    EvdevHooks& operator=(const EvdevHooks&) = delete;

    // Both return once the thread works with the new sinks and every bound code handed over before, so a removed
    // sink is never called afterwards. Safe to call from inside a sink. Hooks that may let input pass need the
    // shared device; without one they are not installed. When the thread does not answer in time, a hook is not
    // installed and a removal says false, though the removed sink is not called again all the same.
    bool install(Kind kind, InputSink& sink, HookScope scope);
    bool remove(Kind kind);
    // Hands the codes to the thread and returns at once, however busy the thread is; it grabs what the newest
    // codes need once it goes on.
    void set_bound_codes(const std::vector<uint32_t>& codes) override;

    std::intptr_t install_keyboard_hook(InputSink& sink, HookScope scope) override;
    std::intptr_t install_mouse_hook(InputSink& sink, HookScope scope) override;
    bool remove_keyboard_hook() override { return remove(Kind::keyboard); }
    bool remove_mouse_hook() override { return remove(Kind::mouse); }
    // Returns once the thread works with everything asked of it so far; false when it did not within the bound.
    // A grab still waits for a device to hold no key and for the desktop to find the device's twin.
    bool settle();

    // Writes injected input to the shared device, made on first use.
    void inject(const std::vector<InputEvent>& events);
    // The grabbed devices, for a clock whose waits wake with their input.
    InputWatch& input_watch() { return input_watch_; }

private:
    struct Device {
        uint64_t id = 0;
        std::string name;
        std::unique_ptr<InputDevice> input;
        bool wanted = false;
        bool grabbed = false;
        // In the input watch: grabbed and read.
        bool watched = false;
        // What passes of it goes on through a twin, made when it was first wanted for that; a grab waits until
        // this (microseconds) for the desktop to find the twin.
        bool twinned = false;
        uint64_t grabs_from_us = 0;
        // Frames stamped before this (microseconds) were seen by everyone, though read after the grab.
        uint64_t grabbed_since_us = 0;
        bool polled = false;
        // Frames stamped before this were queued while no one read the device.
        uint64_t ignored_before_us = 0;
        bool dropping = false;
        // The times the kernel dropped input of it because we read too late.
        linux_desktop::BurstLosses drops;
        KeySet down;
        std::vector<InputEvent> frame;
        std::vector<TimedEvent> read_buffer;
    };
    // A whole frame read, waiting to be answered with those of the other devices read in the same pass.
    struct ReadFrame {
        uint64_t time_us = 0;
        uint64_t device = 0;
        bool after_drop = false;
        std::vector<InputEvent> events;
    };

    // Makes the shared device unless it is there; false when it cannot be made.
    bool output();
    // Asks the thread to apply what is wanted now and waits until it has.
    bool request_and_wait();
    bool wait_for(uint64_t ticket);
    void wake();
    void run();
    void adopt_sinks();
    void apply_wanted();
    void let_go_of_everything();
    bool watch_devices();
    void add_device(const std::string& name);
    void remove_device(uint64_t id);
    void handle_folder_change();
    void handle_lights();
    void handle_twin_lights(uint64_t id);
    // Reads what the device has queued into read_frames_; false once it is gone.
    bool read_device(uint64_t id);
    void handle_read_frames();
    // Answers a frame and adds what passes of it to what goes to the virtual device with the next flush.
    void handle_frame(Device& device, const std::vector<InputEvent>& frame, uint64_t time_us);
    void flush_forwarded();
    void resync_after_drop(Device& device);
    void update_device(Device& device);
    bool wants_grab(const Device& device) const;
    // Whether a sink takes everything of such a device (while recording): nothing of it goes on, so it needs no
    // twin.
    bool taken_whole(const DeviceCapabilities& capabilities) const;
    void make_twin(Device& device);
    void switch_grab(Device& device);
    void update_polling(uint64_t id, Device& device);
    void update_watch(Device& device);
    WheelHold wheel_hold() const;
    int grab_retry_timeout_ms() const;
    // Tells each device's drops once its burst is over; how long until the next may be due, -1 when none is.
    int report_drops();
    void tell_drops(Device& device, uint64_t now_ms);
    // Whether a trouble is met for the first time, so each is reported once.
    bool first_report(const std::string& what);

    Verdict on_key(const KeyEvent& event) override;
    Verdict on_mouse(const MouseEvent& event) override;

    int epoll_ = -1;
    int wake_fd_ = -1;
    InputWatch input_watch_;

    // Taken while the shared device is made, so it is made once.
    std::mutex output_mutex_;
    OutputDevices outputs_{kUinputPath};

    linux_desktop::HookHandshake handshake_;
    std::atomic<bool> quit_{false};

    // The sinks as the thread calls them, under this lock while it does: a removal the thread cannot take in time
    // clears its sink here itself. Recursive, since a sink may change the hooks from inside.
    std::recursive_mutex sink_mutex_;
    InputSink* called_keyboard_sink_ = nullptr;
    InputSink* called_mouse_sink_ = nullptr;

    // Owned by the thread.
    InputSink* keyboard_sink_ = nullptr;
    HookScope keyboard_scope_ = HookScope::bound_codes;
    InputSink* mouse_sink_ = nullptr;
    HookScope mouse_scope_ = HookScope::bound_codes;
    std::vector<uint32_t> codes_;
    int inotify_ = -1;
    uint64_t next_id_ = 0;
    std::map<uint64_t, Device> devices_;
    std::vector<ReadFrame> read_frames_;
    FrameFilter filter_;
    std::vector<InputEvent> forwarded_;
    // What passed of one device's frames, not yet written to its twin.
    std::vector<InputEvent> to_forward_;
    uint64_t to_forward_device_ = 0;
    bool drops_pending_ = false;

    std::mutex reported_mutex_;
    std::set<std::string> reported_;

    std::thread thread_;
};

} // namespace quillet::platform::evdev
