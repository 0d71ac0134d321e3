/*
 * Checks where the program keeps its configuration and how that folder is first filled. The choice
 * is tested as a plain function of given facts, so rows for both kinds of desktop run on one
 * machine. The remaining tests work in temporary folders: the folder is made first, then shipped
 * files that are lacking are copied in, and files the user already has are kept. A last test
 * covers the probe that decides whether the program's folder can be written.
 */
#include "app/store/config_folder.h"

#include "tests/app/store/store_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace quillet::store;

// One row of the table: the facts fed in, then the expected folder and whether it belongs to the
// user. `name` is only printed when a check fails.
struct ChoiceCase {
    const char* name;
    DesktopKind desktop;
    bool writable;
    const char* xdg_data_home;
    const char* home;
    const char* local_app_data;
    const char* config;
    bool per_user;
};

// A writable program folder wins over every variable. Otherwise the desktop decides which
// variables are consulted, and a path that is not absolute is passed over: "data" gives way to the
// home folder, while a relative home leaves the program's own config. Expected paths use forward
// slashes and have no doubled separator, so "/x/data/" yields "/x/data/quillet".
const ChoiceCase kChoices[] = {
    {"portable folder keeps its own config", DesktopKind::freedesktop, true, "/x/data", "/home/ann", "",
     "/opt/q/config", false},
    {"portable folder on Windows", DesktopKind::windows, true, "", "", "C:\\Users\\ann\\AppData\\Local",
     "/opt/q/config", false},
    {"installed: the XDG data folder", DesktopKind::freedesktop, false, "/x/data", "/home/ann", "", "/x/data/quillet",
     true},
    {"installed: a trailing slash is dropped", DesktopKind::freedesktop, false, "/x/data/", "/home/ann", "",
     "/x/data/quillet", true},
    {"installed: no XDG variable, the home's data folder", DesktopKind::freedesktop, false, "", "/home/ann", "",
     "/home/ann/.local/share/quillet", true},
    {"installed: a relative XDG variable does not count", DesktopKind::freedesktop, false, "data", "/home/ann", "",
     "/home/ann/.local/share/quillet", true},
    {"installed: nothing usable keeps the program's config", DesktopKind::freedesktop, false, "", "", "",
     "/opt/q/config", false},
    {"installed: a relative home does not count", DesktopKind::freedesktop, false, "", "ann", "", "/opt/q/config",
     false},
    {"installed on Windows: the local application data", DesktopKind::windows, false, "/x/data", "/home/ann",
     "C:\\Users\\Ann Ivanova\\AppData\\Local", "C:/Users/Ann Ivanova/AppData/Local/quillet", true},
    {"installed on Windows: a share", DesktopKind::windows, false, "", "", "\\\\srv\\profiles\\ann\\",
     "//srv/profiles/ann/quillet", true},
    {"installed on Windows: no LOCALAPPDATA keeps the program's config", DesktopKind::windows, false, "/x/data",
     "/home/ann", "", "/opt/q/config", false},
    {"installed on Windows: a path without a drive does not count", DesktopKind::windows, false, "", "", "Users\\ann",
     "/opt/q/config", false},
};

TEST(ChooseFolders, FollowsTheProgramFolderAndTheEnvironment) {
    for (const ChoiceCase& c : kChoices) {
        FolderFacts facts;
        facts.program_folder = QStringLiteral("/opt/q");
        facts.program_folder_writable = c.writable;
        facts.xdg_data_home = QString::fromUtf8(c.xdg_data_home);
        facts.home = QString::fromUtf8(c.home);
        facts.local_app_data = QString::fromUtf8(c.local_app_data);
        // The desktop kind is an argument, so the Windows rows do not need Windows.
        const ProgramFolders folders = choose_folders(facts, c.desktop);
        EXPECT_EQ(folders.program, QStringLiteral("/opt/q")) << c.name;
        EXPECT_EQ(folders.config.toStdString(), c.config) << c.name;
        EXPECT_EQ(folders.per_user, c.per_user) << c.name;
    }
}

// Sets up an installed program with two shipped files and a user folder that does not exist yet,
// nor does its parent "data". Tests then change one thing about this layout before preparing the
// folder.
class ConfigFolderOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        quillet::test_support::ensure_application();
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/config")));
        put(program_ + QStringLiteral("/config/db.sqlite"), "shipped database");
        put(program_ + QStringLiteral("/config/tavo.ini"), "eng\ndefault\n1\n");
        // The final `true` marks the folder as the user's own; with `false` nothing is made or
        // copied, as a test below shows.
        folders_ = {program_, root_.filePath(QStringLiteral("data/quillet")), true};
    }

    static void put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray bytes(const QString& path) {
        QFile file(path);
        // The marker text keeps a missing file distinct from an empty one in comparisons.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Looks at the read and write bits of group and others only. Mode 0700 passes, while 0750
    // fails on the group's read bit.
    static bool private_to_user(const QString& folder) {
        return (QFile::permissions(folder) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther)) == 0;
    }

    QString user_file(const char* name) const { return folders_.config + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir root_;
    QString program_;
    ProgramFolders folders_;
};

TEST_F(ConfigFolderOnDisk, TheFirstStartCopiesTheShippedFilesIntoAPrivateFolder) {
    // Installed files are read-only; the user's copy must not be.
    QFile::setPermissions(program_ + QStringLiteral("/config/db.sqlite"), QFileDevice::ReadOwner);
    ASSERT_TRUE(prepare_config_folder(folders_));
    EXPECT_EQ(bytes(user_file("db.sqlite")), QByteArray("shipped database"));
    EXPECT_EQ(bytes(user_file("tavo.ini")), QByteArray("eng\ndefault\n1\n"));
    EXPECT_TRUE(QFileInfo(user_file("db.sqlite")).isWritable());
    EXPECT_TRUE(private_to_user(folders_.config));
    // The exact list also rules out temporary files left over from copying.
    EXPECT_EQ(QDir(folders_.config).entryList(QDir::Files | QDir::Hidden), QStringList({"db.sqlite", "tavo.ini"}));
}

TEST_F(ConfigFolderOnDisk, MakingTheFolderAloneCopiesNothingYet) {
    // The instance lock is taken in the made folder before anything is copied into it.
    ASSERT_TRUE(make_config_folder(folders_));
    EXPECT_TRUE(QFileInfo(folders_.config).isDir());
    EXPECT_TRUE(QDir(folders_.config).isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_TRUE(private_to_user(folders_.config));
    // Preparing must still fill a folder that already exists; its mere presence does not mean that
    // the files were copied.
    ASSERT_TRUE(prepare_config_folder(folders_));
    EXPECT_EQ(bytes(user_file("db.sqlite")), QByteArray("shipped database"));
}

TEST_F(ConfigFolderOnDisk, LaterStartsLeaveTheUsersFilesAlone) {
    // Only the database is put in place, so the test also shows that each file is decided on its
    // own and not the folder as a whole.
    ASSERT_TRUE(QDir().mkpath(folders_.config));
    put(user_file("db.sqlite"), "the user's own database");
    ASSERT_TRUE(prepare_config_folder(folders_));
    EXPECT_EQ(bytes(user_file("db.sqlite")), QByteArray("the user's own database"));
    // A settings file lost on its own comes back from the shipped one.
    EXPECT_EQ(bytes(user_file("tavo.ini")), QByteArray("eng\ndefault\n1\n"));
}

TEST_F(ConfigFolderOnDisk, AProgramWithoutShippedFilesGetsAnEmptyFolder) {
    // With no shipped files there is nothing to copy, which counts as success and not as a
    // failure.
    QDir(program_ + QStringLiteral("/config")).removeRecursively();
    ASSERT_TRUE(prepare_config_folder(folders_));
    EXPECT_TRUE(QFileInfo(folders_.config).isDir());
    EXPECT_TRUE(QDir(folders_.config).isEmpty(QDir::Files | QDir::Hidden));
}

TEST_F(ConfigFolderOnDisk, AProgramFoldersOwnConfigIsNeitherMadeNorFilled) {
    // `false` says that the folder is not a per-user one. Both calls then report success without
    // touching the disk.
    const ProgramFolders own{program_, root_.filePath(QStringLiteral("portable/config")), false};
    ASSERT_TRUE(make_config_folder(own));
    ASSERT_TRUE(prepare_config_folder(own));
    EXPECT_FALSE(QFileInfo::exists(own.config)) << "a missing config/ stays missing, as it always did";
}

TEST_F(ConfigFolderOnDisk, AFolderThatCannotBeMadeFails) {
    // A plain file named "data" stands where a parent folder is needed, so the path below it
    // cannot be created.
    put(root_.filePath(QStringLiteral("data")), "a file where the data folder should be");
    EXPECT_FALSE(prepare_config_folder(folders_));
}

TEST_F(ConfigFolderOnDisk, AShippedFileThatCannotBeCopiedLeavesNoPartialCopy) {
    // A folder in the database's place cannot be copied, whoever runs the test.
    ASSERT_TRUE(QFile::remove(program_ + QStringLiteral("/config/db.sqlite")));
    ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/config/db.sqlite")));
    EXPECT_FALSE(prepare_config_folder(folders_));
    EXPECT_FALSE(QFileInfo::exists(user_file("db.sqlite")));
    // The copy goes by way of a ".part" name, so a failure must clear that away as well as leave
    // the final name unused.
    EXPECT_FALSE(QFileInfo::exists(user_file("db.sqlite.part")));
}

TEST(ReadFolderFacts, AFolderThatTakesNoNewFileIsNotWritable) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    EXPECT_TRUE(read_folder_facts(root.path()).program_folder_writable);
    // The filters take in hidden and system entries, so any kind of file the probe might leave
    // would be seen.
    EXPECT_TRUE(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "the probe leaves nothing behind";
    // A folder that does not exist counts as not writable, and asking about it is no error.
    EXPECT_FALSE(read_folder_facts(root.filePath(QStringLiteral("missing"))).program_folder_writable);
}

} // namespace
