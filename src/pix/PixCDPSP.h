#pragma once

#include "common/DayCount.h"
#include "common/Errors.h"
#include "pix/PixChave.h"
#include "pix/PixHttpClient.h"
#include "pix/PixSchemas.h"
#include "pix/PixSecrets.h"
#include "pix/PixUrl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class TPixCDLoc;
class TPixCDPSP;
class TPixEndPointLoc;

enum TPixAPIVersion {
    verNenhuma, verPropria, ver200, ver210, ver211, ver212, ver220, ver221, ver222, ver230,
    ver250, ver260, ver261, ver262
};

enum TPSPScope {
    scCobWrite, scCobRead, scCobVWrite, scCobVRead, scLoteCobVWrite, scLoteCobVRead,
    scPixWrite, scPixRead, scWebhookWrite, scWebhookRead, scPayloadLocationWrite,
    scPayloadLocationRead
};
using TPSPScopes = std::set<TPSPScope>;

// Base of every endpoint: one API path, the client that carries its calls
// and the problem record of its last error answer.
class TPixEndPoint {
public:
    virtual ~TPixEndPoint();
    TPixEndPoint(const TPixEndPoint&) = delete;
    TPixEndPoint& operator=(const TPixEndPoint&) = delete;

    TPixCDPSP* PSP() const { return m_psp; }
    HttpClient& HTTP() const;
    TPixProblema& Problema() { return m_problema; }
    const QString& EndPoint() const { return m_endPoint; }

    virtual void Clear();

protected:
    // Raises "Componente PSP não atribuido" without a client.
    TPixEndPoint(TPixCDPSP* psp, QString endPoint);

private:
    TPixCDPSP* m_psp;
    QString m_endPoint;
    TPixProblema m_problema;
};

// The PSP client core: URLs, authentication state, one HTTP exchange with
// redirects and unpacking, error answers, and the log of every step.
class TPixCDPSP {
public:
    // Hooks; each may change what it is handed.
    using QuandoTransmitirHttpFn =
        std::function<void(QString& url, QString& method, QStringList& headers, QByteArray& body)>;
    using QuandoReceberRespostaHttpFn = std::function<void(const QString& url, const QString& method,
        const QStringList& respHeaders, int& resultCode, QByteArray& respostaHttp)>;
    using QuandoAcessarEndPointFn =
        std::function<void(const QString& endPoint, QString& url, QString& method)>;
    using QuandoReceberRespostaEndPointFn = std::function<void(const QString& endPoint,
        const QString& url, const QString& method, int& resultCode, QByteArray& respostaHttp)>;
    using OnAntesAutenticarFn = std::function<void(QString& token, TDateTime& validadeToken)>;
    using OnDepoisAutenticarFn = std::function<void(const QString& token, TDateTime validadeToken)>;

    explicit TPixCDPSP(QString name = {});
    virtual ~TPixCDPSP();
    TPixCDPSP(const TPixCDPSP&) = delete;
    TPixCDPSP& operator=(const TPixCDPSP&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TPixCDPSP"); }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    TPixAPIVersion APIVersion = ver262;
    TPSPScopes Scopes{scCobWrite, scCobRead, scPixWrite, scPixRead};
    bool IsBacen = true;

    const QString& ChavePIX() const { return m_chavePIX; }
    // Raises "Chave Inválida: %s" for a key of no known type.
    void SetChavePIX(const QString& chave);
    TPixTipoChave TipoChave() const { return m_tipoChave; }

    QStringList& URLPathParams() { return m_pathParams; }
    TQueryParams& URLQueryParams() { return m_queryParams; }

    QByteArray ClientID() const { return m_clientID.value(); }
    void SetClientID(const QByteArray& value);
    QByteArray ClientSecret() const { return m_clientSecret.value(); }
    void SetClientSecret(const QByteArray& value);

    // Extra trust for a private CA (a PEM bundle); the server's certificate
    // is verified always.
    const QString& ArquivoCA() const { return m_arquivoCA; }
    void SetArquivoCA(const QString& path) { m_arquivoCA = path.trimmed(); }
    // The TLS cache of the worker this client serves (TPixCacheTls); null:
    // every connection reads its files and makes a full handshake.
    void SetCacheTls(std::shared_ptr<TPixCacheTls> cache) { m_cacheTls = std::move(cache); }

    TPixEndPointLoc& epLoc() { return *m_epLoc; }
    TPixCDLoc* PixCD() const { return m_pixCD; }
    // Called by the component when it links or unlinks this client.
    void SetPixCD(TPixCDLoc* pixCD) { m_pixCD = pixCD; }
    HttpClient& Http() { return m_http; }

    bool Autenticado = false;
    QString Token;
    QString RefreshToken;
    TDateTime ValidadeToken = 0;

    QuandoTransmitirHttpFn QuandoTransmitirHttp;
    QuandoReceberRespostaHttpFn QuandoReceberRespostaHttp;
    QuandoAcessarEndPointFn QuandoAcessarEndPoint;
    QuandoReceberRespostaEndPointFn QuandoReceberRespostaEndPoint;
    OnAntesAutenticarFn OnAntesAutenticar;
    OnDepoisAutenticarFn OnDepoisAutenticar;

    // Values the log sink must never write in clear.
    virtual QStringList SegredosDoLog() const;

    virtual QString ObterURLAmbiente(int ambiente);
    virtual void ConfigurarHTTP();
    virtual void ConfigurarProxy();
    virtual void ConfigurarTimeOut();
    virtual void ConfigurarHeaders(const QString& method, const QString& url);
    virtual void ConfigurarAutenticacao(const QString& method, const QString& endPoint);
    virtual void ConfigurarPathParameters(const QString& method, const QString& endPoint);
    virtual void ConfigurarQueryParameters(const QString& method, const QString& endPoint);
    virtual void ConfigurarBody(const QString& method, const QString& endPoint, QByteArray& body);
    virtual void LimparHTTP();
    virtual void PrepararHTTP();
    virtual bool AcessarEndPoint(const QString& method, const QString& endPoint, int& resultCode,
                                 QByteArray& respostaHttp);
    virtual QString CalcularURLEndPoint(const QString& method, const QString& endPoint);
    virtual QString CalcularEndPointPath(const QString& method, const QString& endPoint);
    virtual QString ScopeToString(TPSPScope scope) const;
    virtual bool TransmitirHttp(const QString& method, const QString& url, int& resultCode,
                                QByteArray& respostaHttp);
    virtual void TratarRetornoComErro(int resultCode, const QByteArray& respostaHttp,
                                      TPixProblema& problema);
    virtual void AtribuirErroHTTPProblema(TPixProblema& problema);
    virtual void Clear();
    virtual void Autenticar();
    virtual void VerificarValidadeToken();
    virtual void RenovarToken();
    virtual void VerificarAutenticacao();

    // Hosts (scheme, host and port, e.g. "https://host:443") to which a
    // redirect may also lead besides the host of the request itself.
    virtual QStringList HostsConfiaveis() const { return {}; }

protected:
    int Ambiente() const;
    void RegistrarLog(const QString& linha, int nivel = 1) const;
    bool NivelLogAtivo(int nivel) const;
    void VerificarPixCDAtribuido() const;

    // Logs the exception's class name and message at level 1, then raises it.
    template <class E>
    [[noreturn]] void DispararExcecao(const E& error, const char* className) const
    {
        RegistrarLog(QString::fromLatin1(className) + QStringLiteral(": ") + error.message(), 1);
        throw error;
    }

private:
    bool EnviarUmaVez(QString& method, QString& url);
    bool RedirecionamentoPermitido(const QString& from, const QString& to) const;

    QString m_name;
    QString m_chavePIX;
    TPixTipoChave m_tipoChave = tchNenhuma;
    QStringList m_pathParams;
    TQueryParams m_queryParams;
    ScrambledSecret m_clientID;
    ScrambledSecret m_clientSecret;
    QString m_arquivoCA;
    std::shared_ptr<TPixCacheTls> m_cacheTls;
    TPixCDLoc* m_pixCD = nullptr;
    HttpClient m_http;
    std::unique_ptr<TPixEndPointLoc> m_epLoc;
};

// A PSP client that authenticates with a TLS client certificate: a
// certificate and private key (files or material) or a PFX bundle. A path
// and its material exclude each other: setting one, even to empty, empties
// the other, so nothing set earlier is sent in its place.
class TPSPCertificate : public TPixCDPSP {
public:
    using TPixCDPSP::TPixCDPSP;

    QString ClassName() const override { return QStringLiteral("TPSPCertificate"); }

    const QString& ArquivoCertificado() const { return m_arquivoCertificado; }
    void SetArquivoCertificado(const QString& path);
    const QString& ArquivoChavePrivada() const { return m_arquivoChavePrivada; }
    void SetArquivoChavePrivada(const QString& path);
    const QString& ArquivoPFX() const { return m_arquivoPFX; }
    void SetArquivoPFX(const QString& path);
    const QByteArray& Certificado() const { return m_certificado; }
    void SetCertificado(const QByteArray& material);
    const QByteArray& ChavePrivada() const { return m_chavePrivada; }
    void SetChavePrivada(const QByteArray& material);
    const QByteArray& PFX() const { return m_pfx; }
    void SetPFX(const QByteArray& material);
    QByteArray SenhaPFX() const { return m_senhaPFX.value(); }
    void SetSenhaPFX(const QByteArray& senha) { m_senhaPFX.set(senha); }

    QStringList SegredosDoLog() const override;
    void ConfigurarHeaders(const QString& method, const QString& url) override;

    virtual bool VerificarSeIncluiPFX(const QString& method, const QString& url);
    virtual bool VerificarSeIncluiCertificado(const QString& method, const QString& url);
    virtual bool VerificarSeIncluiChavePrivada(const QString& method, const QString& url);

private:
    QString m_arquivoCertificado;
    QString m_arquivoChavePrivada;
    QString m_arquivoPFX;
    QByteArray m_certificado;
    QByteArray m_chavePrivada;
    QByteArray m_pfx;
    ScrambledSecret m_senhaPFX;
};

// PEM text of a certificate or key converted to DER bytes; anything that is
// not PEM is returned unchanged.
QByteArray PemParaDer(const QByteArray& material);

// Every client owns a location endpoint (epLoc); whoever reaches it needs its
// whole type.
#include "pix/PixEndPointLoc.h"
