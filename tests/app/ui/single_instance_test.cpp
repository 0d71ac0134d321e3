#include "app/ui/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

using Outcome = SingleInstanceGuard::Outcome;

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
    ASSERT_EQ(first.acquire(), Outcome::taken);
    EXPECT_EQ(second.acquire(), Outcome::held);
    EXPECT_EQ(third.acquire(), Outcome::held);
    first.release();
    EXPECT_EQ(second.acquire(), Outcome::taken);
    EXPECT_EQ(third.acquire(), Outcome::held);
    second.release();
}

TEST_F(SingleInstance, ReleasedWhenTheHolderGoes) {
    {
        SingleInstanceGuard holder(config("a"));
        ASSERT_EQ(holder.acquire(), Outcome::taken);
    }
    SingleInstanceGuard next(config("a"));
    EXPECT_EQ(next.acquire(), Outcome::taken);
}

TEST_F(SingleInstance, CopiesOfOtherFoldersNeverMeet) {
    SingleInstanceGuard a(config("a"));
    SingleInstanceGuard b(config("b"));
    EXPECT_EQ(a.acquire(), Outcome::taken);
    EXPECT_EQ(b.acquire(), Outcome::taken);
}

// The temporary folder differs from one session to the next; the guard of one config folder must not.
TEST_F(SingleInstance, TheTemporaryFolderDoesNotMatter) {
    const QByteArray saved = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tmp1")));
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("tmp2")));
    qputenv("TMPDIR", QFile::encodeName(root.path() + QStringLiteral("/tmp1")));
    SingleInstanceGuard first(config("a"));
    ASSERT_EQ(first.acquire(), Outcome::taken);
    qputenv("TMPDIR", QFile::encodeName(root.path() + QStringLiteral("/tmp2")));
    SingleInstanceGuard second(config("a"));
    EXPECT_EQ(second.acquire(), Outcome::held);
    qputenv("TMPDIR", saved);
}

TEST_F(SingleInstance, AKilledHolderLeavesTheFolderFree) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceGuard holder(config("a"));
        // Killed while holding: nothing of the holder runs to let go.
        if (holder.acquire() == Outcome::taken) {
            kill(getpid(), SIGKILL);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the guard";
    ASSERT_TRUE(QFileInfo::exists(config("a") + QStringLiteral("/quillet.lock")));
    SingleInstanceGuard next(config("a"));
    EXPECT_EQ(next.acquire(), Outcome::taken);
}

// A folder that cannot hold a lock is no config folder: the start-up says so instead of running unguarded.
TEST_F(SingleInstance, AMissingFolderIsReportedAndNotMade) {
    SingleInstanceGuard missing(root.path() + QStringLiteral("/no/config"));
    EXPECT_EQ(missing.acquire(), Outcome::no_folder);
    EXPECT_FALSE(QFileInfo::exists(root.path() + QStringLiteral("/no")));
}

// Whatever someone else put in the lock's place is reported, never followed, and left as it is: a link to a file
// stays a link and its target unchanged, a dangling link makes no file where it points.
TEST_F(SingleInstance, WhatIsPlantedInTheLocksPlaceIsReported) {
    const QString lock = config("a") + QStringLiteral("/quillet.lock");
    const QString target = root.path() + QStringLiteral("/target");
    const QByteArray holder_of_another = "1\nquillet\n\n";
    const struct {
        const char* name;
        std::function<void()> plant;
        Outcome expected;
    } cases[] = {
        {"a dangling link", [&] { ASSERT_EQ(symlink(qPrintable(target), qPrintable(lock)), 0); },
         Outcome::symbolic_link},
        {"a link to a lock naming a live process",
         [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(holder_of_another);
             file.close();
             ASSERT_EQ(symlink(qPrintable(target), qPrintable(lock)), 0);
         },
         Outcome::symbolic_link},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(lock)); }, Outcome::not_a_file},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(qPrintable(lock), 0600), 0); }, Outcome::not_a_file},
    };
    for (const auto& planted : cases) {
        SCOPED_TRACE(planted.name);
        planted.plant();
        const QFileInfo before(lock);
        SingleInstanceGuard guard(config("a"));
        EXPECT_EQ(guard.acquire(), planted.expected);
        const QFileInfo after(lock);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        QFile target_file(target);
        if (target_file.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(target_file.readAll(), holder_of_another);
        }
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        QFile::remove(target);
    }
}

// Runs `work` in a child process as a user without the power to write where the folder's mode forbids it (root
// may write anywhere); its exit status is the child's answer.
int as_plain_user(const std::function<int()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(100);
        }
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A config folder no copy can write used to let every copy run at once on one database.
TEST_F(SingleInstance, AFolderThatCannotBeWrittenIsReported) {
    ASSERT_EQ(chmod(qPrintable(root.path()), 0755), 0);
    ASSERT_EQ(chmod(qPrintable(root.path() + QStringLiteral("/a")), 0755), 0);
    ASSERT_EQ(chmod(qPrintable(config("a")), 0555), 0);
    const int answer = as_plain_user([this] {
        SingleInstanceGuard first(config("a"));
        SingleInstanceGuard second(config("a"));
        const Outcome one = first.acquire();
        const Outcome two = second.acquire();
        return one == Outcome::folder_refused && two == Outcome::folder_refused ? 0 : 1 + static_cast<int>(one);
    });
    EXPECT_EQ(answer, 0) << "100: the child could not become a plain user; else 1 + the first copy's outcome";
    chmod(qPrintable(config("a")), 0755);
}
} // namespace
