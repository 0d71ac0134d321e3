#include "app/ui/single_instance.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The guard's key file lives in the temporary folder; a private one keeps a running program out of the test.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("TMPDIR", saved); }

    QTemporaryDir folder;
    QByteArray saved;
};

TEST_F(SingleInstance, OnlyOneHolderAtATime) {
    SingleInstanceGuard first;
    SingleInstanceGuard second;
    SingleInstanceGuard third;
    ASSERT_TRUE(first.acquire());
    // The look for a left-behind segment must not take away the live holder's.
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(third.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
    EXPECT_FALSE(third.acquire());
    second.release();
}

TEST_F(SingleInstance, ReleasedWhenTheHolderGoes) {
    {
        SingleInstanceGuard holder;
        ASSERT_TRUE(holder.acquire());
    }
    SingleInstanceGuard next;
    EXPECT_TRUE(next.acquire());
}

} // namespace
