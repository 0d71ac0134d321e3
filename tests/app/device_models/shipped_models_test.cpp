// The model files we ship must read cleanly and fit their pictures, since a user cannot fix them from the program.
#include "app/device_models/model_file.h"
#include "app/device_models/model_folder.h"
#include "app/device_models/model_picture.h"

#include <QDir>
#include <QImageReader>
#include <QRect>
#include <QSet>

#include <gtest/gtest.h>

namespace quillet::models {
namespace {

const QString kModelsDir = QStringLiteral(QUILLET_MODELS_DIR);

// The program folder holds models/ with these files, so a picture path "/models/x.png" is models/x.png here.
QString shipped_file(const QString& program_path) {
    const QString prefix = QStringLiteral("/models/");
    return program_path.startsWith(prefix) ? QDir(kModelsDir).filePath(program_path.mid(prefix.size())) : QString();
}

TEST(ShippedModelsTest, AtLeastThreeModelsWithDistinctNames) {
    const ModelFolder folder = read_model_folder(kModelsDir, QStringLiteral("default"));
    ASSERT_GE(folder.models.size(), 3);
    QSet<QString> names;
    for (const ModelFile& model : folder.models) {
        ASSERT_TRUE(model.opened) << model.file_name.toStdString();
        ASSERT_EQ(model.names.size(), 1) << model.file_name.toStdString();
        names.insert(model.display_text());
    }
    EXPECT_EQ(names.size(), folder.models.size());
}

TEST(ShippedModelsTest, PicturesExistWithTheirSizes) {
    for (const ModelFile& model : read_model_folder(kModelsDir, QString()).models) {
        SCOPED_TRACE(model.file_name.toStdString());
        const QString picture = shipped_file(model.image);
        ASSERT_FALSE(picture.isEmpty()) << model.image.toStdString();
        EXPECT_EQ(QImageReader(picture).size(), QSize(240, 360));
        const QString logo = shipped_file(model.logo);
        ASSERT_FALSE(logo.isEmpty()) << model.logo.toStdString();
        const QSize logo_size = QImageReader(logo).size();
        EXPECT_TRUE(logo_size.isValid());
        EXPECT_LE(logo_size.width(), 80);
        EXPECT_LE(logo_size.height(), 360);
        // Within what the window agrees to show.
        const QString program_folder = kModelsDir + QStringLiteral("/..");
        EXPECT_FALSE(picture_sheet(program_folder, model.image).isEmpty());
        EXPECT_FALSE(picture_sheet(program_folder, model.logo).isEmpty());
    }
}

TEST(ShippedModelsTest, MarkersLieOnThePictureWithoutOverlapping) {
    for (const ModelFile& model : read_model_folder(kModelsDir, QString()).models) {
        SCOPED_TRACE(model.file_name.toStdString());
        ASSERT_GE(model.keys.size(), 1);
        ASSERT_LE(model.keys.size(), 9);
        const QRect picture(0, 0, 240, 360);
        QVector<QRect> placed;
        QSet<uint32_t> codes;
        for (const QString& value : model.keys) {
            const ModelKey key = parse_model_key(value);
            EXPECT_NE(key.code, 0u) << value.toStdString();
            EXPECT_FALSE(key.name.isEmpty()) << value.toStdString();
            EXPECT_FALSE(codes.contains(key.code)) << value.toStdString();
            codes.insert(key.code);
            const QRect marker(key.x, key.y, 30, 30);
            EXPECT_TRUE(picture.contains(marker)) << value.toStdString();
            for (const QRect& other : placed) {
                EXPECT_FALSE(other.intersects(marker)) << value.toStdString();
            }
            placed.append(marker);
        }
    }
}

TEST(ShippedModelsTest, EveryMarkerShapeIsSeen) {
    QSet<uint32_t> codes;
    for (const ModelFile& model : read_model_folder(kModelsDir, QString()).models) {
        for (const QString& value : model.keys) {
            codes.insert(parse_model_key(value).code);
        }
    }
    EXPECT_TRUE(codes.contains(642u));
    EXPECT_TRUE(codes.contains(658u));
    EXPECT_TRUE(codes.contains(519u));
    EXPECT_TRUE(codes.contains(513u));
    // Both sides of the buttons page: markers left of x = 90 on the picture open the panel on the left.
    bool left = false;
    bool right = false;
    for (const ModelFile& model : read_model_folder(kModelsDir, QString()).models) {
        for (const QString& value : model.keys) {
            (parse_model_key(value).x < 90 ? left : right) = true;
        }
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

} // namespace
} // namespace quillet::models
