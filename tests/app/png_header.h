#pragma once
// The first bytes of a PNG of any size: enough for a reader to learn the size from its header, nothing to decode.

#include <QByteArray>

inline QByteArray png_header(quint32 width, quint32 height) {
    const auto big_endian = [](quint32 v) {
        const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                              static_cast<char>(v)};
        return QByteArray(bytes, 4);
    };
    const QByteArray chunk = "IHDR" + big_endian(width) + big_endian(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The header chunk's CRC-32, which a reader checks before it believes the size.
    quint32 crc = 0xffffffffu;
    for (const char byte : chunk) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + big_endian(13) + chunk + big_endian(~crc);
}
