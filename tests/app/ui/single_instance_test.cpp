#include "app/ui/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("a/config")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("b/config")));
    }
    QString config(const char* program) const { return root.path() + QLatin1Char('/') + program + "/config"; }

    QTemporaryDir root;
};

TEST_F(SingleInstance, OnlyOneHolderOfAFolderAtATime) {
    SingleInstanceGuard first(config("a"));
    SingleInstanceGuard second(config("a"));
    SingleInstanceGuard third(config("a"));
    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(third.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
    EXPECT_FALSE(third.acquire());
    second.release();
}

TEST_F(SingleInstance, ReleasedWhenTheHolderGoes) {
    {
        SingleInstanceGuard holder(config("a"));
        ASSERT_TRUE(holder.acquire());
    }
    SingleInstanceGuard next(config("a"));
    EXPECT_TRUE(next.acquire());
}

TEST_F(SingleInstance, CopiesOfOtherFoldersNeverMeet) {
    SingleInstanceGuard a(config("a"));
    SingleInstanceGuard b(config("b"));
    EXPECT_TRUE(a.acquire());
    EXPECT_TRUE(b.acquire());
}

// The temporary folder differs from one session to the next; the guard of one config folder must not.
TEST_F(SingleInstance, TheTemporaryFolderDoesNotMatter) {
    const QByteArray saved = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tmp1")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tmp2")));
    qputenv("TMPDIR", QFile::encodeName(root.path() + QStringLiteral("/tmp1")));
    SingleInstanceGuard first(config("a"));
    ASSERT_TRUE(first.acquire());
    qputenv("TMPDIR", QFile::encodeName(root.path() + QStringLiteral("/tmp2")));
    SingleInstanceGuard second(config("a"));
    EXPECT_FALSE(second.acquire());
    qputenv("TMPDIR", saved);
}

TEST_F(SingleInstance, AKilledHolderLeavesTheFolderFree) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceGuard holder(config("a"));
        // Killed while holding: nothing of the holder runs to let go.
        if (holder.acquire()) {
            kill(getpid(), SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the guard";
    ASSERT_TRUE(QFileInfo::exists(config("a") + QStringLiteral("/quillet.lock")));
    SingleInstanceGuard next(config("a"));
    EXPECT_TRUE(next.acquire());
}

TEST_F(SingleInstance, AFolderWithoutRoomForALockGuardsNothing) {
    SingleInstanceGuard missing(root.path() + QStringLiteral("/no/config"));
    EXPECT_TRUE(missing.acquire());
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/no")));
}

} // namespace
