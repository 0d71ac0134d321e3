/*
 * Reads a model file into a ModelFile, with bounds on size and line count. read_model_file checks
 * and opens the path, then read_model_lines sorts the lines by prefix and keeps keyx values as raw
 * text, which parse_model_key splits into fields.
 */
#include "app/device_models/model_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace quillet::models {

namespace {

QString value_after(const QString& line, const QString& prefix) { return line.mid(prefix.size()); }

} // namespace

ModelKey parse_model_key(const QString& value) {
    // Empty parts are kept so that each field stays in its place: "10,,3" gives x 10, y 0 and code
    // 3, where dropping them would move 3 into y. Fields after the fourth are ignored.
    const QStringList fields = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    ModelKey key;
    if (fields.size() > 0) {
        key.x = fields[0].toInt(nullptr, 10);
    }
    if (fields.size() > 1) {
        key.y = fields[1].toInt(nullptr, 10);
    }
    if (fields.size() > 2) {
        key.code = fields[2].toUInt(nullptr, 10);
    }
    if (fields.size() > 3) {
        key.name = fields[3];
    }
    return key;
}

void read_model_lines(QIODevice& device, ModelFile& model) {
    static const QString name_prefix = QStringLiteral("name=");
    static const QString image_prefix = QStringLiteral("image=");
    static const QString logo_prefix = QStringLiteral("logo=");
    static const QString key_prefix = QStringLiteral("keyx=");

    QTextStream stream(&device);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(true);
    for (int read = 0; read < kModelFileMaxLines && !stream.atEnd(); ++read) {
        QString line = stream.readLine();
        // A file read without text mode still ends its lines with CR here.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        // Tested after the CR is cut off, so a line holding nothing but CR ends the reading too.
        if (line.isEmpty()) {
            break;
        }
        if (line.startsWith(name_prefix)) {
            model.names.append(value_after(line, name_prefix));
        } else if (line.startsWith(image_prefix)) {
            model.image = value_after(line, image_prefix);
        } else if (line.startsWith(logo_prefix)) {
            model.logo = value_after(line, logo_prefix);
        } else if (line.startsWith(key_prefix)) {
            // Counting goes on past the limit: eleven keyx lines leave nine values in keys and a
            // key_count of 11.
            if (model.key_count < kShownKeys) {
                model.keys.append(value_after(line, key_prefix));
            }
            ++model.key_count;
        }
    }
}

ModelFile read_model_file(const QString& path) {
    ModelFile model;
    const QFileInfo info(path);
    // Set before any check, so display_text has a name to show even for a file that is not read.
    model.file_name = info.fileName();
    // A pipe or a device could keep the start waiting for ever; a huge file would keep it busy for minutes.
    if (!info.isFile() || info.size() > kModelFileMaxBytes) {
        if (info.isFile()) {
            qWarning("model file %s is larger than %lld bytes and is not read", qUtf8Printable(path),
                     static_cast<long long>(kModelFileMaxBytes));
        }
        return model;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return model;
    }
    // Set before reading, so an empty file still counts as opened.
    model.opened = true;
    read_model_lines(file, model);
    return model;
}

} // namespace quillet::models
