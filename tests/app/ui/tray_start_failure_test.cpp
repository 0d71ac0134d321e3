// An allocation that fails while the engine's configuration is built, as the tray start runs: the program goes
// on with the window shown and the engine stopped. The global allocation functions are replaced so that, when
// armed, the allocation of a binding record fails; nothing else allocates that size.
#include "common/engine_config.h"
#include "tests/app/ui/window_fixture.h"

#include <QSystemTrayIcon>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> bindings_fail{false};

void* allocate(std::size_t size) {
    if (bindings_fail && size == sizeof(binding_node)) {
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace widget_test;

class TrayStart : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        write_file("models/test.um", "name=Test mouse\nkeyx=10,20,519,Middle\n");
        run_sql({
            "CREATE TABLE profiles(id INTEGER PRIMARY KEY NOT NULL, name TEXT, exe TEXT, type INT, keymap TEXT)",
            "INSERT INTO profiles VALUES(1, 'Home', '', 1, 'keymap_1')",
            "CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, code INT, action INT, macro TEXT, exe TEXT, "
            "txt TEXT)",
            "INSERT INTO keymap_1(id, code, action, exe) VALUES(1, 519, 6, '/usr/bin/xterm')",
        });
        with_engine();
        start();
        engine_calls();
    }

    void TearDown() override {
        bindings_fail = false;
        WindowTest::TearDown();
    }
};

TEST_F(TrayStart, AFailedAllocationLeavesTheEngineStoppedAndTheWindowShown) {
    std::vector<SeenMessage> seen;
    bindings_fail = true;
    {
        ModalAnswers answers({answer_action(true, &seen)});
        window->icon_action(QSystemTrayIcon::Trigger);
    }
    bindings_fail = false;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, QStringLiteral("Engine not started"));
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\n"));
    EXPECT_TRUE(window->isVisible());

    // The next try, with memory to spare, starts the engine as usual.
    window->icon_action(QSystemTrayIcon::Trigger);
    EXPECT_EQ(engine_calls(), QStringLiteral("stop_engine\nstart_engine [ current 519:1]\n"));
}

} // namespace
