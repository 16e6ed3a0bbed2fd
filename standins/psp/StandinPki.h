#pragma once

#include <QByteArray>
#include <QString>

#include <utility>

// Throwaway certificates for the stand-in PSP and its clients: a CA, a
// server certificate for 127.0.0.1 and localhost, and a client certificate,
// all EC P-256, written as PEM files into one folder.
struct StandinPki {
    QString caCertificate;
    QString caKey;
    QString serverCertificate;
    QString serverKey;
    QString clientCertificate;
    QString clientKey;

    // Raises std::runtime_error when a file cannot be made.
    static StandinPki create(const QString& folder, const QString& clientCommonName = QStringLiteral("cliente-teste"));
    enum class ClientValidity { Current, Expired };
    // Another client identity signed by the same CA: <name>.pem and
    // <name>.key in the folder, whose common name is `name`; valid for 30
    // days, or expired since yesterday.
    std::pair<QString, QString> issueClient(const QString& folder, const QString& name,
                                            ClientValidity validity = ClientValidity::Current) const;
    // A server certificate signed by the same CA for the given subject
    // alternative names (e.g. "DNS:localhost"): <name>.pem and <name>.key in
    // the folder.
    std::pair<QString, QString> issueServer(const QString& folder, const QString& name,
                                            const QString& altNames) const;
};

// Signs a PKCS#10 request (PEM) with the CA; the certificate as PEM, or an
// empty array when the request is not a valid, self-consistent signing request.
QByteArray signCertificateRequest(const QByteArray& csrPem, const QString& caCertificate,
                                  const QString& caKey, int days = 365);
