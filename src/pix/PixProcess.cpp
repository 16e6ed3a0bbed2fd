#include "pix/PixProcess.h"

#include <curl/curl.h>
#include <openssl/provider.h>

#include <csignal>
#include <mutex>
#include <stdexcept>

void initPixProcess()
{
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("curl_global_init failed");
        // A missing legacy module only costs the old PFX ciphers.
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}
