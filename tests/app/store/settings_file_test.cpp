/*
 * Writes settings files byte by byte, reads them back through read_settings, and checks the exact
 * bytes that write_settings leaves. The format is three lines told apart by position: language,
 * model and hint. The fixture gives each test a fresh folder with an empty config folder in it, so
 * a test starts without a settings file and makes one with put or write_settings. The last tests
 * make writing fail and check what is left on disk.
 */
#include "app/store/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace {

using namespace quillet::store;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("config")));
        // Only the path is worked out here; no file is created, which the test for a missing file
        // relies on.
        path_ = settings_path(folder_.path() + QStringLiteral("/config"));
    }

    // The file is closed when the function returns, so the bytes are on disk before the test reads
    // them.
    void put(const QByteArray& bytes) {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker text keeps a missing file apart from an empty one, which would otherwise both
    // read as no bytes.
    QByteArray bytes() const {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder_;
    QString path_;
};

TEST_F(SettingsFile, LivesInTheConfigFolder) {
    EXPECT_EQ(settings_path(QStringLiteral("C:/Games/quillet/config")),
              QStringLiteral("C:/Games/quillet/config/tavo.ini"));
}

TEST_F(SettingsFile, AMissingFileLeavesTheDefaults) {
    SettingsValues values;
    EXPECT_FALSE(read_settings(path_, values));
    EXPECT_EQ(values.language, QStringLiteral("rus"));
    EXPECT_EQ(values.model, QStringLiteral("default"));
    EXPECT_EQ(values.hint, 1);
}

struct ReadCase {
    const char* name;
    QByteArray file;
    const char* language;
    const char* model;
    int hint;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadSettings : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

// Once the file can be opened, reading succeeds whatever it holds, and an absent line does not
// keep its default: "eng" alone gives an empty model and hint 0, not "default" and 1. A hint that
// is not a decimal number becomes 0 too.
TEST_P(ReadSettings, LinesByPosition) {
    put(GetParam().file);
    SettingsValues values;
    ASSERT_TRUE(read_settings(path_, values));
    EXPECT_EQ(values.language, QString::fromUtf8(GetParam().language));
    EXPECT_EQ(values.model, QString::fromUtf8(GetParam().model));
    EXPECT_EQ(values.hint, GetParam().hint);
}

// The byte order mark is a literal of its own because a hex escape takes every hex digit that
// follows, so the "e" of "eng" would become part of it. The names use only letters and
// underscores, as GoogleTest allows no spaces in the names of parameterized tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSettings,
    ::testing::Values(ReadCase{"three_lines", "eng\nM-Pro 7\n2\n", "eng", "M-Pro 7", 2},
                      ReadCase{"one_line", "eng\n", "eng", "", 0}, ReadCase{"empty_file", "", "", "", 0},
                      ReadCase{"not_a_number", "rus\nx\nabc\n", "rus", "x", 0},
                      ReadCase{"byte_order_mark",
                               "\xEF\xBB\xBF"
                               "eng\nМышь Про\n2\n",
                               "eng", "Мышь Про", 2},
                      ReadCase{"crlf", "eng\r\nmodel\r\n3\r\n", "eng", "model", 3},
                      ReadCase{"no_final_line_end", "eng\nmodel\n2", "eng", "model", 2},
                      ReadCase{"negative", "eng\nmodel\n-4\n", "eng", "model", -4},
                      ReadCase{"hex_is_not_decimal", "eng\nmodel\n0x2\n", "eng", "model", 0},
                      ReadCase{"extra_lines_ignored", "eng\nmodel\n2\nmore\n9\n", "eng", "model", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, WritesThreeLinesWithoutByteOrderMark) {
    ASSERT_TRUE(write_settings(path_, {QStringLiteral("eng"), QStringLiteral("default"), 2}));
    EXPECT_EQ(bytes(), QByteArray("eng\ndefault\n2\n"));
}

TEST_F(SettingsFile, SpacesAndCyrillicSurviveAWriteAndARead) {
    const SettingsValues written{QStringLiteral("rus"), QStringLiteral("Игровая мышь X 7"), 2};
    ASSERT_TRUE(write_settings(path_, written));
    EXPECT_FALSE(bytes().startsWith("\xEF\xBB\xBF"));
    SettingsValues read;
    // A value that is neither the default nor the written one, so a hint left untouched by the
    // read cannot pass for a correct one.
    read.hint = 99;
    ASSERT_TRUE(read_settings(path_, read));
    EXPECT_EQ(read.language, written.language);
    EXPECT_EQ(read.model, written.model);
    EXPECT_EQ(read.hint, written.hint);
}

TEST_F(SettingsFile, ASingleLineFileIsFixedUpAndRewritten) {
    put("eng\n");
    SettingsValues values;
    ASSERT_TRUE(read_settings(path_, values));
    // What the start-up does after reading: defaults for empty values, then the hint sets the counter.
    if (values.model.isEmpty()) {
        values.model = QStringLiteral("default");
    }
    // The single line gave hint 0, so the counter still has to be raised and the file written
    // again.
    ASSERT_LT(values.hint, 2);
    values.hint = 2;
    ASSERT_TRUE(write_settings(path_, values));
    EXPECT_EQ(bytes(), QByteArray("eng\ndefault\n2\n"));
}

// Stands in for a full disk: writes past a few bytes fail, for root as for anyone.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Going past the limit raises SIGXFSZ, which ends the process by default; when it is
        // ignored, the write fails with an error instead.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST_F(SettingsFile, AWriteThatRunsOutOfSpaceLeavesThePreviousFileWhole) {
    put("eng\nkept model\n2\n");
    // Starts as true, so the check below passes only if the call itself reported failure.
    bool written = true;
    {
        // Eight bytes hold "rus" with its line end and four more characters, so the write breaks
        // off inside the model name. The block ends before the checks, since the limit applies to
        // every file the process writes.
        FileSizeLimit limit(8);
        written = write_settings(path_, {QStringLiteral("rus"), QStringLiteral("a much longer model name"), 5});
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), QByteArray("eng\nkept model\n2\n"));
    EXPECT_EQ(QDir(folder_.path() + QStringLiteral("/config")).entryList(QDir::Files), QStringList{"tavo.ini"})
        << "no half-written file is left beside it";
}

TEST_F(SettingsFile, AMissingConfigFolderIsNotCreated) {
    const QString elsewhere = settings_path(folder_.path() + QStringLiteral("/nowhere/config"));
    EXPECT_FALSE(write_settings(elsewhere, {}));
    EXPECT_FALSE(QFile::exists(elsewhere));
}

} // namespace
