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

struct ModelFile {
    QString file_name;
    bool opened = false;
    // Every name= value in file order: the last one is shown, and any of them may match the remembered model.
    QStringList names;
    QString image;
    QString logo;
    // The raw keyx values in file order, all of them, even beyond the nine that get a marker.
    QStringList keys;

    bool has_name() const { return !names.isEmpty(); }
    QString display_text() const { return names.isEmpty() ? file_name : names.last(); }
    bool answers_to(const QString& remembered) const { return names.contains(remembered); }
};

// Reads the lines of an open device (UTF-8, an optional byte-order mark, LF or CR LF) up to the first empty line.
void read_model_lines(QIODevice& device, ModelFile& model);

// Opens and reads one model file; a file that cannot be opened comes back with `opened` false and no data.
ModelFile read_model_file(const QString& path);

} // namespace quillet::models
