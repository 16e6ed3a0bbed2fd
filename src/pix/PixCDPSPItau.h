/*
 * Declares the bank-specific client: its hosts, a correlation id, a sandbox status code and a
 * callback that supplies private key text when no file or material holds one, plus the certificate
 * request and renewal calls built on TPSPCertificate.
 */
#pragma once

#include "pix/PixCDPSP.h"
#include "pix/PixSSLUtils.h"

// Addresses of the bank's API (scheme and host, optionally a port).
struct TItauHosts {
    // Each host may end in slashes; they are stripped before paths are appended.
    QString autorizacaoProducao = QStringLiteral("https://sts.itau.com.br");
    QString apiProducao = QStringLiteral("https://secure.api.itau");
    QString sandbox = QStringLiteral("https://devportal.itau.com.br");
};

enum TPixTipoCredencial { ctcChavePrivada };

// The PSP client of bank 341.
class TPixCDPSPItau : public TPSPCertificate {
public:
    using QuandoNecessitarCredenciaisFn = std::function<void(TPixTipoCredencial tipo, QString& texto)>;

    explicit TPixCDPSPItau(QString name = {});
    ~TPixCDPSPItau() override;

    QString ClassName() const override { return QStringLiteral("TPixCDPSPItau"); }

    // When non-empty, sent as the status_code query parameter of endpoint calls.
    QString SandboxStatusCode;
    // Asked for the private key text only when neither key file nor key material is set; blank
    // text means no key.
    QuandoNecessitarCredenciaisFn QuandoNecessitarCredenciais;

    const QString& xCorrelationID() const { return m_xCorrelationID; }
    // Blank: each request gets its own new UUID.
    void SetxCorrelationID(const QString& id) { m_xCorrelationID = id; }

    const TItauHosts& Hosts() const { return m_hosts; }
    void SetHosts(const TItauHosts& hosts) { m_hosts = hosts; }

    TPixSSLUtils& SSLUtils() { return m_sslUtils; }

    QString ObterURLAmbiente(int ambiente) override;
    void ConfigurarHeaders(const QString& method, const QString& url) override;
    void ConfigurarQueryParameters(const QString& method, const QString& endPoint) override;
    void Autenticar() override;
    bool VerificarSeIncluiCertificado(const QString& method, const QString& url) override;
    bool VerificarSeIncluiChavePrivada(const QString& method, const QString& url) override;
    QStringList HostsConfiaveis() const override;

    QString URLToken() const;
    QString URLSolicitacaoCertificado() const;
    QString URLRenovacaoCertificado() const;

    QString SolicitarCertificado(const QString& tokenTemporario);
    QString RenovarCertificado();
    QString GerarCertificadoCSR();

protected:
    QString ObterChavePrivada();

private:
    bool Producao() const { return Ambiente() == 1; }
    bool IncluiMaterialCliente(const QString& url) const;
    // Raises "Erro HTTP: %d, Metodo: POST, URL: %s".
    [[noreturn]] void ErroHTTPNoPost(int resultCode, const QString& url) const;

    QString m_xCorrelationID;
    TItauHosts m_hosts;
    // Holds the private key loaded by ObterChavePrivada and builds the CSR from it.
    TPixSSLUtils m_sslUtils;
};
