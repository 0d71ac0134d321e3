// What Sway's and Hyprland's answers say of the focused window.

#include "platform/wayland/wlroots/window_process.h"

#include <gtest/gtest.h>

namespace quillet::platform::wayland {
namespace {

// A cut-down get_tree: an output with a tiled and a floating window, and a scratchpad; the focused node differs.
std::string sway_tree(const char* tiled_focus, const char* floating_focus, const char* workspace_focus) {
    // The arguments go in without quotes, so "true" becomes a JSON boolean. The tiled window sits
    // in the workspace's "nodes", the floating one in its "floating_nodes", and a search has to go
    // down both lists.
    return std::string(R"({"id":1,"type":"root","focused":false,"nodes":[
        {"id":2,"type":"output","name":"HEADLESS-1","focused":false,"nodes":[
          {"id":3,"type":"workspace","name":"1","focused":)") +
           workspace_focus + R"(,"nodes":[
            {"id":4,"type":"con","app_id":"foot","pid":4242,"focused":)" +
           tiled_focus + R"(,"nodes":[]}],
           "floating_nodes":[
            {"id":5,"type":"floating_con","app_id":null,"pid":777,"focused":)" +
           floating_focus + R"(,"window_properties":{"class":"Steam","instance":"steam"},"nodes":[]}]}]}]})";
}

TEST(SwayTree, FindsTheFocusedWindowAmongTiledAndFloatingNodes) {
    const auto tiled = focused_in_sway_tree(sway_tree("true", "false", "false"));
    ASSERT_TRUE(tiled.has_value());
    EXPECT_EQ(tiled->pid, 4242);
    EXPECT_EQ(tiled->app_id, "foot");

    // An XWayland window has no app_id: its X11 class stands for it.
    const auto floating = focused_in_sway_tree(sway_tree("false", "true", "false"));
    // The tree gives this window "app_id":null, so the expected "Steam" can come only from
    // window_properties.
    ASSERT_TRUE(floating.has_value());
    EXPECT_EQ(floating->pid, 777);
    EXPECT_EQ(floating->app_id, "Steam");
}

TEST(SwayTree, NamesNoWindowWhereNoneHasTheFocus) {
    // Broken text, a wrong top-level type, a focused node without a pid, "focused" or "pid" given
    // as a string, and child lists of the wrong type: each must give an empty result and not an
    // exception.
    const char* cases[] = {
        "",
        "not json",
        "[]",
        "{\"focused\":true}",
        "{\"focused\":\"yes\",\"pid\":3}",
        "{\"nodes\":[{\"focused\":true,\"pid\":\"12\"}]}",
        "{\"nodes\":\"none\",\"floating_nodes\":[1,2]}",
    };
    // Here the focused node is the workspace itself, which has no pid and so is no window.
    EXPECT_FALSE(focused_in_sway_tree(sway_tree("false", "false", "true")).has_value()) << "an empty workspace";
    EXPECT_FALSE(focused_in_sway_tree(sway_tree("false", "false", "false")).has_value());
    for (const char* text : cases) {
        EXPECT_FALSE(focused_in_sway_tree(text).has_value()) << text;
    }
}

TEST(HyprlandActiveWindow, ReadsThePidAndClass) {
    const auto window = hyprland_active_window(
        R"({"address":"0x55d1","mapped":true,"class":"firefox","title":"Mozilla Firefox","pid":1312,"xwayland":false})");
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->pid, 1312);
    EXPECT_EQ(window->app_id, "firefox");

    // A pid has to be a positive number: a missing one, -1 and the string "1" all give no window,
    // as does text that is not a JSON object.
    const char* none[] = {"{}", "Invalid", R"({"class":"x","pid":-1})", R"({"class":"x","pid":"1"})", "[1]"};
    for (const char* text : none) {
        EXPECT_FALSE(hyprland_active_window(text).has_value()) << text;
    }
}

} // namespace
} // namespace quillet::platform::wayland
