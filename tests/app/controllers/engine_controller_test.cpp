// Going to the tray and back: the engine is stopped before anything else, started only on a configuration that
// was read whole, and not at all without its library.
#include "app/controllers/engine_controller.h"
#include "app/store/keymap_store.h"
#include "app/store/profile_store.h"
#include "common/engine_extension.h"
#include "tests/app/engine_calls.h"
#include "tests/app/store/store_fixture.h"

#include <QLibrary>
#include <QThread>

#include <utility>
#include <vector>

namespace {

using namespace quillet;
using Handover = controllers::EngineController::Handover;
using quillet::test_support::take_engine_calls;

// Starts each test from a store with one profile, Home, and one binding on code 519, which the
// expected start lines spell as "current 519:1".
class EngineControllerTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        const int id = store::add_profile(db_, QStringLiteral("Home"), QString());
        const QString table = store::load_keymap(db_, id, QString()).table;
        ASSERT_TRUE(
            store::bind_path(db_, table, 1, 519, ActionCode::run_application, QStringLiteral("/usr/bin/xterm")));
    }

    // No library is loaded here; a test that needs an engine calls load itself, and the last test
    // relies on the unloaded state.
    engine_library::EngineLibrary engine;
};

TEST_F(EngineControllerTest, EachHandoverStopsFirstAndStartsOnlyOnAWholeConfiguration) {
    ASSERT_TRUE(engine.load(QStringLiteral(QUILLET_TEST_ENGINE)));
    controllers::EngineController controller(db_, engine);
    // Taking the calls also empties the record, so the next expectation sees the calls of the
    // hand-over alone.
    take_engine_calls();

    EXPECT_EQ(controller.hand_over(), Handover::started);
    // The stop is expected even on the first hand-over, when this controller has started nothing
    // yet.
    EXPECT_EQ(take_engine_calls(), QStringLiteral("stop_engine\nstart_engine [ current 519:1]\n"));
    controller.take_back();
    EXPECT_EQ(take_engine_calls(), QStringLiteral("stop_engine\n"));

    // A keymap table the builder cannot read: its column of button codes is gone.
    sql(QStringLiteral("DROP TABLE keymap_1"));
    sql(QStringLiteral("CREATE TABLE keymap_1(id INTEGER PRIMARY KEY NOT NULL, action INT)"));
    EXPECT_EQ(controller.hand_over(), Handover::not_built);
    // The stop is recorded although the build fails: stopping does not wait for a readable
    // configuration.
    EXPECT_EQ(take_engine_calls(), QStringLiteral("stop_engine\n"));
}

TEST_F(EngineControllerTest, NoticesOfTheRunInForceReachTheWindowsThreadAndStaleOnesDoNot) {
    ASSERT_TRUE(engine.load(QStringLiteral(QUILLET_TEST_ENGINE_EX)));
    // A second QLibrary on the same path reaches the copy already loaded in the process, so the
    // functions resolved from it work on the same record and callback as the controller's engine.
    QLibrary library(QStringLiteral(QUILLET_TEST_ENGINE_EX));
    const auto tell = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(library.resolve("recording_engine_tell"));
    const auto take_calls = reinterpret_cast<const char* (*)()>(library.resolve("take_recorded_calls"));
    ASSERT_NE(tell, nullptr);
    ASSERT_NE(take_calls, nullptr);
    // Declared before the controller, so it is destroyed after it and the callback's reference
    // stays valid.
    std::vector<std::pair<int32_t, int32_t>> told;
    controllers::EngineController controller(db_, engine, [&told](int32_t notice, int32_t value) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        told.emplace_back(notice, value);
    });
    take_calls();
    ASSERT_EQ(controller.hand_over(), Handover::started);
    EXPECT_STREQ(take_calls(), "stop_engine\nstart_engine_ex [ current 519:1]\n");
    EXPECT_EQ(controller.profile_names(), QStringList{QStringLiteral("Home")});

    ASSERT_EQ(tell(QUILLET_NOTICE_ACTIVE_PROFILE, 0), 1);
    EXPECT_TRUE(told.empty()) << "posted, not called on the engine's thread";
    // No event loop runs in the test, so posted events are delivered by hand.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{QUILLET_NOTICE_ACTIVE_PROFILE, 0}}));

    // Told just before a stop, taken after it: the window must not read it as the state of a later run.
    ASSERT_EQ(tell(QUILLET_NOTICE_PAUSED, 1), 1);
    controller.take_back();
    // Starting again matters: the pause notice of the first run is still queued while a second run
    // is in force, and the count staying at 1 shows it was dropped rather than credited to the new
    // run.
    ASSERT_EQ(controller.hand_over(), Handover::started);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(EngineControllerTest, WithoutTheLibraryNothingIsBuiltOrStarted) {
    controllers::EngineController controller(db_, engine);
    EXPECT_EQ(controller.hand_over(), Handover::no_engine);
    controller.take_back();
}

} // namespace
