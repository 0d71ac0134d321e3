// Hyprland's request socket as the wlroots source asks it for the active window's process: found where the
// instance's signature says, one request a connection, the answer read to its end. A stand-in Hyprland answers.

#include "platform/wayland/wlroots/compositor_ipc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quillet::platform::wayland {
namespace {

// Listens where Hyprland 0.40 and later put the socket, takes one connection, notes the request and answers.
class StandInHyprland {
public:
    StandInHyprland(const std::filesystem::path& runtime, const std::string& answer) {
        const std::filesystem::path folder = runtime / "hypr" / "sig";
        std::filesystem::create_directories(folder);
        path_ = (folder / ".socket.sock").string();
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        server_ = std::thread([this, answer] {
            const int peer = accept(listener_, nullptr, nullptr);
            char buffer[256];
            const ssize_t got = recv(peer, buffer, sizeof buffer, 0);
            request_.assign(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            // Hyprland answers in pieces and closes the connection.
            const std::size_t half = answer.size() / 2;
            send(peer, answer.data(), half, 0);
            send(peer, answer.data() + half, answer.size() - half, 0);
            close(peer);
        });
    }
    ~StandInHyprland() {
        if (server_.joinable()) {
            server_.join();
        }
        close(listener_);
    }
    const std::string& path() const { return path_; }
    // Once it has answered.
    const std::string& request() {
        server_.join();
        return request_;
    }

private:
    std::string path_;
    int listener_ = -1;
    std::string request_;
    std::thread server_;
};

TEST(HyprlandIpc, AsksTheInstancesSocketForTheActiveWindow) {
    const std::filesystem::path runtime =
        std::filesystem::temp_directory_path() / ("quillet-hypr-" + std::to_string(getpid()));
    std::filesystem::remove_all(runtime);
    StandInHyprland hyprland(runtime, R"({"class":"kitty","title":"~","pid":4711,"xwayland":false})");
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("HYPRLAND_INSTANCE_SIGNATURE", "sig", 1);
    const std::string socket = hyprland_socket_path();
    EXPECT_EQ(socket, hyprland.path());

    const auto window = hyprland_focused_window(socket);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->pid, 4711);
    EXPECT_EQ(window->app_id, "kitty");
    EXPECT_EQ(hyprland.request(), "j/activewindow");

    setenv("HYPRLAND_INSTANCE_SIGNATURE", "another", 1);
    EXPECT_TRUE(hyprland_socket_path().empty()) << "no socket for that instance";
    unsetenv("HYPRLAND_INSTANCE_SIGNATURE");
    EXPECT_TRUE(hyprland_socket_path().empty());
    std::filesystem::remove_all(runtime);
}

TEST(HyprlandIpc, NamesNoWindowWhereNobodyListens) {
    EXPECT_FALSE(hyprland_focused_window("/nonexistent/.socket.sock").has_value());
}

} // namespace
} // namespace quillet::platform::wayland
