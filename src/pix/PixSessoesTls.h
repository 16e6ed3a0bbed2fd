#pragma once

#include <QByteArray>

#include <map>
#include <memory>
#include <mutex>

typedef void CURLSH;

// TLS sessions kept between exchanges, so that a new connection to a host
// seen before may resume its session (an abbreviated handshake) instead of
// a full one. Nothing else is shared: no connection and no token.
//
// Sessions are kept apart per client identity (certificate, key, PFX and
// their passwords): an exchange never resumes a session that another
// identity's handshake established. One cache serves one worker; its
// methods may be called from any thread.
class TPixSessoesTls {
public:
    TPixSessoesTls();
    ~TPixSessoesTls();
    TPixSessoesTls(const TPixSessoesTls&) = delete;
    TPixSessoesTls& operator=(const TPixSessoesTls&) = delete;

    // The share handle of one identity (a digest of its TLS material); made
    // on first use and kept while the cache lives. Null when libcurl cannot
    // make one, which only costs the resumption.
    CURLSH* compartilhamento(const QByteArray& identidade);
    // Identities seen so far.
    std::size_t identidades() const;

private:
    struct Compartilhamento;
    mutable std::mutex m_mutex;
    std::map<QByteArray, std::unique_ptr<Compartilhamento>> m_porIdentidade;
};
