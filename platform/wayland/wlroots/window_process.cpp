#include "platform/wayland/wlroots/window_process.h"

#include <nlohmann/json.hpp>

namespace quillet::platform::wayland {
namespace {

using nlohmann::json;

// A field's text, empty when it is missing or not text (Sway says null for an XWayland window's app_id).
std::string text_field(const json& object, const char* key) {
    const auto field = object.find(key);
    return field != object.end() && field->is_string() ? field->get<std::string>() : std::string();
}

bool true_field(const json& object, const char* key) {
    const auto field = object.find(key);
    return field != object.end() && field->is_boolean() && field->get<bool>();
}

std::optional<FocusedWindow> focused_node(const json& node) {
    if (!node.is_object()) {
        return std::nullopt;
    }
    if (true_field(node, "focused")) {
        const auto pid = node.find("pid");
        if (pid == node.end() || !pid->is_number_integer()) {
            return std::nullopt; // a workspace or an output has the focus, not a window
        }
        FocusedWindow window;
        window.pid = pid->get<pid_t>();
        window.app_id = text_field(node, "app_id");
        const auto props = node.find("window_properties");
        if (window.app_id.empty() && props != node.end() && props->is_object()) {
            window.app_id = text_field(*props, "class");
        }
        return window;
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto list = node.find(children);
        if (list == node.end() || !list->is_array()) {
            continue;
        }
        for (const json& child : *list) {
            if (auto window = focused_node(child)) {
                return window;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<FocusedWindow> focused_in_sway_tree(std::string_view text) {
    const json tree = json::parse(text, nullptr, false);
    return tree.is_discarded() ? std::nullopt : focused_node(tree);
}

std::optional<FocusedWindow> hyprland_active_window(std::string_view text) {
    const json window = json::parse(text, nullptr, false);
    if (window.is_discarded() || !window.is_object()) {
        return std::nullopt;
    }
    const auto pid = window.find("pid");
    if (pid == window.end() || !pid->is_number_integer() || pid->get<long long>() <= 0) {
        return std::nullopt;
    }
    return FocusedWindow{pid->get<pid_t>(), text_field(window, "class")};
}

} // namespace quillet::platform::wayland
