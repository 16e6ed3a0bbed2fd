#pragma once

#include <QString>

struct TEmissaoQrCode;

// The PSP credentials of `quintrel-boleto pix`, never from the command line:
// the client id and secret and the certificate's password come from the
// environment (QUINTREL_PIX_CLIENT_ID, QUINTREL_PIX_CLIENT_SECRET,
// QUINTREL_PIX_PFX_PASSWORD) or, when a variable is not set, from the [psp]
// section of the settings file (client_id, client_secret, pfx_password);
// the certificate and key paths may come from that section too
// (certificate_file, private_key_file). Each one found overrides what the
// title's JSON carries.
struct PixCredenciais {
    QString clientId;
    QString clientSecret;
    QString senhaCertificado;
    QString arquivoCertificado;
    QString arquivoChave;

    static PixCredenciais carregar(const QString& arquivoConfiguracao);
    void aplicar(TEmissaoQrCode& emissao) const;
};
