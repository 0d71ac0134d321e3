// A recording as the recorder's codes make it, without the recording dialog: the start code empties the old steps,
// what comes before the first press is left out, the stop code ends it, and the steps are what the list shows.
#include "app/controllers/macros_controller.h"
#include "app/store/macro_data_store.h"
#include "app/store/macro_store.h"
#include "common/macro_codes.h"
#include "tests/app/store/store_fixture.h"

namespace {

using namespace quillet;
using controllers::Outcome;

class MacrosControllerTest : public test_support::StoreTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StoreTest::SetUp());
        id = store::add_macro(db_, QStringLiteral("jump"));
        ASSERT_GE(id, 0);
        const QString table = store::ensure_macro_data_table(db_, id, QString());
        ASSERT_TRUE(store::append_macro_step(db_, table, store::kEventStep, 0x1E));
        macros.reload(id);
    }

    int id = -1;
    controllers::MacrosController macros{db_};
};

TEST_F(MacrosControllerTest, ARecordingReplacesTheStepsWithWhatCameAfterTheFirstPress) {
    EXPECT_EQ(macros.select(0), QStringList{"Press, A"});
    EXPECT_TRUE(macros.holds_content());

    macros.begin_recording(0);
    const int32_t start = -1;
    const int32_t pause_30 = static_cast<int32_t>(kDelayBit | 30u);
    // The release of the click on "Start record" and a pause before anything was pressed are left out.
    for (const int32_t code : {start, 0x1000201, pause_30, 0x30, pause_30, 0x1000030}) {
        EXPECT_FALSE(macros.take_code(code)) << code;
    }
    EXPECT_TRUE(macros.take_code(0)) << "the stop code ends the recording";
    const controllers::Change ended = macros.end_recording();
    EXPECT_EQ(ended.outcome, Outcome::done);
    EXPECT_EQ(ended.select_id, id);

    macros.reload(ended.select_id);
    EXPECT_EQ(macros.select(0), (QStringList{"Press, B", "Delay, 30ms", "Release, B"}));
}

TEST_F(MacrosControllerTest, AScriptReplacesTheStepsAndShowsItsLines) {
    macros.select(0);
    EXPECT_EQ(macros.drop_steps(0).outcome, Outcome::done);
    EXPECT_EQ(macros.save_script(0, QStringLiteral("if True:\r\n\tpass")).outcome, Outcome::done);
    macros.reload(id);
    EXPECT_EQ(macros.select(0), (QStringList{"if True:", "   pass"}));
    EXPECT_TRUE(macros.holds_content());

    // Recording into it makes it a recorded macro again, with no steps yet.
    EXPECT_EQ(macros.drop_script(0).outcome, Outcome::done);
    macros.reload(id);
    EXPECT_TRUE(macros.select(0).isEmpty());
    EXPECT_FALSE(macros.holds_content());
}

} // namespace
