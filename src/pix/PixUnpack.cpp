/*
 * Inflates a PSP answer body chosen by its leading four bytes. zlib handles the gzip, zlib-wrapped
 * and raw-deflate streams. A zip archive is read only through its first local header. Every
 * decoding failure gives nullopt, never partial data.
 */
#include "pix/PixUnpack.h"

#include <zlib.h>

#include <cstdint>

namespace {

constexpr std::uint32_t GzipMark = 0x00088B1F;
constexpr std::uint32_t ZlibMark = 0x00009C78;
constexpr std::uint32_t ZipMark = 0x04034B50;

// Assembles the value from the lowest address up, whatever the host byte order. Going through
// unsigned char keeps bytes from 0x80 up from being sign-extended.
std::uint32_t readLe32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8)
           | (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

std::uint16_t readLe16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

// windowBits as zlib takes them: 16+15 gzip, 15 zlib, -15 raw deflate.
std::optional<QByteArray> inflateAll(const char* data, qsizetype size, int windowBits)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    // zlib only reads through next_in; the cast just drops const to fit its interface.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = static_cast<uInt>(size);
    QByteArray out;
    char chunk[16384];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        // Appends only the bytes this round actually produced.
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
    } while (rc != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// First entry of a zip archive: the local header (30 bytes, name, extra),
// then the data, stored or deflated.
std::optional<QByteArray> unpackZipEntry(const QByteArray& body)
{
    constexpr qsizetype HeaderSize = 30;
    if (body.size() < HeaderSize)
        return std::nullopt;
    const char* p = body.constData();
    // The local header holds the method at offset 8, the packed size at 18, the name length at 26
    // and the extra length at 28. With an 8-byte name and no extra field, the data starts at byte
    // 38.
    const std::uint16_t method = readLe16(p + 8);
    const std::uint32_t packedSize = readLe32(p + 18);
    const qsizetype dataStart = HeaderSize + readLe16(p + 26) + readLe16(p + 28);
    if (dataStart > body.size())
        return std::nullopt;
    const qsizetype available = body.size() - dataStart;
    if (method == 0) {
        // A stored entry must fit entirely in what was received; exactly its packed size is
        // copied.
        if (packedSize > static_cast<std::uint32_t>(available))
            return std::nullopt;
        return body.mid(dataStart, static_cast<qsizetype>(packedSize));
    }
    if (method == 8)
        return inflateAll(p + dataStart, available, -MAX_WBITS);
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> unpackBody(const QByteArray& body)
{
    if (body.size() < 4)
        return body;
    const std::uint32_t head = readLe32(body.constData());
    // The tests run in this order and each one checks only that the mark's bits are set. A head
    // that would pass several tests is taken by the first.
    if ((head & GzipMark) == GzipMark)
        return inflateAll(body.constData(), body.size(), 16 + MAX_WBITS);
    if ((head & ZlibMark) == ZlibMark)
        return inflateAll(body.constData(), body.size(), MAX_WBITS);
    if ((head & ZipMark) == ZipMark)
        return unpackZipEntry(body);
    return body;
}
