#include "pix/PixProcess.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <csignal>
#include <mutex>
#include <stdexcept>

namespace {

// The providers loaded for the process, unloaded at its end before the
// library's own clean-up (which was registered earlier, so runs later).
struct Providers {
    OSSL_PROVIDER* legacy = nullptr;
    OSSL_PROVIDER* standard = nullptr;

    ~Providers()
    {
        if (standard)
            OSSL_PROVIDER_unload(standard);
        if (legacy)
            OSSL_PROVIDER_unload(legacy);
    }
};

} // namespace

void initPixProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
        static Providers providers;
        // A missing legacy module only costs the old PFX ciphers.
        providers.legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        providers.standard = OSSL_PROVIDER_load(nullptr, "default");
    });
}

void endPixThread()
{
    OPENSSL_thread_stop();
}
