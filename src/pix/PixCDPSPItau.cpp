/*
 * Specializes the certificate client for one bank's API. It builds environment URLs from
 * configurable hosts, adds a correlation id and a sandbox token header to requests, and
 * authenticates by posting client credentials as a form. It also requests and renews the client
 * certificate: GerarCertificadoCSR loads a private key into m_sslUtils and builds a CSR from the
 * linked PixCD receiver data, which SolicitarCertificado or RenovarCertificado posts as plain
 * text. Producao() means Ambiente() equal to 1; any other value picks the sandbox host.
 */
#include "pix/PixCDPSPItau.h"

#include "pix/PixCDLoc.h"

#include <QFile>
#include <QUuid>

namespace {

QString joinUrl(const QString& host, const char* path)
{
    QString base = host.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QString::fromLatin1(path);
}

} // namespace

// Logs and raises through DispararExcecao; used after each POST whose status is not 200, so a 201
// or 204 also counts as failure.
void TPixCDPSPItau::ErroHTTPNoPost(int resultCode, const QString& url) const
{
    DispararExcecao(EPixHttpException(QStringLiteral("Erro HTTP: %1, Metodo: %2, URL: %3")
                                          .arg(resultCode)
                                          .arg(QStringLiteral("POST"), url)),
                    "EPixHttpException");
}

TPixCDPSPItau::TPixCDPSPItau(QString name) : TPSPCertificate(std::move(name)) {}

TPixCDPSPItau::~TPixCDPSPItau() = default;

QString TPixCDPSPItau::ObterURLAmbiente(int ambiente)
{
    // Only ambiente 1 selects the production API; every other value, not just 0, falls to the
    // sandbox base.
    return ambiente == 1 ? joinUrl(m_hosts.apiProducao, "/pix_recebimentos/v2")
                         : joinUrl(m_hosts.sandbox, "/sandboxapi/pix_recebimentos_ext_v2/v2");
}

QString TPixCDPSPItau::URLToken() const
{
    return Producao() ? joinUrl(m_hosts.autorizacaoProducao, "/as/token.oauth2")
                      : joinUrl(m_hosts.sandbox, "/api/jwt");
}

QString TPixCDPSPItau::URLSolicitacaoCertificado() const
{
    return Producao() ? joinUrl(m_hosts.autorizacaoProducao, "/seguranca/v1/certificado/solicitacao")
                      : joinUrl(m_hosts.sandbox, "/sandboxapi/seguranca/v1/certificado/solicitacao");
}

QString TPixCDPSPItau::URLRenovacaoCertificado() const
{
    return Producao() ? joinUrl(m_hosts.autorizacaoProducao, "/seguranca/v1/certificado/renovacao")
                      : joinUrl(m_hosts.sandbox, "/sandboxapi/seguranca/v1/certificado/renovacao");
}

QStringList TPixCDPSPItau::HostsConfiaveis() const
{
    return {m_hosts.autorizacaoProducao, m_hosts.apiProducao, m_hosts.sandbox};
}

void TPixCDPSPItau::ConfigurarHeaders(const QString& method, const QString& url)
{
    TPSPCertificate::ConfigurarHeaders(method, url);
    // A configured id is reused for every request; when it is blank, each request gets a fresh
    // upper-case braced UUID.
    QString id = m_xCorrelationID.trimmed();
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    if (!id.isEmpty())
        Http().headers.append(QStringLiteral("x-correlationID: ") + id);
    // The sandbox token header goes only with Ambiente() 0 and a token in hand, not with other
    // non-production values.
    if (Ambiente() == 0 && !Token.isEmpty())
        Http().headers.append(QStringLiteral("x-sandbox-token: ") + Token);
}

void TPixCDPSPItau::ConfigurarQueryParameters(const QString& method, const QString& endPoint)
{
    TPSPCertificate::ConfigurarQueryParameters(method, endPoint);
    // status_code is added whenever SandboxStatusCode is set, whatever the environment.
    if (!SandboxStatusCode.isEmpty())
        URLQueryParams().SetValue(QStringLiteral("status_code"), SandboxStatusCode);
}

bool TPixCDPSPItau::IncluiMaterialCliente(const QString& url) const
{
    // Client certificate and key go only in production, and not to the certificate request URL,
    // which is called to obtain them; a production call to .../certificado/renovacao includes
    // them, one to .../certificado/solicitacao does not.
    return Producao() && !url.contains(QLatin1String("/solicitacao"));
}

bool TPixCDPSPItau::VerificarSeIncluiCertificado(const QString& method, const QString& url)
{
    return TPSPCertificate::VerificarSeIncluiCertificado(method, url) && IncluiMaterialCliente(url);
}

bool TPixCDPSPItau::VerificarSeIncluiChavePrivada(const QString& method, const QString& url)
{
    return TPSPCertificate::VerificarSeIncluiChavePrivada(method, url) && IncluiMaterialCliente(url);
}

void TPixCDPSPItau::Autenticar()
{
    // Clears leftovers of an earlier exchange so the token POST carries only this form body.
    LimparHTTP();
    const QString url = URLToken();
    const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
        {QStringLiteral("client_id"), QString::fromUtf8(ClientID())},
        {QStringLiteral("client_secret"), QString::fromUtf8(ClientSecret())},
    };
    QStringList form;
    for (const auto& [name, value] : pairs) {
        // Empty values are left out, so a blank client secret sends only grant_type and client_id.
        if (!value.isEmpty())
            form.append(encodeUrlElement(name) + QLatin1Char('=') + encodeUrlElement(value));
    }
    Http().body = form.join(QLatin1Char('&')).toLatin1();
    Http().contentType = QStringLiteral("application/x-www-form-urlencoded");

    int resultCode = 0;
    QByteArray resposta;
    TransmitirHttp(QStringLiteral("POST"), url, resultCode, resposta);
    if (resultCode != 200)
        ErroHTTPNoPost(resultCode, url);
    TPixTokenResposta answer;
    // A body that is not valid JSON is treated like one without access_token and ends in "Erro de
    // Autenticação".
    try {
        answer.setAsJSONUtf8(resposta);
    } catch (const EPixException&) {
        answer.Clear();
    }
    if (answer.access_token.trimmed().isEmpty())
        DispararExcecao(EPixHttpException(QStringLiteral("Erro de Autenticação")), "EPixHttpException");
    Token = answer.access_token;
    RefreshToken = answer.refresh_token;
    // expires_in is in seconds: 300 gives a validity five minutes after now. Autenticado is set
    // only after every earlier step passed.
    ValidadeToken = DayCount::fromDateTime(QDateTime::currentDateTime().addMSecs(answer.expires_in * 1000));
    Autenticado = true;
}

QString TPixCDPSPItau::ObterChavePrivada()
{
    const QByteArray senha = SenhaPFX();
    bool loaded = false;
    // Key sources in order: an existing key file, then key material, then the
    // QuandoNecessitarCredenciais callback; SenhaPFX is the password in each case.
    if (!ArquivoChavePrivada().isEmpty() && QFile::exists(ArquivoChavePrivada()))
        loaded = m_sslUtils.LoadPrivateKeyFromFile(ArquivoChavePrivada(), senha);
    else if (!ChavePrivada().isEmpty())
        loaded = m_sslUtils.LoadPrivateKey(ChavePrivada(), senha);
    else if (QuandoNecessitarCredenciais) {
        QString texto;
        QuandoNecessitarCredenciais(ctcChavePrivada, texto);
        if (!texto.trimmed().isEmpty())
            loaded = m_sslUtils.LoadPrivateKey(texto.toUtf8(), senha);
    }
    if (!loaded)
        m_sslUtils.Clear();
    // Whether or not a key was loaded, the PEM is then asked of m_sslUtils; an EPixException it
    // raises is logged and raised again.
    try {
        return QString::fromLatin1(m_sslUtils.PrivateKeyAsPEM());
    } catch (const EPixException& e) {
        DispararExcecao(e, "EPixException");
    }
}

QString TPixCDPSPItau::GerarCertificadoCSR()
{
    VerificarPixCDAtribuido();
    // Called for its effect: it leaves the private key in m_sslUtils, which CreateCSR below works
    // on; the returned PEM is dropped.
    ObterChavePrivada();
    // VerificarPixCDAtribuido above raises when no component is linked, before PixCD() is
    // dereferenced here.
    TPixCDLoc& pixCD = *PixCD();
    const QString clientId = QString::fromUtf8(ClientID());
    const std::pair<const char*, QString> required[] = {
        {"ClientID", clientId},
        {"PixCD.Recebedor.Nome", pixCD.Recebedor().Nome()},
        {"PixCD.Recebedor.Cidade", pixCD.Recebedor().Cidade()},
        {"PixCD.Recebedor.UF", pixCD.Recebedor().UF()},
        {"PixCD.DadosAutomacao.NomeAplicacao", pixCD.DadosAutomacao().NomeAplicacao},
    };
    // Checked in the listed order; the first blank value raises, e.g. an empty client id gives
    // "Propriedade ClientID não atribuida".
    for (const auto& [name, value] : required) {
        if (value.trimmed().isEmpty())
            DispararExcecao(EPSPException(QStringLiteral("Propriedade %1 não atribuida")
                                              .arg(QString::fromLatin1(name))),
                            "EPSPException");
    }
    const TPixCSRSubject subject{clientId,
                                 pixCD.Recebedor().Nome(),
                                 pixCD.DadosAutomacao().NomeAplicacao,
                                 pixCD.Recebedor().Cidade(),
                                 pixCD.Recebedor().UF(),
                                 QStringLiteral("BR")};
    return QString::fromLatin1(m_sslUtils.CreateCSR(subject));
}

QString TPixCDPSPItau::SolicitarCertificado(const QString& tokenTemporario)
{
    VerificarPixCDAtribuido();
    // Outside production the stored Token may serve as bearer, so authentication is checked first.
    if (!Producao())
        VerificarAutenticacao();
    const QString url = URLSolicitacaoCertificado();
    // URL and CSR are built before LimparHTTP, so whatever authentication left in Http() is
    // cleared before this body is set.
    const QString csr = GerarCertificadoCSR();
    LimparHTTP();
    // A non-blank temporary token takes precedence over Token; with both empty no Authorization
    // header is sent.
    const QString bearer = tokenTemporario.trimmed().isEmpty() ? Token : tokenTemporario;
    if (!bearer.isEmpty())
        Http().headers.prepend(QStringLiteral("Authorization:Bearer ") + bearer);
    Http().body = csr.toLatin1();
    Http().contentType = QStringLiteral("text/plain");
    int resultCode = 0;
    QByteArray resposta;
    TransmitirHttp(QStringLiteral("POST"), url, resultCode, resposta);
    if (resultCode != 200)
        ErroHTTPNoPost(resultCode, url);
    return QString::fromLatin1(resposta);
}

QString TPixCDPSPItau::RenovarCertificado()
{
    VerificarPixCDAtribuido();
    if (!Producao())
        VerificarAutenticacao();
    const QString url = URLRenovacaoCertificado();
    const QString csr = GerarCertificadoCSR();
    LimparHTTP();
    // Unlike the request, renewal takes the regular header and authentication setup, and its URL
    // lacks "/solicitacao", so in production IncluiMaterialCliente does not hold back the client
    // certificate.
    PrepararHTTP();
    ConfigurarAutenticacao(QStringLiteral("POST"), QStringLiteral("/renovacao"));
    Http().body = csr.toLatin1();
    Http().contentType = QStringLiteral("text/plain");
    int resultCode = 0;
    QByteArray resposta;
    TransmitirHttp(QStringLiteral("POST"), url, resultCode, resposta);
    if (resultCode != 200)
        ErroHTTPNoPost(resultCode, url);
    return QString::fromLatin1(resposta);
}
