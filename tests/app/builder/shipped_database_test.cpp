// The database the build puts into the program folder, read the way the program reads it.

#include "app/builder/engine_config_builder.h"
#include "app/store/keymap_store.h"
#include "app/store/macro_store.h"
#include "app/store/profile_store.h"
#include "app/store/schema_check.h"
#include "common/action_codes.h"

#include "tests/app/store/store_fixture.h"

#include <QFile>

namespace {

using namespace quillet;

class ShippedDatabase : public test_support::StoreTest {
protected:
    void SetUp() override {
        test_support::ensure_application();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("config")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_SHIPPED_DATABASE), store::database_path(config_folder())));
        QFile::setPermissions(store::database_path(config_folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_EQ(store::open_database(db_, config_folder()), 0);
    }
    void TearDown() override {
        builder::free_engine_config(block_);
        StoreTest::TearDown();
    }
    profile_node* block_ = nullptr;
};

TEST_F(ShippedDatabase, HoldsOnlyTheReservedMacrosAndNoProfiles) {
    EXPECT_FALSE(tables().contains(QStringLiteral("profiles")));
    QStringList names;
    for (const auto& row : store::list_macros(db_)) {
        names << row.name;
        EXPECT_TRUE(row.script.isEmpty()) << row.name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"const_macro_mbb", "const_macro_mfb", "const_macro_mlb", "const_macro_mmb",
                                  "const_macro_mrb"}));
}

// So a backup made right after installing can be restored.
TEST_F(ShippedDatabase, HoldsOnlyWhatTheProgramMakes) { EXPECT_TRUE(store::check_database_schema(db_).sound()); }

TEST_F(ShippedDatabase, TheButtonActionsPlayAPressAndAReleaseOfTheirButton) {
    test_support::LogCapture log;
    const int id = store::add_profile(db_, QStringLiteral("first"), QString());
    const QString table = store::load_keymap(db_, id, QString()).table;
    for (int action = 1; action <= 5; ++action) {
        ASSERT_TRUE(store::bind_button(db_, table, action, 0x282, static_cast<ActionCode>(action)));
    }
    ASSERT_TRUE(builder::build_engine_config(db_, block_));
    ASSERT_NE(block_, nullptr);
    EXPECT_EQ(block_->is_current, 1u) << "the first profile in the shipped database becomes current";

    const uint32_t presses[] = {0x201, 0x204, 0x207, 0x20C, 0x20D};
    const binding_node* binding = block_->bindings;
    for (uint32_t press : presses) {
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->action, static_cast<int32_t>(EngineAction::play_macro));
        const macro_step* step = binding->steps;
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->code, press);
        EXPECT_EQ(step->delay_ms, 0u);
        ASSERT_NE(step->next, nullptr);
        EXPECT_EQ(step->next->code, press | 0x1000000u);
        EXPECT_EQ(step->next->next, nullptr);
        binding = binding->next;
    }
    EXPECT_EQ(binding, nullptr);
    // Nothing logs on a shipped database: adding the first profile makes its table, no failure.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text.toStdString();
}

} // namespace
