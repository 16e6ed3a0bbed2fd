#pragma once

// BR Code payloads of Pix QR codes: EMV data objects (two-digit id, two-digit
// length, value) closed by a CRC-16/CCITT-FALSE. Lengths and the CRC count
// the UTF-8 bytes that are actually encoded; no byte-order mark is written.

#include "common/Money.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial value 0xFFFF, no reflection.
std::uint16_t CRC16CCITT(QByteArrayView data);

// The text without its accents (decomposed letters lose their marks);
// other characters stay. Plain ASCII comes back shared, uncopied.
QString PixRemoverAcentos(const QString& text);

// Fields common to static and dynamic codes. Setters only store; the rules
// are checked when the payload is built, which raises EPixException with the
// first fault found.
class TPixBRCode {
public:
    static constexpr int MaxConteudoEMV = 99;
    static constexpr int MaxMerchantName = 25;
    static constexpr int MaxMerchantCity = 15;

    virtual ~TPixBRCode() = default;

    const QString& PayloadFormatIndicator() const { return m_payloadFormatIndicator; }
    void setPayloadFormatIndicator(const QString& value) { m_payloadFormatIndicator = value; }
    const QString& MerchantCategoryCode() const { return m_merchantCategoryCode; }
    void setMerchantCategoryCode(const QString& value) { m_merchantCategoryCode = value; }
    const QString& TransactionCurrency() const { return m_transactionCurrency; }
    void setTransactionCurrency(const QString& value) { m_transactionCurrency = value; }
    const QString& CountryCode() const { return m_countryCode; }
    void setCountryCode(const QString& value) { m_countryCode = value; }

    // Trimmed, accents removed, first 25 characters.
    const QString& MerchantName() const { return m_merchantName; }
    void setMerchantName(const QString& value);
    // Trimmed, accents removed, first 15 characters.
    const QString& MerchantCity() const { return m_merchantCity; }
    void setMerchantCity(const QString& value);
    // Trimmed; written only when not empty.
    const QString& PostalCode() const { return m_postalCode; }
    void setPostalCode(const QString& value) { m_postalCode = value.trimmed(); }
    // 0 means no amount; written as "0.00".
    Money TransactionAmount() const { return m_transactionAmount; }
    void setTransactionAmount(Money value) { m_transactionAmount = value; }
    // Trimmed; empty is written as "***".
    const QString& TxId() const { return m_txId; }
    void setTxId(const QString& value) { m_txId = value.trimmed(); }

    // The payload bytes, CRC included.
    QByteArray AsUtf8() const;
    // The payload as text (the copy-and-paste form).
    QString AsString() const;

protected:
    TPixBRCode() = default;
    TPixBRCode(const TPixBRCode&) = default;
    TPixBRCode& operator=(const TPixBRCode&) = default;

    class Writer;

    // Checks the fields of the kind and appends its ids 01 and 26.
    virtual void writeInitiationAndAccount(Writer& out) const = 0;
    virtual int minTxIdLength() const = 0;
    virtual int maxTxIdLength() const = 0;

private:
    void checkTxId() const;
    // Builds into `buffer` (large enough for any payload); returns its size.
    qsizetype build(char* buffer) const;

    QString m_payloadFormatIndicator = QStringLiteral("01");
    QString m_merchantCategoryCode = QStringLiteral("0000");
    QString m_transactionCurrency = QStringLiteral("986");
    QString m_countryCode = QStringLiteral("BR");
    QString m_merchantName;
    QString m_merchantCity;
    QString m_postalCode;
    Money m_transactionAmount;
    QString m_txId;
};

// Static code: the receiver's Pix key and an optional message to the payer.
class TPixBRCodeEstatico : public TPixBRCode {
public:
    // Trimmed.
    const QString& ChavePix() const { return m_chavePix; }
    void setChavePix(const QString& value) { m_chavePix = value.trimmed(); }
    // Shortened when the account information would exceed 99 bytes.
    const QString& InfoAdicional() const { return m_infoAdicional; }
    void setInfoAdicional(const QString& value) { m_infoAdicional = value; }

protected:
    void writeInitiationAndAccount(Writer& out) const override;
    int minTxIdLength() const override { return 1; }
    int maxTxIdLength() const override { return 25; }

private:
    QString m_chavePix;
    QString m_infoAdicional;
};

// Dynamic code: the URL of a payload location.
class TPixBRCodeDinamico : public TPixBRCode {
public:
    // Stored without a leading "https://".
    const QString& URL() const { return m_url; }
    void setURL(const QString& value);

protected:
    void writeInitiationAndAccount(Writer& out) const override;
    int minTxIdLength() const override { return 26; }
    int maxTxIdLength() const override { return 35; }

private:
    QString m_url;
};
