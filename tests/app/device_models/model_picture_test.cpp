#include "app/device_models/model_picture.h"
#include "tests/app/png_header.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quillet::models {
namespace {

class PictureSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("models")));
    }

    void write(const QString& relative, const QByteArray& bytes) {
        QFile file(dir.path() + relative);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void write_png(const QString& relative, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(dir.path() + relative, "PNG"));
    }

    QString sheet(const QString& relative) const { return picture_sheet(dir.path(), relative); }

    QTemporaryDir dir;
};

TEST_F(PictureSheet, NamesABoundedPictureQuoted) {
    write_png(QStringLiteral("/models/mouse.png"), 240, 360);
    write_png(QStringLiteral("/models/Мышь (2); x.png"), kPictureMaxSide, kPictureMaxSide);
    EXPECT_EQ(sheet(QStringLiteral("/models/mouse.png")),
              QStringLiteral(" image: url(\"") + dir.path() + QStringLiteral("/models/mouse.png\"); "));
    EXPECT_EQ(sheet(QStringLiteral("/models/Мышь (2); x.png")),
              QStringLiteral(" image: url(\"") + dir.path() + QStringLiteral("/models/Мышь (2); x.png\"); "));
}

TEST_F(PictureSheet, ShowsNothingForWhatCouldHangOrCostTooMuch) {
    write(QStringLiteral("/models/wide.png"), png_header(kPictureMaxSide + 1, 10));
    write(QStringLiteral("/models/huge.png"), png_header(20000, 20000));
    write(QStringLiteral("/models/words.png"), "not a picture at all");
    QFile heavy(dir.path() + QStringLiteral("/models/heavy.png"));
    ASSERT_TRUE(heavy.open(QIODevice::WriteOnly));
    heavy.write(png_header(100, 100));
    ASSERT_TRUE(heavy.resize(kPictureMaxBytes + 1));
    heavy.close();
    write_png(QStringLiteral("/models/say \"hi\".png"), 10, 10);
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.path() + QStringLiteral("/models/pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("models/folder.png")));

    for (const char* path :
         {"/models/wide.png", "/models/huge.png", "/models/words.png", "/models/heavy.png", "/models/say \"hi\".png",
          "/models/pipe.png", "/models/folder.png", "/models/gone.png", "", "/models/back\\slash.png"}) {
        EXPECT_EQ(sheet(QString::fromUtf8(path)), QString()) << path;
    }
}

} // namespace
} // namespace quillet::models
