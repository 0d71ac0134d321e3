#pragma once
// One device model as its model file describes it: a display name, a device picture, a logo and the buttons
// with their places on the picture.

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace quillet::models {

// One keyx line, split into its fields. Missing or non-numeric fields read as 0 and an empty name, so a short
// line never borrows values from the marker before it.
struct ModelKey {
    int x = 0;
    int y = 0;
    uint32_t code = 0;
    QString name;

    bool operator==(const ModelKey& other) const {
        return x == other.x && y == other.y && code == other.code && name == other.name;
    }
};

ModelKey parse_model_key(const QString& value);

// At most this many buttons of a model get a marker; only their keyx values are kept.
inline constexpr int kShownKeys = 9;
// What one model file may cost at start: a larger file is not read at all, and reading stops after this many lines
// as it does at an empty line. A model file has a dozen lines or so.
inline constexpr qint64 kModelFileMaxBytes = 64 * 1024;
inline constexpr int kModelFileMaxLines = 1000;

struct ModelFile {
    QString file_name;
    bool opened = false;
    // Every name= value in file order: the last one is shown, and any of them may match the remembered model.
    QStringList names;
    QString image;
    QString logo;
    // The raw keyx values in file order, of the first kShownKeys keyx lines: the ones that get a marker.
    QStringList keys;
    // How many keyx lines were read, also beyond the ones kept.
    int key_count = 0;

    bool has_name() const { return !names.isEmpty(); }
    QString display_text() const { return names.isEmpty() ? file_name : names.last(); }
    bool answers_to(const QString& remembered) const { return names.contains(remembered); }
};

// Reads the lines of an open device (UTF-8, an optional byte-order mark, LF or CR LF) up to the first empty line,
// or up to kModelFileMaxLines lines.
void read_model_lines(QIODevice& device, ModelFile& model);

// Opens and reads one model file; a file that cannot be opened, is not a regular file or is larger than
// kModelFileMaxBytes comes back with `opened` false and no data.
ModelFile read_model_file(const QString& path);

} // namespace quillet::models
