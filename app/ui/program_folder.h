#pragma once
// Where the program lives: the folder of the running executable, and the names its two libraries have there.

#include <QString>

// The running executable's folder, with "/" as separator and no trailing "/".
QString running_program_folder();

// The file of one of the program's libraries ("engine", "hooklet") inside `program_folder`, by the platform's
// naming: libengine.so beside the program on Linux, engine.dll on Windows.
QString program_library_path(const QString& program_folder, const QString& library);
