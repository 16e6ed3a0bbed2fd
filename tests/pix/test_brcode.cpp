/*
 * Tests BR Code building for Pix: the CRC, exact payloads for static and dynamic codes, accent
 * removal, trimming and cutting of name and city, TxId rules, required-field errors and the
 * 99-byte limit on the account information field. dataObjects splits a payload back into its
 * top-level EMV fields and checks the framing and CRC along the way, so most tests compare single
 * fields instead of whole strings. errorOf turns the validation exception thrown by AsUtf8 into
 * its message, so a case that is valid yields an empty string.
 */
#include "pix/BRCode.h"

#include "common/Errors.h"

#include "pix/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Top-level data objects of a payload, by id; fails the test when the bytes
// do not split exactly into objects or the CRC does not match.
QMap<QByteArray, QByteArray> dataObjects(const QByteArray& payload)
{
    QMap<QByteArray, QByteArray> objects;
    qsizetype pos = 0;
    // Each field is two id bytes, two decimal length digits and the value. The loop stops when
    // fewer than 4 bytes remain, and a later duplicate id overwrites an earlier one in the map.
    while (pos + 4 <= payload.size()) {
        const QByteArray id = payload.mid(pos, 2);
        const int length = payload.mid(pos + 2, 2).toInt();
        objects.insert(id, payload.mid(pos + 4, length));
        pos += 4 + length;
    }
    // pos equals the size only when the fields tile the payload exactly; an overrun or leftover
    // bytes make it differ.
    EXPECT_EQ(pos, payload.size()) << payload.constData();
    EXPECT_TRUE(payload.endsWith(objects.value("63")));
    // The CRC covers every byte except its own four hex digits, including the "6304" header in
    // front of them.
    const quint16 crc = CRC16CCITT(QByteArrayView(payload).first(payload.size() - 4));
    EXPECT_EQ(objects.value("63"), QByteArray::number(crc, 16).toUpper().rightJustified(4, '0'));
    return objects;
}

TPixBRCodeEstatico fulano()
{
    TPixBRCodeEstatico code;
    code.setChavePix(QStringLiteral("123e4567-e12b-12d1-a456-426655440000"));
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    return code;
}

TPixBRCodeDinamico dinamico()
{
    TPixBRCodeDinamico code;
    code.setMerchantName(QStringLiteral("Fulano de Tal"));
    code.setMerchantCity(QStringLiteral("BRASILIA"));
    code.setURL(QStringLiteral("https://pix.example.com/qr/v2/abc1"));
    return code;
}

template <typename Code>
QString errorOf(const Code& code)
{
    try {
        // Only EPixException is caught: any other exception escapes and fails the test.
        code.AsUtf8();
    } catch (const EPixException& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(BRCode, CrcAndPublishedStaticExample)
{
    // The standard check string "123456789" pins the CRC variant.
    EXPECT_EQ(CRC16CCITT("123456789"), 0x29B1);
    EXPECT_EQ(fulano().AsString(),
              QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005"
                             "204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D"));
}

TEST(BRCode, DynamicCodeCarriesTheLocationWithoutScheme)
{
    TPixBRCodeDinamico code = dinamico();
    code.setTransactionAmount(Money::fromCents(1050));
    code.setPostalCode(QStringLiteral("70000000"));
    code.setTxId(QStringLiteral("7978C0C97EA847E78E8849634473C1F1"));
    EXPECT_EQ(code.AsUtf8(),
              QByteArray("00020101021226480014br.gov.bcb.pix2526pix.example.com/qr/v2/abc15204000053"
                         "03986540510.505802BR5913Fulano de Tal6008BRASILIA610870000000623605327978"
                         "C0C97EA847E78E8849634473C1F16304F4A3"));

    code.setURL(QStringLiteral("pix.example.com/qr/v2/abc1"));
    EXPECT_EQ(code.URL(), QStringLiteral("pix.example.com/qr/v2/abc1"));
    code.setURL(QStringLiteral("http://pix.example.com/x"));
    EXPECT_EQ(code.URL(), QStringLiteral("http://pix.example.com/x"));

    // A zero amount and an empty postal code omit fields 54 and 61. An empty TxId falls back to
    // "***", seen as "0503***": id 05, length 03, value ***.
    code.setTransactionAmount(Money());
    code.setPostalCode(QStringLiteral(""));
    code.setTxId(QStringLiteral(""));
    const auto objects = dataObjects(code.AsUtf8());
    EXPECT_FALSE(objects.contains("54"));
    EXPECT_FALSE(objects.contains("61"));
    EXPECT_EQ(objects.value("62"), QByteArray("0503***"));
}

TEST(BRCode, AccentsRemovedAsByDecomposition)
{
    // The quick table for Latin-1 letters agrees with decomposing them.
    for (char16_t u = 0xA0; u <= 0xFF; ++u) {
        QString expected;
        // The expected value comes from NFD decomposition with non-spacing marks removed, which is
        // what PixRemoverAcentos must match for every character from 0xA0 to 0xFF.
        for (const QChar c : QString(QChar(u)).normalized(QString::NormalizationForm_D)) {
            if (c.category() != QChar::Mark_NonSpacing)
                expected += c;
        }
        EXPECT_EQ(PixRemoverAcentos(QString(QChar(u))), expected) << int(u);
    }
    // Characters outside Latin-1 are decomposed the same way; a letter with no decomposition, such
    // as the stroked L, stays unchanged.
    EXPECT_EQ(PixRemoverAcentos(QStringLiteral("Crăciun Łódź")), QStringLiteral("Craciun Łodz"));
}

TEST(BRCode, NameAndCityAreTrimmedCutAndWithoutAccents)
{
    TPixBRCodeEstatico code = fulano();
    code.setMerchantName(QStringLiteral("  José Antônio da Conceição Ávila Júnior "));
    code.setMerchantCity(QStringLiteral(" São José dos Campos "));
    // The value is trimmed, stripped of accents, then cut to 25 characters: "Jose Antonio da
    // Conceicao" is exactly 25. The city is cut to 15: "Sao Jose dos Ca".
    EXPECT_EQ(code.MerchantName(), QStringLiteral("Jose Antonio da Conceicao"));
    EXPECT_EQ(code.MerchantCity(), QStringLiteral("Sao Jose dos Ca"));

    // A character that has no accent to lose stays, and is counted in bytes.
    code.setMerchantName(QStringLiteral("Padaria Nº 1"));
    const QByteArray payload = code.AsUtf8();
    // The payload must not begin with a UTF-8 byte order mark.
    EXPECT_FALSE(payload.startsWith("\xEF\xBB\xBF"));
    // The ordinal indicator has no accent to remove, so it stays and takes two UTF-8 bytes in
    // field 59.
    EXPECT_EQ(dataObjects(payload).value("59"), QByteArray("Padaria N\xC2\xBA 1"));
    EXPECT_EQ(code.AsString(), QString::fromUtf8(payload));
}

TEST(BRCode, TxIdRules)
{
    // The error column shows the rules: static codes take up to 25 characters, dynamic codes 26 to
    // 35, "***" is accepted for both, and any character outside the accepted set fails, including
    // a space.
    const struct {
        bool dynamic;
        const char* txid;
        const char* error;
    } cases[] = {
        {false, "", ""},
        {false, "***", ""},
        {false, "PEDIDO123", ""},
        {false, "A234567890123456789012345", ""},
        {false, "A2345678901234567890123456", "Chave TxId excede 25 Caracteres"},
        {false, "pedido-12", "Caracteres inválidos no TxId"},
        {false, "pedidoção", "Caracteres inválidos no TxId"},
        {true, "***", ""},
        {true, "A234567890123456789012345", "Chave TxId inferior a 26 Caracteres"},
        {true, "A2345678901234567890123456", ""},
        {true, "A2345678901234567890123456789012345", ""},
        {true, "A23456789012345678901234567890123456", "Chave TxId excede 35 Caracteres"},
        {true, "A2345678901234567890123456 89", "Caracteres inválidos no TxId"},
    };
    for (const auto& c : cases) {
        const QString txid = QString::fromUtf8(c.txid);
        QString error;
        if (c.dynamic) {
            TPixBRCodeDinamico code = dinamico();
            code.setTxId(txid);
            error = errorOf(code);
        } else {
            TPixBRCodeEstatico code = fulano();
            code.setTxId(txid);
            error = errorOf(code);
        }
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.txid;
    }
}

TEST(BRCode, RequiredFields)
{
    const QString prefix = QStringLiteral("Campo obrigatório, não informado: ");
    TPixBRCodeEstatico code = fulano();
    // A name of spaces only counts as missing, since it is trimmed before the check.
    code.setMerchantName(QStringLiteral("   "));
    EXPECT_EQ(errorOf(code), prefix + QStringLiteral("MerchantName"));
    code = fulano();
    code.setMerchantCity(QStringLiteral(""));
    EXPECT_EQ(errorOf(code), prefix + QStringLiteral("MerchantCity"));

    const struct {
        // A pointer to a setter on the shared base class, so each fixed field can be cleared in
        // turn on a static code.
        void (TPixBRCode::*setter)(const QString&);
        const char* name;
    } fixed[] = {
        {&TPixBRCode::setPayloadFormatIndicator, "PayloadFormatIndicator"},
        {&TPixBRCode::setMerchantCategoryCode, "MerchantCategoryCode"},
        {&TPixBRCode::setTransactionCurrency, "TransactionCurrency"},
        {&TPixBRCode::setCountryCode, "CountryCode"},
    };
    for (const auto& f : fixed) {
        code = fulano();
        (code.*f.setter)(QString());
        EXPECT_EQ(errorOf(code), prefix + QString::fromUtf8(f.name));
    }

    code = fulano();
    code.setChavePix(QStringLiteral(""));
    EXPECT_EQ(errorOf(code), prefix + QStringLiteral("ChavePix"));
    TPixBRCodeDinamico dyn = dinamico();
    // Only the scheme is given, which leaves an empty URL once the scheme is removed.
    dyn.setURL(QStringLiteral("https://"));
    EXPECT_EQ(errorOf(dyn), prefix + QStringLiteral("URL"));

    code = fulano();
    code.setTransactionAmount(Money::fromCents(-1));
    EXPECT_EQ(errorOf(code), QStringLiteral("O valor do BR Code não pode ser negativo"));
}

TEST(BRCode, AccountInformationFitsInNinetyNineBytes)
{
    const QString tooLong = QStringLiteral("O tamanho máximo para conteúdo EMV é 99");
    TPixBRCodeEstatico code = fulano();
    code.setInfoAdicional(QString(60, u'x'));
    // 18 (scheme) + 40 (key) + 4 + 37 (message cut to what is left) = 99.
    EXPECT_EQ(dataObjects(code.AsUtf8()).value("26").size(), 99);
    EXPECT_EQ(dataObjects(code.AsUtf8()).value("26").right(41), "0237" + QByteArray(37, 'x'));

    // A message of two-byte letters is cut between letters.
    code.setInfoAdicional(QString(60, u'ç'));
    const QByteArray account = dataObjects(code.AsUtf8()).value("26");
    // The same 37 free bytes hold only 18 two-byte letters (36 bytes), because a letter is never
    // split, so the field is 98 bytes.
    EXPECT_EQ(account.size(), 98);
    EXPECT_TRUE(account.endsWith("0236" + QString(18, u'ç').toUtf8()));

    code.setChavePix(QString(77, u'k'));
    // A 77-byte key fills the field by itself: 18 + 4 + 77 = 99, so the message sub-field is
    // dropped.
    EXPECT_FALSE(dataObjects(code.AsUtf8()).value("26").contains("02"));
    code.setChavePix(QString(78, u'k'));
    // One more byte of key goes past 99, and that is an error, not a cut.
    EXPECT_EQ(errorOf(code), tooLong);

    TPixBRCodeDinamico dyn = dinamico();
    dyn.setURL(QString(77, u'u'));
    EXPECT_EQ(dataObjects(dyn.AsUtf8()).value("26").size(), 99);
    dyn.setURL(QString(78, u'u'));
    EXPECT_EQ(errorOf(dyn), tooLong);
    dyn = dinamico();
    // A 100-digit postal code cannot be framed with a two-digit length, so it raises the same size
    // error.
    dyn.setPostalCode(QString(100, u'9'));
    EXPECT_EQ(errorOf(dyn), tooLong);
}
