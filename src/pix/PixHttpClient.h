#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TPixCacheTls;

// TLS client material for one exchange; blobs are DER (or PKCS#12 for the
// PFX, or PEM for an encrypted key), files are PEM (or PKCS#12 for the PFX).
struct HttpTlsMaterial {
    QByteArray pfx;
    QString pfxFile;
    QByteArray certificate;
    QString certificateFile;
    QByteArray privateKey;
    bool privateKeyIsPem = false;
    QString privateKeyFile;
    QByteArray keyPassword;

    bool isEmpty() const;
};

struct HttpProxySettings {
    QString host;
    QString port;
    QString user;
    QString pass;
};

// One libcurl easy handle carrying the request and, after an exchange, the
// answer. Redirects and content decoding are left to the caller; only https
// is spoken and the server's certificate is always verified.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Request.
    QStringList headers;
    QByteArray body;
    QString contentType;
    QString userName;
    QString password;
    HttpProxySettings proxy;
    HttpTlsMaterial tls;
    int timeoutMs = 0; // 0: libcurl's defaults
    QString caBundle;  // extra trust for a private CA; empty: the system's store
    // Parsed TLS material and resumable sessions of the worker (see
    // TPixCacheTls); null: every connection reads its files and makes a full
    // handshake.
    std::shared_ptr<TPixCacheTls> cacheTls;

    // Headers, body, content type and TLS material.
    void clear();

    // Answer of the last exchange.
    int statusCode = 0;
    QString reasonPhrase;
    QStringList responseHeaders;
    QByteArray responseBody;
    long socketError = 0;
    QString transportError; // libcurl's text when no HTTP answer came

    // True when an HTTP answer arrived; otherwise status 500 and an empty body.
    bool perform(const QString& method, const QString& url);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
