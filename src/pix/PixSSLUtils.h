#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Subject of a certificate signing request.
struct TPixCSRSubject {
    QString commonName;
    QString organization;
    QString organizationalUnit;
    QString locality;
    QString state;
    QString country;
};

// Private key loading and PKCS#10 signing requests (OpenSSL). Never prompts
// for a pass phrase: an encrypted key without its password fails to load.
class TPixSSLUtils {
public:
    TPixSSLUtils();
    ~TPixSSLUtils();
    TPixSSLUtils(const TPixSSLUtils&) = delete;
    TPixSSLUtils& operator=(const TPixSSLUtils&) = delete;

    // False when the file or text holds no key this password opens.
    bool LoadPrivateKeyFromFile(const QString& path, const QByteArray& password = {});
    bool LoadPrivateKey(const QByteArray& pem, const QByteArray& password = {});
    bool HasPrivateKey() const;
    void Clear();

    // PKCS#8 PEM; raises "Private Key not loaded" (EPixException) without a key.
    QByteArray PrivateKeyAsPEM() const;
    // PKCS#10 request signed with SHA-512, as PEM.
    QByteArray CreateCSR(const TPixCSRSubject& subject) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
