#pragma once
// What the fuzz targets share: a Qt application for the parts that need one, a private folder for the files a
// parser is given, and the one way a target reports a broken contract (an abort, which libFuzzer keeps as a crash
// with the input that caused it).

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quillet::fuzz {

inline void ensure_application() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "quillet_fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// A folder of this run, removed when the run ends.
inline QString work_folder() {
    static QTemporaryDir folder;
    return folder.path();
}

inline QByteArray bytes_of(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

// Writes the input to a file of the work folder, replacing what an earlier input left there.
inline QString write_input(const QString& name, const QByteArray& bytes) {
    const QString path = work_folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the input to %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

inline QByteArray read_whole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A contract the parser broke: named on standard error, then a crash for libFuzzer to keep.
inline void broken(bool holds, const char* contract) {
    if (!holds) {
        std::fprintf(stderr, "contract broken: %s\n", contract);
        std::abort();
    }
}

} // namespace quillet::fuzz
