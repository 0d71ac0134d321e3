#include "platform/x11/clipboard_owner.h"

#include "common/utf_text.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdint>

namespace quillet::platform::x11 {
namespace {

constexpr auto kOfferTimeout = std::chrono::seconds(2);

} // namespace

ClipboardOwner::ClipboardOwner(const char* display_name) : connection_(display_name), display_(connection_.get()) {
    if (!display_) {
        return;
    }
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // Never mapped: the window exists so that the selection has an owner and paste requests have
    // somewhere to arrive.
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWOverrideRedirect, &attributes);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    utf8_string_ = XInternAtom(display_, "UTF8_STRING", False);
    text_ = XInternAtom(display_, "TEXT", False);
    string_ = XA_STRING;
    XFlush(display_);
    // Started last, because run() relies on the window and atoms set above.
    thread_.start(display_, [this] { run(); });
}

ClipboardOwner::~ClipboardOwner() {
    // The thread has to be gone first, since it may still be claiming the selection or answering
    // with this window.
    thread_.stop();
    if (display_) {
        XDestroyWindow(display_, window_);
    }
}

bool ClipboardOwner::offer(const std::u16string& text) {
    if (!thread_.started()) {
        return false;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    pending_ = text;
    pending_offer_ = true;
    // A newer offer replaces a pending text, and one pass of the thread completes both. If offers
    // 4 and 5 come before it looks, it takes the text of 5 and sets offers_done_ to 5, which
    // releases the caller waiting for 4 too.
    const uint64_t ticket = ++offers_made_;
    thread_.wake();
    if (!changed_.wait_for(lock, kOfferTimeout, [&] { return offers_done_ >= ticket || ended_; })) {
        return false;
    }
    return offers_done_ >= ticket && last_offer_owned_;
}

void ClipboardOwner::run() {
    while (!thread_.quitting() && !connection_.lost()) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) {
                answer(event.xselectionrequest);
            } else if (event.type == SelectionClear && event.xselectionclear.selection == clipboard_) {
                owning_ = false;
                utf8_.clear();
                latin1_.clear();
            }
        }
        // Comes after the queue is drained, so that a SelectionClear already waiting there drops
        // the old text and not the one about to be offered.
        take_ownership();
        thread_.wait(-1);
    }
    // A lost display ends the thread; offers fail at once from then on.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    changed_.notify_all();
}

void ClipboardOwner::take_ownership() {
    std::u16string text;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!pending_offer_) {
            return;
        }
        pending_offer_ = false;
        text.swap(pending_);
        ticket = offers_made_;
    }
    utf8_ = utf8_from_utf16(text);
    latin1_ = latin1_from_utf16(text);
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    // XSetSelectionOwner reports no result, so the server is asked who owns the selection now.
    owning_ = XGetSelectionOwner(display_, clipboard_) == window_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offers_done_ = ticket;
        last_offer_owned_ = owning_;
    }
    changed_.notify_all();
}

void ClipboardOwner::answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old clients name no property; the target's name is then the place to write.
    const Atom property = request.property != None ? request.property : request.target;
    // None tells the requestor it was refused. It stays so unless a branch below writes the data,
    // and the reply goes out either way, so that the requestor is not left waiting.
    reply.property = None;

    // A text too long for one request would need the incremental protocol; such a request is refused.
    const auto fits = [&](const std::string& data) {
        // Both limits count units of four bytes. A maximum of 65535 units gives 262140 - 1024 =
        // 261116, so 261115 bytes still fit. Without big requests the extended size is 0, the
        // first test fails and the second decides.
        return static_cast<long>(data.size()) < XExtendedMaxRequestSize(display_) * 4 - 1024 ||
               static_cast<long>(data.size()) < XMaxRequestSize(display_) * 4 - 1024;
    };
    if (owning_ && request.selection == clipboard_) {
        if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_string_, text_, string_};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 4);
            reply.property = property;
        } else if ((request.target == utf8_string_ || request.target == text_) && fits(utf8_)) {
            XChangeProperty(display_, request.requestor, property, utf8_string_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8_.data()), static_cast<int>(utf8_.size()));
            reply.property = property;
        } else if (request.target == string_ && fits(latin1_)) {
            XChangeProperty(display_, request.requestor, property, string_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(latin1_.data()), static_cast<int>(latin1_.size()));
            reply.property = property;
        }
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display_);
}

} // namespace quillet::platform::x11
