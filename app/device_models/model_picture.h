#pragma once
// A model's device picture and logo as the window shows them: a style sheet naming the picture file, once the file
// is known to be a picture of bounded cost.

#include <QString>

namespace quillet::models {

// A picture may be at most this large on disk and this many pixels a side (the widget is 240 x 360): decoding a
// larger one could take gigabytes of memory.
inline constexpr qint64 kPictureMaxBytes = 8 * 1024 * 1024;
inline constexpr int kPictureMaxSide = 2048;

// " image: url("<program folder><path>"); " for a picture that is a regular file within the bounds above, whose
// header tells its size. The path is quoted, so no file name can end the url() and add style of its own; a path
// that a quoted url cannot hold (a double quote, a backslash) shows no picture. Otherwise an empty sheet: the
// widget stays blank, as it does for a missing picture.
QString picture_sheet(const QString& program_folder, const QString& path);

} // namespace quillet::models
