/*
 * Hands out one libcurl share handle per client identity, and each handle shares only TLS session
 * data. One mutex guards the identity map. Each handle also has its own mutex, which libcurl takes
 * through the lock callbacks whenever it touches the shared sessions.
 */
#include "pix/PixSessoesTls.h"

#include "pix/PixProcess.h"

#include <curl/curl.h>

struct TPixSessoesTls::Compartilhamento {
    CURLSH* share = nullptr;
    std::mutex lock;

    Compartilhamento()
    {
        share = curl_share_init();
        if (!share)
            return;
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Compartilhamento::trancar);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Compartilhamento::destrancar);
        // libcurl passes this pointer back to the callbacks, so the object must not move. The map
        // owns it through unique_ptr, so its address survives insertions.
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    ~Compartilhamento()
    {
        if (share)
            curl_share_cleanup(share);
    }

    // The lock kind and access mode are ignored: a single mutex covers them all.
    static void trancar(CURL*, curl_lock_data, curl_lock_access, void* user)
    {
        static_cast<Compartilhamento*>(user)->lock.lock();
    }

    static void destrancar(CURL*, curl_lock_data, void* user)
    {
        static_cast<Compartilhamento*>(user)->lock.unlock();
    }
};

TPixSessoesTls::TPixSessoesTls()
{
    // Runs before this cache can make any share handle.
    initPixProcess();
}

TPixSessoesTls::~TPixSessoesTls() = default;

CURLSH* TPixSessoesTls::compartilhamento(const QByteArray& identidade)
{
    std::lock_guard guard(m_mutex);
    // operator[] inserts an empty slot the first time an identity is seen. If curl_share_init
    // fails, the entry still stays: it returns null now and on every later call, and it is counted
    // by identidades.
    std::unique_ptr<Compartilhamento>& entry = m_porIdentidade[identidade];
    if (!entry)
        entry = std::make_unique<Compartilhamento>();
    return entry->share;
}

std::size_t TPixSessoesTls::identidades() const
{
    std::lock_guard guard(m_mutex);
    return m_porIdentidade.size();
}
