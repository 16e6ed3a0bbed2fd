#pragma once

#include "pix/PixCDPSPItau.h"

#include <QString>

// Where the bank's Pix API lives for this installation, which private CA (if
// any) vouches for it, and whether a worker may resume TLS sessions. Read
// from the [psp] section of the connection settings file (ErpSettings):
//
//   [psp]
//   auth_host=https://sts.itau.com.br          production authorisation
//   api_host=https://secure.api.itau           production API
//   sandbox_host=https://devportal.itau.com.br
//   ca_bundle=ca.pem                           (relative to the file's folder)
//   tls_session_resumption=true
//
// Missing keys keep the bank's own hosts and the system's CA store.
struct PspSettings {
    TItauHosts hosts;
    QString caBundle;
    bool tlsSessionResumption = true;

    static PspSettings fromFile(const QString& path);
};
