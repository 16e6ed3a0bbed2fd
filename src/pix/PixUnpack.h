#pragma once

#include <QByteArray>

#include <optional>

// Unpacks a PSP answer body by its first four bytes (read as a little-endian
// number): all bits of 0x00088B1F set is gzip, of 0x00009C78 zlib, of
// 0x04034B50 the first entry of a zip archive. A body that passes none of the
// tests, or is shorter than four bytes, is returned unchanged. A broken or
// truncated stream gives nullopt.
std::optional<QByteArray> unpackBody(const QByteArray& body);
