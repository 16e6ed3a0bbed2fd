/*
 * Percent-encodes and decodes URL elements byte by byte over Latin-1. Query parameters are kept as
 * raw "name=value" lines and are encoded only when a query string is built. SetAsURL fills the
 * lines from a query string, and AsURL writes them back joined by '&', leaving out lines without a
 * name.
 */
#include "pix/PixUrl.h"

#include <array>

namespace {

// Evaluated at compile time into a 256-entry table indexed by byte value, true where the byte must
// be written as an escape.
constexpr std::array<bool, 256> escapedBytes()
{
    std::array<bool, 256> table{};
    for (int b = 0; b <= 0x20; ++b)
        table[static_cast<std::size_t>(b)] = true;
    for (int b = 0x7F; b <= 0xFF; ++b)
        table[static_cast<std::size_t>(b)] = true;
    for (int b : {0x22, 0x23, 0x25, 0x26, 0x2B, 0x2F, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E,
                  0x3F, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D})
        table[static_cast<std::size_t>(b)] = true;
    return table;
}

constexpr auto Escaped = escapedBytes();

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QString encodeUrlElement(const QString& text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    // Characters outside Latin-1 do not survive this conversion, so they are never encoded as
    // their own bytes.
    const QByteArray bytes = text.toLatin1();
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (Escaped[b]) {
            out.append('%');
            // Writes the high nibble, then the low one: byte 0xE9 gives 'E' (14) and '9', so the
            // output is "%E9".
            out.append(Hex[b >> 4]);
            out.append(Hex[b & 0x0F]);
        } else {
            out.append(c);
        }
    }
    return QString::fromLatin1(out);
}

QString decodeUrlElement(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // An escape needs two bytes after the '%'. A trailing "%4", or an escape with a non-hex
        // digit such as "%G1", is copied byte by byte as it is.
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            const int hi = hexValue(bytes[i + 1]);
            const int lo = hexValue(bytes[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(static_cast<char>(hi * 16 + lo));
                // Together with the loop's ++i, this moves past both digits. A '%' produced by
                // decoding is therefore never decoded again.
                i += 2;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QString::fromLatin1(out);
}

void TQueryParams::Add(const QString& name, const QString& value)
{
    // Appends without looking for the name, so a name can appear more than once; Value and
    // SetValue act on the first line with it.
    m_lines.append(name + QLatin1Char('=') + value);
}

void TQueryParams::SetValue(const QString& name, const QString& value)
{
    for (QString& line : m_lines) {
        // Takes the text before the first '=', or the whole line when it has none.
        if (line.section(QLatin1Char('='), 0, 0) == name) {
            line = name + QLatin1Char('=') + value;
            return;
        }
    }
    Add(name, value);
}

QString TQueryParams::Value(const QString& name) const
{
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line without '=' matches by its whole text and gives an empty value, the same result
        // as an absent name.
        if ((eq < 0 ? line : line.left(eq)) == name)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return {};
}

QString TQueryParams::AsURL() const
{
    QStringList pairs;
    for (const QString& line : m_lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        // Lines with no name, such as "=x" or an empty segment, are left out of the URL.
        if (name.isEmpty())
            continue;
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        pairs.append(encodeUrlElement(name) + QLatin1Char('=') + encodeUrlElement(value));
    }
    return pairs.join(QLatin1Char('&'));
}

void TQueryParams::SetAsURL(const QString& text)
{
    m_lines.clear();
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1Char('?')))
        rest.remove(0, 1);
    rest = decodeUrlElement(rest);
    // An empty or "?"-only text leaves no lines at all, where split would give one empty line.
    if (rest.isEmpty())
        return;
    m_lines = rest.split(QLatin1Char('&'));
}
