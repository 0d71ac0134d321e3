#include "app/device_models/model_picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace quillet::models {
namespace {

bool is_bounded_picture(const QString& file) {
    const QFileInfo info(file);
    // A pipe or a device would keep the window waiting while it paints.
    if (!info.isFile() || info.size() > kPictureMaxBytes) {
        return false;
    }
    // Only the header is read here; nothing is decoded.
    const QSize size = QImageReader(file).size();
    return size.isValid() && size.width() <= kPictureMaxSide && size.height() <= kPictureMaxSide;
}

} // namespace

QString picture_sheet(const QString& program_folder, const QString& path) {
    const QString file = program_folder + path;
    if (file.contains(QLatin1Char('"')) || file.contains(QLatin1Char('\\')) || !is_bounded_picture(file)) {
        return QString();
    }
    return QStringLiteral(" image: url(\"") + file + QStringLiteral("\"); ");
}

} // namespace quillet::models
