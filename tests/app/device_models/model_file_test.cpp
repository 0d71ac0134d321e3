/*
 * Exercises the reading of device model files in three layers: one key line split into fields, a
 * stream of lines sorted into names, image, logo and keys, and a file on disk opened under limits.
 * The line reader fills a ModelFile from the device it is given, so its cases run on memory
 * buffers; the disk tests add what depends on the file itself, such as its name, size and kind.
 * Key lines stay raw text in the ModelFile, and parse_model_key is tested apart from them.
 */
#include "app/device_models/model_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillet::models {
namespace {

struct KeyCase {
    const char* value;
    ModelKey expected;
};

class ModelKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ModelKeyTest, SplitsFieldsAndDefaultsMissingOnes) {
    const KeyCase& c = GetParam();
    const ModelKey key = parse_model_key(QString::fromUtf8(c.value));
    EXPECT_EQ(key.x, c.expected.x);
    EXPECT_EQ(key.y, c.expected.y);
    EXPECT_EQ(key.code, c.expected.code);
    EXPECT_EQ(key.name, c.expected.name);
}

// A number field that is absent, empty or not wholly a number becomes 0: "12x" gives code 0, not
// 12. Coordinates may be negative, but the code is unsigned, so -1 gives 0 while 4294967295, the
// largest 32-bit value, is kept. The name ends at the next comma, so "Left, front,ignored" gives
// "Left", and its spaces are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Lines, ModelKeyTest,
    ::testing::Values(KeyCase{"10,20,642,Wheel up", {10, 20, 642, "Wheel up"}}, KeyCase{"10,20,642", {10, 20, 642, ""}},
                      KeyCase{"10,20", {10, 20, 0, ""}}, KeyCase{"7", {7, 0, 0, ""}}, KeyCase{"", {0, 0, 0, ""}},
                      KeyCase{"x,y,z,Side", {0, 0, 0, "Side"}}, KeyCase{"1,,519,Middle", {1, 0, 519, "Middle"}},
                      KeyCase{"1,2,3,Left, front,ignored", {1, 2, 3, "Left"}},
                      KeyCase{"-5,-7,516,Right", {-5, -7, 516, "Right"}}, KeyCase{"0,0,-1,Bad", {0, 0, 0, "Bad"}},
                      KeyCase{"0,0,4294967295,Top", {0, 0, 4294967295u, "Top"}},
                      KeyCase{"3,4,12x,Junk", {3, 4, 0, "Junk"}}, KeyCase{"1,2,3,", {1, 2, 3, ""}},
                      KeyCase{"1,2,3, spaced name ", {1, 2, 3, " spaced name "}}));

// The full line is parsed first so that values carried over between calls would show up in the
// short one.
TEST(ModelKeyTest, ShortLineDoesNotInheritFromPreviousLine) {
    const ModelKey full = parse_model_key(QStringLiteral("100,200,519,Middle"));
    const ModelKey shorter = parse_model_key(QStringLiteral("5"));
    EXPECT_EQ(full, (ModelKey{100, 200, 519, "Middle"}));
    EXPECT_EQ(shorter, (ModelKey{5, 0, 0, QString()}));
}

struct LinesCase {
    const char* label;
    QByteArray content;
    QStringList names;
    QString image;
    QString logo;
    QStringList keys;
};

class ModelLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ModelLinesTest, ReadsTheFourKeysByLineBeginning) {
    const LinesCase& c = GetParam();
    // A writable copy, since QBuffer takes a pointer to non-const bytes and the parameter is
    // const.
    QByteArray bytes = c.content;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ModelFile model;
    read_model_lines(buffer, model);
    EXPECT_EQ(model.names, c.names) << c.label;
    EXPECT_EQ(model.image, c.image) << c.label;
    EXPECT_EQ(model.logo, c.logo) << c.label;
    EXPECT_EQ(model.keys, c.keys) << c.label;
}

// Takes the bytes up to the terminating zero unchanged, so escapes such as the byte-order mark
// reach the reader as written.
QByteArray utf8(const char* text) { return QByteArray(text); }

// Keys are matched from the first character and in exact case, so " name=" and "image =" are
// skipped. Reading ends at the first empty line; "\r\n" counts as empty, a line holding one space
// does not. "keyx=" adds an empty key, but "keyxx=1,2" adds none. The byte-order mark has to go
// before matching, or the first line would not begin with "name=".
INSTANTIATE_TEST_SUITE_P(
    Files, ModelLinesTest,
    ::testing::Values(
        LinesCase{"all keys",
                  utf8("name=Office\nimage=/models/o.png\nlogo=/models/l.png\nkeyx=1,2,513,Left\nkeyx=3,4,516,Right\n"),
                  {"Office"},
                  "/models/o.png",
                  "/models/l.png",
                  {"1,2,513,Left", "3,4,516,Right"}},
        LinesCase{"empty first line", utf8("\nname=Hidden\nkeyx=1,2,3,A\n"), {}, "", "", {}},
        LinesCase{"stops at first empty line",
                  utf8("name=First\nkeyx=1,1,513,A\n\nname=Second\nkeyx=2,2,516,B\n"),
                  {"First"},
                  "",
                  "",
                  {"1,1,513,A"}},
        LinesCase{"case and leading space", utf8("Name=Upper\n name=Spaced\nNAME=Loud\nimage =x\n"), {}, "", "", {}},
        LinesCase{"comments and unknown keys skipped",
                  utf8("# a comment\ncolor=red\nname=M\nkeyx=\nkeyxx=1,2\n"),
                  {"M"},
                  "",
                  "",
                  {""}},
        LinesCase{"value verbatim",
                  utf8("name= Two  spaces \nimage=/models/a b.png\n"),
                  {" Two  spaces "},
                  "/models/a b.png",
                  "",
                  {}},
        LinesCase{"last image and logo win, every name kept",
                  utf8("name=A\nimage=/1.png\nlogo=/l1.png\nname=B\nimage=/2.png\nlogo=/l2.png\n"),
                  {"A", "B"},
                  "/2.png",
                  "/l2.png",
                  {}},
        LinesCase{"byte-order mark and CR LF",
                  utf8("\xEF\xBB\xBFname=Mouse\r\nimage=/models/m.png\r\nkeyx=10,20,642,Wheel up\r\n"),
                  {"Mouse"},
                  "/models/m.png",
                  "",
                  {"10,20,642,Wheel up"}},
        LinesCase{"CR LF empty line stops", utf8("name=A\r\n\r\nname=B\r\n"), {"A"}, "", "", {}},
        LinesCase{"blank-looking line with a space does not stop", utf8("name=A\n \nname=B\n"), {"A", "B"}, "", "", {}},
        LinesCase{"no final line end", utf8("name=A\nkeyx=1,2,3,Tail"), {"A"}, "", "", {"1,2,3,Tail"}},
        LinesCase{
            "UTF-8 names", utf8("name=\xD0\x9C\xD1\x8B\xD1\x88\xD1\x8C\n"), {QString::fromUtf8("Мышь")}, "", "", {}},
        LinesCase{"empty name value", utf8("name=\n"), {""}, "", "", {}}));

// Twelve lines numbered 0 to 11 go in and the first nine are kept, the last being number 8.
// key_count still reaches 12, so a caller can tell that some were left out.
TEST(ModelFileTest, OnlyTheShownKeysAreKeptButEveryKeyLineCounts) {
    QByteArray bytes("name=Many\n");
    for (int i = 0; i < 12; ++i) {
        bytes += "keyx=" + QByteArray::number(i) + ",0,513,K\n";
    }
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ModelFile model;
    read_model_lines(buffer, model);
    ASSERT_EQ(model.keys.size(), kShownKeys);
    EXPECT_EQ(model.keys.last(), QStringLiteral("8,0,513,K"));
    EXPECT_EQ(model.key_count, 12);
}

TEST(ModelFileTest, ReadingStopsAfterTheLineBound) {
    QByteArray bytes;
    // Fills one line less than the bound, so "Last read" is exactly the last line allowed and
    // "Never read" the first one past it.
    for (int i = 0; i < kModelFileMaxLines - 1; ++i) {
        bytes += "# comment\n";
    }
    bytes += "name=Last read\nname=Never read\n";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ModelFile model;
    read_model_lines(buffer, model);
    EXPECT_EQ(model.names, QStringList{QStringLiteral("Last read")});
}

TEST(ModelFileTest, AFileBeyondTheSizeBoundOrNoRegularFileIsNotRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes("name=Big\n");
    // Ends on the first size above the bound, so the file is too large by at most one line.
    while (bytes.size() <= kModelFileMaxBytes) {
        bytes += "keyx=1,2,519,Middle\n";
    }
    QFile big(dir.filePath(QStringLiteral("big.um")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(bytes);
    // Closed so that buffered bytes reach the disk; a size check could otherwise see a shorter
    // file.
    big.close();
    // A plain open of a named pipe for reading blocks until a writer appears, and none does here,
    // so a reader that treated it like a regular file would hang the test.
    const QString fifo = dir.filePath(QStringLiteral("pipe.um"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    for (const QString& path : {big.fileName(), fifo}) {
        const ModelFile model = read_model_file(path);
        EXPECT_FALSE(model.opened) << path.toStdString();
        EXPECT_TRUE(model.names.isEmpty()) << path.toStdString();
        EXPECT_EQ(model.key_count, 0) << path.toStdString();
    }
}

TEST(ModelFileTest, DisplayTextFallsBackToTheFileName) {
    ModelFile unnamed;
    unnamed.file_name = QStringLiteral("plain.um");
    EXPECT_EQ(unnamed.display_text(), QStringLiteral("plain.um"));
    EXPECT_FALSE(unnamed.has_name());

    ModelFile renamed = unnamed;
    renamed.names = QStringList{QStringLiteral("default"), QStringLiteral("Shown")};
    EXPECT_EQ(renamed.display_text(), QStringLiteral("Shown"));
    // Every name= occurrence counts when the remembered model is looked for, not just the shown one.
    EXPECT_TRUE(renamed.answers_to(QStringLiteral("default")));
    EXPECT_TRUE(renamed.answers_to(QStringLiteral("Shown")));
    // Matching is exact in case, so a remembered name has to be kept as the file spells it.
    EXPECT_FALSE(renamed.answers_to(QStringLiteral("shown")));
}

TEST(ModelFileTest, ReadsAFileFromDiskInTextMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("crlf.um"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The "\r\n\r\n" puts an empty line before the last key, so "9,9,9,Late" must not turn up
    // among the keys.
    file.write("\xEF\xBB\xBFname=Disk\r\nlogo=/models/l.png\r\nkeyx=1,2,519,Middle\r\n\r\nkeyx=9,9,9,Late\r\n");
    file.close();

    const ModelFile model = read_model_file(path);
    EXPECT_TRUE(model.opened);
    // Just the last part of the path, without the folder.
    EXPECT_EQ(model.file_name, QStringLiteral("crlf.um"));
    EXPECT_EQ(model.names, QStringList{QStringLiteral("Disk")});
    EXPECT_EQ(model.logo, QStringLiteral("/models/l.png"));
    EXPECT_EQ(model.keys, QStringList{QStringLiteral("1,2,519,Middle")});
}

// The file name is filled in even though the open fails, so display_text still has something to
// show for a missing file.
TEST(ModelFileTest, MissingFileComesBackUnopenedAndEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ModelFile model = read_model_file(dir.filePath(QStringLiteral("gone.um")));
    EXPECT_FALSE(model.opened);
    EXPECT_EQ(model.file_name, QStringLiteral("gone.um"));
    EXPECT_TRUE(model.names.isEmpty());
    EXPECT_TRUE(model.keys.isEmpty());
    EXPECT_EQ(model.display_text(), QStringLiteral("gone.um"));
}

TEST(ModelFileTest, PathThatCannotBeReadComesBackUnopened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder named like a model file cannot be opened as one, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.um")));
    // Unlike the missing file, this path exists, so a check for existence alone would not be
    // enough.
    const ModelFile model = read_model_file(dir.filePath(QStringLiteral("folder.um")));
    EXPECT_FALSE(model.opened);
    EXPECT_EQ(model.display_text(), QStringLiteral("folder.um"));
    EXPECT_TRUE(model.keys.isEmpty());
}

} // namespace
} // namespace quillet::models
