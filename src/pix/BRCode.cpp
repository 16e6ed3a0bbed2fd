/*
 * Builds Pix BR Code payloads in a fixed stack buffer. build() checks the required fields, the
 * TxId and the amount. A Writer then appends each data object as a two-digit id, a two-digit
 * length and its value. Each kind of code supplies ids 01 and 26 through
 * writeInitiationAndAccount. Nested objects are opened with a placeholder length that close()
 * fills in later. The payload ends with a CRC-16 taken over everything before it, the CRC's own
 * header included. Text is stripped of accents and cut on character boundaries, and lengths count
 * UTF-8 bytes. The CRC runs on slicing-by-8 tables computed at compile time.
 */
#include "pix/BRCode.h"

#include "common/Errors.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

// Slicing-by-8 tables: kCrcTables[k][b] is the register after byte b and
// k zero bytes, so eight bytes are folded in with independent lookups.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Table 0 is the plain MSB-first CRC of one byte: the byte is placed in the high half and
        // shifted eight times, xoring in 0x1021 each time the top bit falls out.
        unsigned crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) ? (crc << 1) ^ 0x1021u : crc << 1;
        tables[0][byte] = static_cast<std::uint16_t>(crc);
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const std::uint16_t previous = tables[k - 1][byte];
            // One more zero byte: the register is shifted left by eight and its outgoing high byte
            // is folded back in through table 0.
            tables[k][byte] =
                static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
        }
    }
    return tables;
}

// constexpr, so the 8 × 256 entries are computed when compiling.
constexpr CrcTables kCrcTables = makeCrcTables();

// Largest payload: twelve data objects of at most 4 + 99 bytes each.
constexpr qsizetype kBufferSize = 2048;

[[noreturn]] void tooLong()
{
    throw EPixException(QStringLiteral("O tamanho máximo para conteúdo EMV é %1")
                            .arg(TPixBRCode::MaxConteudoEMV));
}

[[noreturn]] void missing(const char* field)
{
    throw EPixException(
        QStringLiteral("Campo obrigatório, não informado: %1").arg(QLatin1StringView(field)));
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

bool isLatin1(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x100)
            return false;
    }
    return true;
}

// U+00C0 to U+00FF without their marks: what decomposing them and dropping
// the marks gives, without the cost of normalising.
constexpr char16_t kLatin1WithoutAccents[] =
    u"AAAAAA\u00C6CEEEEIIII\u00D0NOOOOO\u00D7\u00D8UUUUY\u00DE\u00DF"
    u"aaaaaa\u00E6ceeeeiiii\u00F0nooooo\u00F7\u00F8uuuuy\u00FEy";
// One entry per code point from U+00C0 to U+00FF, plus the terminator.
static_assert(std::size(kLatin1WithoutAccents) == 0x40 + 1);

// First `max` UTF-16 units of the text, never splitting a surrogate pair.
QString leftChars(const QString& text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    // When the last kept unit would be a high surrogate it is dropped too. With max 25 and a high
    // surrogate at index 24, 24 units are kept.
    if (text[max - 1].isHighSurrogate())
        --max;
    return text.left(max);
}

QString emvText(const QString& value, qsizetype max)
{
    // Cut after the accents are removed, because decomposition can change the length.
    return leftChars(PixRemoverAcentos(value.trimmed()), max);
}

// Length of a UTF-8 prefix of at most `max` bytes that ends on a character
// boundary.
qsizetype utf8Prefix(const QByteArray& bytes, qsizetype max)
{
    if (bytes.size() <= max)
        return bytes.size();
    // Steps back while the first dropped byte is a continuation byte (10xxxxxx). For "é" (C3 A9)
    // and max 1, bytes[1] is A9, so the result is 0.
    while (max > 0 && (static_cast<unsigned char>(bytes[max]) & 0xC0) == 0x80)
        --max;
    return max;
}

} // namespace

std::uint16_t CRC16CCITT(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
    const auto* const end = p + data.size();
    // Starts at 0xFFFF, with no final xor and no reflection.
    unsigned crc = 0xFFFF;
    const auto& t = kCrcTables;
    for (; end - p >= 8; p += 8) {
        // The two bytes that meet the register are xored with its high and low byte. Each byte
        // then uses the table of its distance from the end of the block.
        crc = t[7][p[0] ^ (crc >> 8)] ^ t[6][p[1] ^ (crc & 0xFF)] ^ t[5][p[2]] ^ t[4][p[3]]
            ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; p != end; ++p)
        crc = ((crc << 8) ^ t[0][(crc >> 8) ^ *p]) & 0xFFFF;
    return static_cast<std::uint16_t>(crc);
}

QString PixRemoverAcentos(const QString& text)
{
    if (isAscii(text))
        return text;
    // Latin-1 text goes through the table; units below 0xC0 stay unchanged. For 'ç' (0xE7) the
    // index is 0x27, which gives 'c'.
    if (isLatin1(text)) {
        QString result(text.size(), Qt::Uninitialized);
        QChar* out = result.data();
        for (const QChar c : text)
            *out++ = c.unicode() >= 0xC0 ? QChar(kLatin1WithoutAccents[c.unicode() - 0xC0]) : c;
        return result;
    }
    // Other text is decomposed, its nonspacing marks are dropped, and the result is recomposed.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result.normalized(QString::NormalizationForm_C);
}

// Appends data objects to a buffer that has room for any payload.
class TPixBRCode::Writer {
public:
    explicit Writer(char* buffer) : m_buffer(buffer) {}

    qsizetype size() const { return m_size; }
    const char* data() const { return m_buffer; }

    void field(int id, const char* value, qsizetype length)
    {
        // Values longer than 99 bytes throw, since the length has only two digits.
        if (length > MaxConteudoEMV)
            tooLong();
        writeHeader(id, length);
        std::memcpy(m_buffer + m_size, value, static_cast<std::size_t>(length));
        m_size += length;
    }

    void field(int id, QStringView value)
    {
        // A UTF-8 text has at least as many bytes as UTF-16 units.
        if (value.size() > MaxConteudoEMV)
            tooLong();
        // Non-ASCII text goes through UTF-8, so that the header counts bytes rather than UTF-16
        // units.
        if (!isAscii(value)) {
            const QByteArray utf8 = value.toUtf8();
            field(id, utf8.constData(), utf8.size());
            return;
        }
        writeHeader(id, value.size());
        // Each ASCII unit is exactly one byte, so no conversion is needed.
        for (const QChar c : value)
            m_buffer[m_size++] = static_cast<char>(c.unicode());
    }

    void field(int id, const char* value) { field(id, value, static_cast<qsizetype>(std::strlen(value))); }

    // A data object made of data objects: open it, write them, close it.
    qsizetype open(int id)
    {
        // Writes "00" as the length, which close() replaces.
        writeHeader(id, 0);
        return m_size;
    }

    void close(qsizetype start)
    {
        const qsizetype length = m_size - start;
        if (length > MaxConteudoEMV)
            tooLong();
        // start - 2 is where the two length digits of the opened header sit.
        writeTwoDigits(start - 2, static_cast<int>(length));
    }

    void crc()
    {
        // The header "6304" is written before the CRC is computed, so the CRC covers it.
        writeHeader(63, 4);
        const std::uint16_t value = CRC16CCITT(QByteArrayView(m_buffer, m_size));
        static constexpr char hex[] = "0123456789ABCDEF";
        // Four uppercase hex digits, most significant nibble first.
        for (int shift = 12; shift >= 0; shift -= 4)
            m_buffer[m_size++] = hex[(value >> shift) & 0xF];
    }

private:
    void writeTwoDigits(qsizetype at, int value)
    {
        // Only two digits are written; callers keep the value at 99 or less.
        m_buffer[at] = static_cast<char>('0' + value / 10);
        m_buffer[at + 1] = static_cast<char>('0' + value % 10);
    }

    void writeHeader(int id, qsizetype length)
    {
        writeTwoDigits(m_size, id);
        writeTwoDigits(m_size + 2, static_cast<int>(length));
        m_size += 4;
    }

    char* m_buffer;
    qsizetype m_size = 0;
};

void TPixBRCode::setMerchantName(const QString& value)
{
    m_merchantName = emvText(value, MaxMerchantName);
}

void TPixBRCode::setMerchantCity(const QString& value)
{
    m_merchantCity = emvText(value, MaxMerchantCity);
}

void TPixBRCode::checkTxId() const
{
    // An empty TxId and "***" skip all the length and character checks.
    if (m_txId.isEmpty() || m_txId == QLatin1StringView("***"))
        return;
    if (m_txId.size() < minTxIdLength())
        throw EPixException(
            QStringLiteral("Chave TxId inferior a %1 Caracteres").arg(minTxIdLength()));
    if (m_txId.size() > maxTxIdLength())
        throw EPixException(QStringLiteral("Chave TxId excede %1 Caracteres").arg(maxTxIdLength()));
    for (const QChar c : m_txId) {
        const char16_t u = c.unicode();
        // Only ASCII digits and letters are accepted.
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            throw EPixException(QStringLiteral("Caracteres inválidos no TxId"));
    }
}

qsizetype TPixBRCode::build(char* buffer) const
{
    if (m_merchantName.isEmpty())
        missing("MerchantName");
    if (m_merchantCity.isEmpty())
        missing("MerchantCity");
    if (m_payloadFormatIndicator.isEmpty())
        missing("PayloadFormatIndicator");
    if (m_merchantCategoryCode.isEmpty())
        missing("MerchantCategoryCode");
    if (m_transactionCurrency.isEmpty())
        missing("TransactionCurrency");
    if (m_countryCode.isEmpty())
        missing("CountryCode");
    checkTxId();
    if (m_transactionAmount < Money())
        throw EPixException(QStringLiteral("O valor do BR Code não pode ser negativo"));

    Writer out(buffer);
    out.field(0, m_payloadFormatIndicator);
    writeInitiationAndAccount(out);
    out.field(52, m_merchantCategoryCode);
    out.field(53, m_transactionCurrency);
    // A zero amount writes no id 54. The digits are written backwards with exactly two decimals:
    // 12345 cents gives "123.45". For 5 cents the loop gives "05", then '.', and the do-while adds
    // "0", giving "0.05".
    if (!m_transactionAmount.isZero()) {
        const std::uint64_t cents = static_cast<std::uint64_t>(m_transactionAmount.toCents());
        char digits[24];
        char* end = digits + sizeof digits;
        char* p = end;
        std::uint64_t rest = cents;
        for (int i = 0; i < 2; ++i, rest /= 10)
            *--p = static_cast<char>('0' + rest % 10);
        *--p = '.';
        do {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        out.field(54, p, end - p);
    }
    out.field(58, m_countryCode);
    out.field(59, m_merchantName);
    out.field(60, m_merchantCity);
    if (!m_postalCode.isEmpty())
        out.field(61, m_postalCode);
    // Id 62 holds sub-id 05 with the TxId, or "***" when the TxId is empty.
    const qsizetype additional = out.open(62);
    if (m_txId.isEmpty())
        out.field(5, "***");
    else
        out.field(5, m_txId);
    out.close(additional);
    out.crc();
    return out.size();
}

QByteArray TPixBRCode::AsUtf8() const
{
    // The buffer is on the stack and sized for the largest payload.
    char buffer[kBufferSize];
    const qsizetype size = build(buffer);
    return QByteArray(buffer, size);
}

QString TPixBRCode::AsString() const
{
    char buffer[kBufferSize];
    const qsizetype size = build(buffer);
    // Decoded as UTF-8 because non-ASCII fields were written that way.
    return QString::fromUtf8(buffer, size);
}

void TPixBRCodeEstatico::writeInitiationAndAccount(Writer& out) const
{
    if (m_chavePix.isEmpty())
        missing("ChavePix");
    const qsizetype account = out.open(26);
    out.field(0, "br.gov.bcb.pix");
    out.field(1, m_chavePix);
    if (!m_infoAdicional.isEmpty()) {
        // What the account information leaves for the message, header included.
        const qsizetype room = MaxConteudoEMV - (out.size() - account) - 4;
        const QByteArray info = m_infoAdicional.toUtf8();
        // A negative room is treated as 0. A zero-length prefix writes no id 02.
        const qsizetype length = utf8Prefix(info, room < 0 ? 0 : room);
        if (length > 0)
            out.field(2, info.constData(), length);
    }
    out.close(account);
}

void TPixBRCodeDinamico::setURL(const QString& value)
{
    static constexpr QLatin1StringView prefix("https://");
    // The prefix is matched ignoring case and removed only once.
    m_url = value.startsWith(prefix, Qt::CaseInsensitive) ? value.mid(prefix.size()) : value;
}

void TPixBRCodeDinamico::writeInitiationAndAccount(Writer& out) const
{
    if (m_url.isEmpty())
        missing("URL");
    // Written before id 26, so that the ids stay in ascending order.
    out.field(1, "12");
    const qsizetype account = out.open(26);
    out.field(0, "br.gov.bcb.pix");
    out.field(25, m_url);
    out.close(account);
}
