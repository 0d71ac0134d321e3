#include "app/device_models/model_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quillet::models {
namespace {

class ModelFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    void write(const QString& name, const QByteArray& content) {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList listed(const ModelFolder& folder) const {
        QStringList names;
        for (const ModelFile& model : folder.models) {
            names << model.file_name;
        }
        return names;
    }

    QTemporaryDir dir_;
};

TEST_F(ModelFolderTest, ListsModelFilesInCaseSensitiveNameOrder) {
    write("b.um", "name=Bee\n");
    write("a.um", "name=Ay\n");
    write("C.um", "name=Cee\n");
    write("Z.um", "");
    write("notes.txt", "name=Not a model\n");
    write("a.um.bak", "name=Backup\n");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("d.um")));

    const ModelFolder folder = read_model_folder(dir_.path(), QStringLiteral("default"));
    EXPECT_EQ(listed(folder), (QStringList{"C.um", "Z.um", "a.um", "b.um"}));
    EXPECT_EQ(folder.selected, 0);
    EXPECT_EQ(folder.models[1].display_text(), QStringLiteral("Z.um"));
}

TEST_F(ModelFolderTest, SelectsTheLastFileThatAnswersToTheRememberedName) {
    write("1.um", "name=Other\n");
    write("2.um", "name=Gamer\nkeyx=1,1,513,L\n");
    write("3.um", "name=Gamer\nkeyx=2,2,516,R\n");
    write("4.um", "name=Office\n");

    const ModelFolder folder = read_model_folder(dir_.path(), QStringLiteral("Gamer"));
    EXPECT_EQ(folder.selected, 2);
    EXPECT_EQ(folder.models[2].keys, QStringList{QStringLiteral("2,2,516,R")});
}

TEST_F(ModelFolderTest, EarlierNameOccurrenceStillSelects) {
    write("a.um", "name=Office\n");
    write("b.um", "name=Remembered\nname=Renamed\n");

    const ModelFolder folder = read_model_folder(dir_.path(), QStringLiteral("Remembered"));
    EXPECT_EQ(folder.selected, 1);
    EXPECT_EQ(folder.models[1].display_text(), QStringLiteral("Renamed"));
}

TEST_F(ModelFolderTest, NameMatchIsExactAndCaseSensitive) {
    write("a.um", "name=First\n");
    write("b.um", "name=gamer\n");
    write("c.um", "name=Gamer \n");

    EXPECT_EQ(read_model_folder(dir_.path(), QStringLiteral("Gamer")).selected, 0);
    EXPECT_EQ(read_model_folder(dir_.path(), QStringLiteral("Gamer ")).selected, 2);
}

TEST_F(ModelFolderTest, FileWithoutNameIsSelectedByNothing) {
    write("a.um", "name=First\n");
    write("default", "name=default\n");
    write("default.um", "image=/models/x.png\n");

    const ModelFolder folder = read_model_folder(dir_.path(), QStringLiteral("default.um"));
    EXPECT_EQ(listed(folder), (QStringList{"a.um", "default.um"}));
    EXPECT_EQ(folder.selected, 0);
}

TEST_F(ModelFolderTest, EmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(read_model_folder(dir_.path(), QStringLiteral("default")).models.isEmpty());
    EXPECT_TRUE(
        read_model_folder(dir_.filePath(QStringLiteral("missing")), QStringLiteral("default")).models.isEmpty());
}

TEST_F(ModelFolderTest, UnreadableFileIsListedWithoutData) {
    write("a.um", "name=Locked\nkeyx=1,2,513,L\n");
    QFile::setPermissions(dir_.filePath(QStringLiteral("a.um")), QFileDevice::Permissions());
    QFile probe(dir_.filePath(QStringLiteral("a.um")));
    if (probe.open(QIODevice::ReadOnly)) {
        GTEST_SKIP() << "permissions do not keep this user from reading the file";
    }

    const ModelFolder folder = read_model_folder(dir_.path(), QStringLiteral("Locked"));
    ASSERT_EQ(folder.models.size(), 1);
    EXPECT_FALSE(folder.models[0].opened);
    EXPECT_EQ(folder.models[0].display_text(), QStringLiteral("a.um"));
    EXPECT_TRUE(folder.models[0].keys.isEmpty());
}

} // namespace
} // namespace quillet::models
