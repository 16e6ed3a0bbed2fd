#pragma once

#include "pix/PixHttpClient.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <mutex>

typedef void CURL;
typedef void CURLSH;

// What a worker keeps of TLS between its exchanges, so that a new
// connection costs less without sharing any connection or token:
//
// - the client certificate, its key and the trusted CAs, parsed once from
//   their PEM files (and again whenever a file changes) instead of on every
//   connection;
// - optionally, the TLS sessions of earlier connections, so that a new one
//   to the same host resumes its session (an abbreviated handshake). They are
//   kept apart per client identity: an exchange never resumes a session that
//   another identity's handshake made.
//
// The server's certificate and host name are verified as always. One cache
// serves one worker; its methods may be called from any thread.
class TPixCacheTls {
public:
    explicit TPixCacheTls(bool retomarSessoes = true);
    ~TPixCacheTls();
    TPixCacheTls(const TPixCacheTls&) = delete;
    TPixCacheTls& operator=(const TPixCacheTls&) = delete;

    bool retomaSessoes() const { return m_retomarSessoes; }

    // The share handle of the client identity the material makes up (its
    // files as they are now, or its in-memory material), made on first use;
    // null when sessions are not resumed or libcurl cannot make one, which
    // only costs the resumption.
    CURLSH* compartilhamento(const HttpTlsMaterial& tls);
    // Identities seen so far.
    std::size_t identidades() const;

    struct Preparo;
    // Sets the handle up to take the client certificate, key and trusted
    // CAs from the parsed objects. Null when the material is not of the kind
    // kept here (PFX or in-memory material) or a file cannot be parsed: the
    // caller then sets the handle up from the files as usual, and any error
    // comes out the usual way. Keep the result alive for the exchange.
    std::shared_ptr<const Preparo> preparar(CURL* curl, const HttpTlsMaterial& tls, const QString& caBundle);

private:
    struct Compartilhamento;
    struct Arquivos;
    struct Confianca;
    std::shared_ptr<const Arquivos> arquivos(const HttpTlsMaterial& tls);
    std::shared_ptr<const Confianca> confianca(const QString& caBundle);

    const bool m_retomarSessoes;
    mutable std::mutex m_mutex;
    std::map<QByteArray, std::unique_ptr<Compartilhamento>> m_porIdentidade;
    std::map<QString, std::shared_ptr<const Arquivos>> m_arquivos;
    std::map<QString, std::shared_ptr<const Confianca>> m_confianca;
};
