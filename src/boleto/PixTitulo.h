#pragma once

#include "common/DayCount.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixSchemas.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPixCacheTls;

// Pix settings of a title: everything needed to emit or look up its charge.
struct TEmissaoQrCode {
    int Gerar = 0;
    QString ChavePIX;
    QString RecebedorNome;
    QString RecebedorCEP;
    QString RecebedorCidade;
    QString RecebedorUF;
    int Ambiente = 0;
    int TimeOut = 0;
    double CodigoBanco = 0;
    QString ClientID;
    QString ClientSecret;
    QString ArqChavePrivada;
    QString ArqCertificado; // a .pfx or .p12 file is a PFX bundle
    // Password of the PFX bundle or of an encrypted private key.
    QString SenhaCertificado;
    QString CompradorDocumento;
    QString CompradorNome;
    TDateTime Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    double ValorAbatimento = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    QString TXID;
    QString idLocation;
    QString Location;
    // Where the bank's API lives and which private CA vouches for it:
    // settings of the installation, defaulting to the bank's own hosts.
    TItauHosts Hosts;
    QString ArquivoCA;
    // The worker's TLS cache for the title's operations; null: none.
    std::shared_ptr<TPixCacheTls> CacheTls;
};

struct TConfiguracaoPix;
struct TCobranca;
// The records a title's Pix operations hand to the facade, built from its
// settings: the receiver and credentials, and the charge with due date.
TConfiguracaoPix ConfiguracaoPixDe(const TEmissaoQrCode& AEmissao);
TCobranca CobrancaComVencimentoDe(const TEmissaoQrCode& AEmissao);

// The QR code of a title's charge; the title keeps one for its whole life.
struct TQrCodePIX {
    QString idLocation;
    QString Location;
    QString QrCode;
    QString IdTX;
};

// A Pix payment as a charge query reports it.
struct TPagamentoPix {
    QString endToEndId;
    double Valor = 0;
    TDateTime DataHora = 0;
    TPixStatusCobranca Status = stcNENHUM;
    QByteArray Retorno; // JSON text of the whole charge
};

// The result of a charge query. It holds its own copy of the QR values, so
// it never shares or owns the title's holder.
struct TConsultaImediata {
    TQrCodePIX QrCodePIX;
    TPixCobCompleta CobCompleta;
    TPagamentoPix DadosPagamento;
    QString ConsultaJson; // the txid the location gave
    QString RetornoJson;  // JSON text of CobCompleta
};
