#pragma once

#include "StandinPki.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

struct StandinPspConfig {
    QString host = QStringLiteral("127.0.0.1");
    int port = 0; // 0: any free port
    QString serverCertificate;
    QString serverKey;
    // Trusted for client certificates, and signs issued certificates.
    QString caCertificate;
    QString caKey;
    // Production mode: the TLS handshake requires a client certificate.
    bool requireClientCertificate = false;
    QByteArray clientId;
    QByteArray clientSecret;
    int tokenLifetimeSeconds = 3600;
    // Charges are loaded from here at start and saved at stop, when set.
    QString dataFile;
    // Receiver shown in the copy-and-paste codes of created charges.
    QString merchantName = QStringLiteral("LOJA DEMONSTRACAO");
    QString merchantCity = QStringLiteral("SAO PAULO");
    // The receiver's CNPJ, shown in due-date charges.
    QString merchantCnpj = QStringLiteral("11222333000181");
    // How many of the latest requests are kept for inspection: a stand-in
    // left running keeps a bounded history.
    qsizetype maxReceived = 10000;

    // Served with the PKI's server certificate, trusting (and signing with)
    // its CA, for one pair of client credentials.
    static StandinPspConfig withPki(const StandinPki& pki, QByteArray clientId, QByteArray clientSecret,
                                    bool production);
};

// One request as the stand-in received it.
struct StandinRequest {
    QString method;
    QString path;
    QString query;
    QList<QPair<QString, QString>> headers;
    QByteArray body;
    bool clientCertificate = false;
    // Subject of the client certificate of the connection ("/C=BR/.../CN=..."),
    // also when the TLS session was resumed; empty without one.
    QString clientSubject;
    // The TLS session was resumed rather than made by a full handshake.
    bool sessionResumed = false;

    QString header(const QString& name) const; // first match, any letter case
    QJsonObject toJson() const;
};

// A body packed as the stand-in packs its answers: "gzip", "deflate" (zlib
// stream) or "zip" (an archive of one deflated entry); other names leave it as is.
QByteArray packStandinBody(const QByteArray& body, const QString& packing);

// A planned misbehaviour for the next API requests whose path contains
// `pathContains` (empty: any API path, token and certificates included).
struct StandinFault {
    QString pathContains;
    int times = 1;
    int delayMs = 0;
    // Non-zero: answer with this status, this body and, when set, this
    // Location header instead of serving the request.
    int status = 0;
    QByteArray body;
    QString location;
    // "gzip", "deflate" (zlib stream) or "zip": the real answer packed so.
    QString packing;
    // Content-Encoding value sent with a packed or raw body; default the
    // packing's name ("deflate" for zip).
    QString contentEncoding;
    // Non-empty: this body is sent as is, labelled with `contentEncoding`.
    QByteArray rawBody;
    // 0 or more: the real answer announces its full length, sends only this
    // many body bytes and the connection is dropped.
    int cutAfter = -1;

    static StandinFault fromJson(const QJsonObject& json);
};

// A Pix API server over HTTPS on loopback, for tests and the demo. Speaks
// the bank's token, location, charge and certificate paths of both
// environments; keeps charges in memory; has an admin interface under
// "/admin" (mark a charge paid, list received requests, inject faults,
// save and load charges).
class StandinPsp {
public:
    explicit StandinPsp(StandinPspConfig config);
    ~StandinPsp();
    StandinPsp(const StandinPsp&) = delete;
    StandinPsp& operator=(const StandinPsp&) = delete;

    // Binds and serves in a background thread; false when it cannot.
    bool start();
    void stop();
    int port() const;
    // "https://127.0.0.1:<port>"
    QString baseUrl() const;

    // Admin operations (also reachable over HTTP under /admin).
    // An active immediate charge at a location of the given id, as if an
    // ERP had emitted it, with a payer when a name is given; false when the
    // id or the txid is taken or the txid or amount is not valid.
    bool addCharge(qint64 idLocation, const QString& txid, const QString& valor,
                   const QString& nomeDevedor = QString());
    bool markPaid(const QString& txid, const QString& valor, const QString& endToEndId,
                  const QString& horario);
    // The latest requests (at most the configured number), oldest first.
    QList<StandinRequest> received() const;
    void clearReceived();
    void addFault(const StandinFault& fault);
    void clearFaults();
    QJsonObject charges() const;
    bool save(const QString& path) const;
    bool load(const QString& path);
    // Makes the next token answers carry this lifetime (0: no expires_in).
    void setTokenLifetime(int seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
