#pragma once

// The Pix operations a title asks for, on plain value records. No state is
// kept: every operation builds its own component and PSP client, configures
// them from the settings, makes its exchange and frees both before it
// returns, so calls from several threads share nothing.

#include "common/DayCount.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixSchemas.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TPixCD;
class TPixCacheTls;
class TPixCDLoc;
class TPSPItau;

// The receiver's Pix settings and the PSP credentials of one request.
struct TConfiguracaoPix {
    QString ChavePIX;
    QString RecebedorNome;
    QString RecebedorCEP;
    QString RecebedorCidade;
    QString RecebedorUF;
    int Ambiente = 0; // 0 test, 1 production, 2 pre-production
    int TimeOut = 0;  // milliseconds
    double CodigoBanco = 0;
    QString ClientID;
    QString ClientSecret;
    QString ArqChavePrivada;
    QString ArqCertificado; // a .pfx or .p12 file is a PFX bundle
    // Password of the PFX bundle or of an encrypted private key; empty: none.
    QString SenhaCertificado;
    // Where the bank's API lives and which private CA, if any, vouches for
    // it: settings of the installation, defaulting to the bank's own hosts.
    TItauHosts Hosts;
    QString ArquivoCA;
    // What the operation may reuse of earlier TLS handshakes: parsed
    // certificates and keys, resumable sessions (no connection and no token
    // is shared); null: nothing.
    std::shared_ptr<TPixCacheTls> CacheTls;
};

// The charge a title asks for, and what is known of its earlier one.
struct TCobranca {
    QString CompradorDocumento;
    QString CompradorNome;
    TDateTime Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0; // seconds
    bool AlterarValor = false;
    QString QR_TXID;
    QString QR_IDLOCATION;
    QString QR_LOCATION;
};

// A location and its QR code; all empty when nothing was found or created.
struct TDadosQrCode {
    QString idLocation;
    QString Location;
    QString QrCode;
    QString IdTX;
};

// The first payment of a charge and the charge's status and JSON text.
struct TDadosPagamento {
    QString endToEndId;
    double Valor = 0;
    TDateTime DataHora = 0; // wall clock as the PSP wrote it
    TPixStatusCobranca Status = stcNENHUM;
    QByteArray Retorno;
};

class TFQrCode {
public:
    // Reads the location QR_IDLOCATION (GET "/loc/{id}").
    static void ConsultarLocation(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                  TDadosQrCode& AQrCode);
    // Creates a location (POST "/loc").
    static void CriarLocation(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                              TDadosQrCode& AQrCode);
    // Reads the immediate charge QR_TXID (GET "/cob/{txid}"). True when there
    // is no txid to ask for (outputs untouched) or the PSP answered 200.
    static bool ConsultarCobrancaImediata(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                          TDadosPagamento& APagamento,
                                          TPixCobCompleta& ACobCompleta);
    // Keeps the charge QR_TXID when it is still active, otherwise creates a
    // new immediate charge under a new txid (PUT "/cob/{txid}").
    static void CriarCobrancaImediata(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                      TDadosQrCode& AQrCode);
    // Creates a due-date charge under a new txid (PUT "/cobv/{txid}").
    static void CriarCobranca(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                              TDadosQrCode& AQrCode);
    // Removes the due-date charge QR_TXID (PATCH "/cobv/{txid}"). True when
    // there is no txid or the PSP answered 200.
    static bool CancelarCobranca(TConfiguracaoPix AConfiguracao, TCobranca ACobranca);
    // The QR of the known charge QR_TXID at QR_LOCATION, built by the
    // configured component; an empty QrCode when it cannot be built.
    static void GerarQRCodeDinamico(TConfiguracaoPix AConfiguracao, TCobranca ACobranca,
                                    TPixCD& APixCD, TDadosQrCode& AQrCode);
    // The QR of the known location QR_LOCATION, built here without any
    // component or network.
    static void GerarQRCodeDinamicoLocIndependente(TConfiguracaoPix AConfiguracao,
                                                   TCobranca ACobranca, TDadosQrCode& AQrCode);

    // Receiver, environment and time-out on the component; when the bank is
    // 341 the client is attached and given the key and credentials. True
    // when a PSP was attached.
    static bool ConfigurarPIXCD(const TConfiguracaoPix& AConfiguracao, TPixCDLoc& APixCD,
                                TPixCDPSPItau& APSP);
    static bool ConfigurarPIXCDCobranca(const TConfiguracaoPix& AConfiguracao, TPixCD& APixCD,
                                        TPSPItau& APSP);

    // 32 upper-case hexadecimal digits of a fresh random GUID.
    static QString NovoTxId();
};
