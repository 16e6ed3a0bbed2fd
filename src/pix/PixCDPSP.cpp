/*
 * Holds the request pipeline of a PSP client, the endpoint base that uses it, and a client variant
 * that supplies TLS client certificates. A request runs as follows: PrepararHTTP checks the
 * component, authenticates and clears the shared HttpClient; AcessarEndPoint adds the token,
 * builds the URL and lets hooks rewrite it; TransmitirHttp sends, follows allowed redirects,
 * unpacks and lets a hook rewrite the answer; on an error, TratarRetornoComErro fills the
 * endpoint's problem record. All endpoints share the one HttpClient, the path and query
 * parameters, and the token state. PrepararHTTP must run before AcessarEndPoint, because it clears
 * the headers that AcessarEndPoint then fills.
 */
#include "pix/PixCDPSP.h"

#include "common/Cnpj.h"
#include "pix/PixCDLoc.h"
#include "pix/PixEndPointLoc.h"
#include "pix/PixUnpack.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace {

// At most 11 redirects are followed after the first request.
constexpr int MaxRedirects = 11;

bool isRedirectStatus(int status)
{
    // A 308 is not treated as a redirect, so it reaches the caller unchanged.
    return status == 301 || status == 302 || status == 303 || status == 307;
}

// Returns the text after the first header whose name matches, ignoring case. A leading space is
// kept, and a missing header gives an empty string. The name must be followed directly by ':'.
QString headerValue(const QStringList& headers, const QString& name)
{
    const QString prefix = name + QLatin1Char(':');
    for (const QString& line : headers) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

bool isAbsoluteLocation(const QString& value)
{
    static const QRegularExpression scheme(QStringLiteral("^(https?|ftp)://"),
                                           QRegularExpression::CaseInsensitiveOption);
    return value.startsWith(QLatin1String("//")) || scheme.match(value).hasMatch()
           || value.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

QString originOf(const QUrl& url)
{
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(url.port(443));
}

QString dayCountText(TDateTime value)
{
    return DayCount::toDateTime(value).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

// ---------------------------------------------------------------- endpoint

TPixEndPoint::TPixEndPoint(TPixCDPSP* psp, QString endPoint)
    : m_psp(psp), m_endPoint(std::move(endPoint))
{
    // An endpoint cannot exist without its client.
    if (!m_psp)
        throw EPixException(QStringLiteral("Componente PSP não atribuido"));
}

TPixEndPoint::~TPixEndPoint() = default;

// Every endpoint shares the client's single HttpClient, so requests of different endpoints must
// not overlap.
HttpClient& TPixEndPoint::HTTP() const
{
    return m_psp->Http();
}

void TPixEndPoint::Clear()
{
    m_problema.Clear();
}

// ---------------------------------------------------------------- client core

TPixCDPSP::TPixCDPSP(QString name)
    : m_name(std::move(name)), m_epLoc(std::make_unique<TPixEndPointLoc>(this))
{
}

// Pairs with TPixCDLoc::PSPDestruido, so the component drops its pointer before this object is
// gone.
TPixCDPSP::~TPixCDPSP()
{
    if (m_pixCD)
        m_pixCD->PSPDestruido(this);
}

// The early return compares the raw input. The type check and the stored value use the trimmed
// key, while the error message shows the raw input.
void TPixCDPSP::SetChavePIX(const QString& chave)
{
    if (chave == m_chavePIX)
        return;
    const QString key = chave.trimmed();
    const TPixTipoChave tipo = DetectarTipoChave(key);
    if (tipo == tchNenhuma)
        DispararExcecao(EPixException(QStringLiteral("Chave Inválida: %1").arg(chave)),
                        "EPixException");
    // A CNPJ key is kept as the directory holds it: letters upper-cased.
    m_chavePIX = tipo == tchCNPJ ? Cnpj::Normalizar(key) : key;
    m_tipoChave = tipo;
}

// When set reports a change, authentication is dropped, so the next PrepararHTTP authenticates
// again.
void TPixCDPSP::SetClientID(const QByteArray& value)
{
    if (m_clientID.set(value))
        Autenticado = false;
}

void TPixCDPSP::SetClientSecret(const QByteArray& value)
{
    if (m_clientSecret.set(value))
        Autenticado = false;
}

QStringList TPixCDPSP::SegredosDoLog() const
{
    QStringList secrets;
    if (!Token.isEmpty())
        secrets << Token;
    if (!RefreshToken.isEmpty())
        secrets << RefreshToken;
    const QString secret = QString::fromUtf8(ClientSecret());
    // The secret is listed both raw and URL-encoded, so it is masked in either form.
    if (!secret.isEmpty())
        secrets << secret << encodeUrlElement(secret);
    return secrets;
}

int TPixCDPSP::Ambiente() const
{
    // Returns 0, the first environment (test), when no component is linked.
    return m_pixCD ? static_cast<int>(m_pixCD->Ambiente) : 0;
}

bool TPixCDPSP::NivelLogAtivo(int nivel) const
{
    // A callback receives lines of every level, so its presence alone makes any level active. This
    // gate skips building costly log text.
    return m_pixCD && (m_pixCD->NivelLog >= nivel || m_pixCD->QuandoGravarLog);
}

void TPixCDPSP::RegistrarLog(const QString& linha, int nivel) const
{
    if (m_pixCD)
        m_pixCD->RegistrarLog(linha, nivel);
}

void TPixCDPSP::VerificarPixCDAtribuido() const
{
    if (!m_pixCD)
        DispararExcecao(EPixException(QStringLiteral("Componente PSP não atribuido")),
                        "EPixException");
}

// The base class has no URL. A subclass must override this, or every request throws.
QString TPixCDPSP::ObterURLAmbiente(int)
{
    DispararExcecao(EPixHttpException(QStringLiteral("Método %1 não implementado na Classe %2")
                                          .arg(QStringLiteral("ObterURLAmbiente"), ClassName())),
                    "EPixHttpException");
}

// Proxy and time-out are read from the component on each attempt, including each redirect.
void TPixCDPSP::ConfigurarHTTP()
{
    RegistrarLog(QStringLiteral("ConfigurarHTTP"), 3);
    ConfigurarProxy();
    ConfigurarTimeOut();
}

void TPixCDPSP::ConfigurarProxy()
{
    RegistrarLog(QStringLiteral("ConfigurarProxy"), 4);
    // m_pixCD is used unchecked here. TransmitirHttp has already called VerificarPixCDAtribuido.
    const THttpProxy& proxy = m_pixCD->Proxy();
    m_http.proxy = HttpProxySettings{proxy.Host, proxy.Port, proxy.User, proxy.Pass};
}

void TPixCDPSP::ConfigurarTimeOut()
{
    RegistrarLog(QStringLiteral("ConfigurarTimeOut"), 4);
    // A zero time-out leaves the HttpClient's current value in place.
    if (m_pixCD->TimeOut != 0)
        m_http.timeoutMs = m_pixCD->TimeOut;
}

void TPixCDPSP::ConfigurarHeaders(const QString& method, const QString& url)
{
    RegistrarLog(QStringLiteral("ConfigurarHeaders( ") + method + QStringLiteral(", ") + url
                     + QStringLiteral(" )"),
                 3);
    // This header is appended on each attempt. TransmitirHttp restores headers saved before the
    // first attempt, so each attempt carries it once.
    m_http.headers.append(QStringLiteral("Accept-Encoding: ")
                          + QStringList{QStringLiteral("gzip"), QStringLiteral("compress"),
                                        QStringLiteral("deflate")}
                                .join(QStringLiteral(", ")));
}

void TPixCDPSP::ConfigurarAutenticacao(const QString& method, const QString& endPoint)
{
    RegistrarLog(QStringLiteral("ConfigurarAutenticacao( ") + method + QStringLiteral(", ")
                     + endPoint + QStringLiteral(" )"),
                 3);
    // The header is prepended so that it comes first. No header is added when there is no token.
    if (!Token.isEmpty())
        m_http.headers.prepend(QStringLiteral("Authorization:Bearer ") + Token);
}

// These three hooks do nothing here. Subclasses fill m_pathParams, m_queryParams or the body.
void TPixCDPSP::ConfigurarPathParameters(const QString&, const QString&) {}

void TPixCDPSP::ConfigurarQueryParameters(const QString&, const QString&) {}

void TPixCDPSP::ConfigurarBody(const QString&, const QString&, QByteArray&) {}

// Clears the previous exchange, both parameter sets and the basic-auth credentials.
void TPixCDPSP::LimparHTTP()
{
    RegistrarLog(QStringLiteral("LimparHTTP"), 3);
    m_http.clear();
    m_pathParams.clear();
    m_queryParams.Clear();
    m_http.userName.clear();
    m_http.password.clear();
}

void TPixCDPSP::PrepararHTTP()
{
    RegistrarLog(QStringLiteral("PrepararHTTP"), 3);
    VerificarPixCDAtribuido();
    VerificarAutenticacao();
    // The clear comes after authentication. Token is a member of the client, not of m_http, so it
    // survives.
    LimparHTTP();
}

bool TPixCDPSP::AcessarEndPoint(const QString& method, const QString& endPoint, int& resultCode,
                                QByteArray& respostaHttp)
{
    RegistrarLog(QStringLiteral("AcessarEndPoint( ") + method + QStringLiteral(", ") + endPoint
                     + QStringLiteral(" )"),
                 2);
    // The header is added here, after PrepararHTTP's clear, which would otherwise remove it.
    ConfigurarAutenticacao(method, endPoint);
    QString url = CalcularURLEndPoint(method, endPoint);
    QString verb = method;
    // The hook receives the endpoint name and may change the URL and the verb before anything is
    // sent.
    if (QuandoAcessarEndPoint) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoAcessarEndPoint( ") + endPoint
                         + QStringLiteral(", ") + url + QStringLiteral(", ") + verb
                         + QStringLiteral(" )"),
                     3);
        const QString oldUrl = url;
        const QString oldMethod = verb;
        QuandoAcessarEndPoint(endPoint, url, verb);
        if (url != oldUrl)
            RegistrarLog(QStringLiteral("  URL modificada: ") + oldUrl + QStringLiteral(" -> ") + url, 3);
        if (verb != oldMethod)
            RegistrarLog(QStringLiteral("  Method modificado: ") + oldMethod + QStringLiteral(" -> ")
                             + verb,
                         3);
    }
    const bool ok = TransmitirHttp(verb, url, resultCode, respostaHttp);
    if (QuandoReceberRespostaEndPoint) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoReceberRespostaEndPoint( ") + endPoint
                         + QStringLiteral(", ") + verb + QStringLiteral(" )"),
                     3);
        const int oldCode = resultCode;
        const QByteArray oldBody = respostaHttp;
        QuandoReceberRespostaEndPoint(endPoint, url, verb, resultCode, respostaHttp);
        if (resultCode != oldCode)
            RegistrarLog(QStringLiteral("  ResultCode modificado: ") + QString::number(oldCode)
                             + QStringLiteral(" -> ") + QString::number(resultCode),
                         3);
        if (respostaHttp != oldBody) {
            // The original body is logged only at level 4. At lower levels only a marker is
            // logged.
            if (m_pixCD && m_pixCD->NivelLog >= 4)
                RegistrarLog(QStringLiteral("  RespostaHttp Original:\r\n") + QString::fromUtf8(oldBody), 4);
            else
                RegistrarLog(QStringLiteral("  RespostaHTTP Modificada:"), 3);
        }
    }
    // These lines come after the hook, so they show the final code and body.
    RegistrarLog(QStringLiteral("  ResultCode:") + QString::number(resultCode), 2);
    RegistrarLog(QStringLiteral("  RespostaHttp: ") + QString::fromUtf8(respostaHttp), 3);
    return ok;
}

QString TPixCDPSP::CalcularURLEndPoint(const QString& method, const QString& endPoint)
{
    const QString path = CalcularEndPointPath(method, endPoint);
    // For example, a base ending in "v2/" loses its slash, "/cob" is added, a path parameter "T1"
    // gives "v2/cob/T1", and a non-empty query follows after '?'.
    QString url = ObterURLAmbiente(Ambiente()).trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += path;
    // These hooks run after the base URL is built. They fill the parameter lists read below.
    ConfigurarPathParameters(method, endPoint);
    ConfigurarQueryParameters(method, endPoint);
    for (const QString& param : std::as_const(m_pathParams)) {
        if (!url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        // Each parameter is URL-encoded and loses trailing slashes, so the next separator is not
        // doubled.
        QString segment = encodeUrlElement(param);
        while (segment.endsWith(QLatin1Char('/')))
            segment.chop(1);
        url += segment;
    }
    const QString query = m_queryParams.AsURL();
    if (!query.isEmpty())
        url += QLatin1Char('?') + query;
    RegistrarLog(QStringLiteral("CalcularURLEndPoint( ") + method + QStringLiteral(", ") + endPoint
                     + QStringLiteral(" )"),
                 4);
    RegistrarLog(QStringLiteral("  ") + url, 4);
    return url;
}

QString TPixCDPSP::CalcularEndPointPath(const QString&, const QString& endPoint)
{
    return endPoint.trimmed();
}

QString TPixCDPSP::ScopeToString(TPSPScope scope) const
{
    // Indexed by the enum value, so this order must match TPSPScope. A scope outside these 12
    // names is out of range.
    static const char* const Names[] = {
        "cob.write",     "cob.read",     "cobv.write",           "cobv.read",
        "lotecobv.write", "lotecobv.read", "pix.write",           "pix.read",
        "webhook.write", "webhook.read", "payloadlocation.write", "payloadlocation.read"};
    return QString::fromLatin1(Names[scope]);
}

bool TPixCDPSP::RedirecionamentoPermitido(const QString& from, const QString& to) const
{
    const QUrl target(to);
    if (!target.isValid() || target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || target.host().isEmpty())
        return false;
    const QString origin = originOf(target);
    if (origin == originOf(QUrl(from)))
        return true;
    // Trusted hosts are compared by origin, so a trusted host listed without a port matches port
    // 443.
    for (const QString& host : HostsConfiaveis()) {
        if (originOf(QUrl(host)) == origin)
            return true;
    }
    return false;
}

// Makes one attempt. The URL and method are passed by reference, so a hook's rewrite also becomes
// the base for resolving redirects.
bool TPixCDPSP::EnviarUmaVez(QString& method, QString& url)
{
    ConfigurarHTTP();
    ConfigurarHeaders(method, url);
    if (QuandoTransmitirHttp) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoTransmitirHttp( ") + url + QStringLiteral(", ")
                         + method + QStringLiteral(" )"),
                     3);
        const QString oldUrl = url;
        const QString oldMethod = method;
        const QByteArray oldBody = m_http.body;
        QuandoTransmitirHttp(url, method, m_http.headers, m_http.body);
        if (url != oldUrl)
            RegistrarLog(QStringLiteral("  URL modificada: ") + oldUrl + QStringLiteral(" -> ") + url, 3);
        if (method != oldMethod)
            RegistrarLog(QStringLiteral("  Method modificado: ") + oldMethod + QStringLiteral(" -> ")
                             + method,
                         3);
        if (m_http.body != oldBody) {
            if (m_pixCD && m_pixCD->NivelLog >= 4)
                RegistrarLog(QStringLiteral("  Body Original:\r\n") + QString::fromUtf8(oldBody), 4);
            else
                RegistrarLog(QStringLiteral("  Body Modificado:"), 3);
        }
    }
    // Header and body dumps are built only when someone reads level 3.
    if (NivelLogAtivo(3)) {
        RegistrarLog(QStringLiteral("  Req.Headers:\r\n") + m_http.headers.join(QStringLiteral("\r\n")), 3);
        RegistrarLog(QStringLiteral("  Req.Body:\r\n") + QString::fromUtf8(m_http.body), 3);
    }
    if (NivelLogAtivo(4)) {
        const HttpTlsMaterial& tls = m_http.tls;
        QString lines;
        const auto add = [&lines](const char* name, const QString& value) {
            if (!value.isEmpty())
                lines += QString::fromLatin1(name) + value + QStringLiteral("\r\n");
        };
        // The raw PFX and key bytes are shown as Latin-1, and the certificate as Base64. Empty
        // values are skipped.
        add("Http.Sock.SSL.PFX: ", QString::fromLatin1(tls.pfx));
        add("Http.Sock.SSL.PrivateKey: ", QString::fromLatin1(tls.privateKey));
        add("Http.Sock.SSL.Certificate: ", QString::fromLatin1(tls.certificate.toBase64()));
        add("Http.Sock.SSL.PrivateKeyFile: ", tls.privateKeyFile);
        // When there is no certificate file, the PFX file path is shown instead.
        add("Http.Sock.SSL.CertificateFile: ", tls.certificateFile.isEmpty() ? tls.pfxFile
                                                                             : tls.certificateFile);
        if (!lines.isEmpty())
            RegistrarLog(QStringLiteral("\r\n") + lines, 4);
    }
    // The CA bundle and the TLS cache come from the client's own settings and are set right before
    // sending, after the hook has run.
    m_http.caBundle = m_arquivoCA;
    m_http.cacheTls = m_cacheTls;
    const bool ok = m_http.perform(method, url);
    RegistrarLog(QStringLiteral("  ResultCode: ") + QString::number(m_http.statusCode)
                     + QStringLiteral(" - ") + m_http.reasonPhrase,
                 2);
    if (!ok)
        RegistrarLog(QStringLiteral("  Erro de transporte: ") + m_http.transportError, 2);
    RegistrarLog(QStringLiteral("  Sock.LastError: ") + QString::number(m_http.socketError), 4);
    RegistrarLog(QStringLiteral("  Resp.Headers:\r\n") + m_http.responseHeaders.join(QStringLiteral("\r\n")), 4);
    return ok;
}

bool TPixCDPSP::TransmitirHttp(const QString& method, const QString& url, int& resultCode,
                               QByteArray& respostaHttp)
{
    VerificarPixCDAtribuido();
    RegistrarLog(QStringLiteral("TransmitirHttp( ") + method + QStringLiteral(", ") + url
                     + QStringLiteral(" )"),
                 2);
    // This snapshot is taken before the first attempt. Each redirect therefore starts from the
    // request as the endpoint built it, without what EnviarUmaVez added.
    const QStringList savedHeaders = m_http.headers;
    const QByteArray savedBody = m_http.body;
    const QString savedContentType = m_http.contentType;
    const HttpTlsMaterial savedTls = m_http.tls;

    QString verb = method;
    QString target = url;
    bool ok = EnviarUmaVez(verb, target);
    int redirects = 0;
    // The loop stops on a transport failure, a non-redirect status, a refused target or the
    // redirect cap.
    while (ok && redirects < MaxRedirects && isRedirectStatus(m_http.statusCode)) {
        QString location = headerValue(m_http.responseHeaders, QStringLiteral("Location"));
        // Parameters after ';' are dropped before the location is resolved.
        location = location.section(QLatin1Char(';'), 0, 0).trimmed();
        QString next;
        if (isAbsoluteLocation(location))
            next = location.startsWith(QLatin1String("//")) ? QStringLiteral("https:") + location
                                                            : location;
        else
            next = target.left(target.lastIndexOf(QLatin1Char('/')) + 1) + location;
        // Saved headers, body and client certificate go only where they were meant to.
        if (!RedirecionamentoPermitido(target, next)) {
            RegistrarLog(QStringLiteral("  Redirect recusado: ") + next, 2);
            break;
        }
        ++redirects;
        RegistrarLog(QStringLiteral("  Redirect: ") + QString::number(redirects), 3);
        const int status = m_http.statusCode;
        // The previous response is dropped before the saved request parts are restored.
        m_http.clear();
        m_http.headers = savedHeaders;
        m_http.body = savedBody;
        m_http.contentType = savedContentType;
        m_http.tls = savedTls;
        // A 303 always turns into GET, and a 301 or 302 turns into GET only after POST. A 307
        // keeps the verb. The saved body is restored in every case.
        if (status == 303 || ((status == 301 || status == 302) && verb == QLatin1String("POST")))
            verb = QStringLiteral("GET");
        target = next;
        ok = EnviarUmaVez(verb, target);
    }

    QByteArray body = m_http.responseBody;
    static const QRegularExpression packed(QStringLiteral("gzip|compress|deflate"));
    // Unpacking runs only when Content-Encoding names gzip, compress or deflate. The match is
    // case-sensitive.
    if (ok && headerValue(m_http.responseHeaders, QStringLiteral("Content-Encoding")).contains(packed)) {
        RegistrarLog(QStringLiteral("    Decompress Content"), 3);
        if (const auto unpacked = unpackBody(body)) {
            body = *unpacked;
        } else {
            // A broken packed body counts as no answer at all.
            RegistrarLog(QStringLiteral("    Conteúdo compactado inválido"), 2);
            // m_http is also reset, so AtribuirErroHTTPProblema sees the same empty 500.
            ok = false;
            m_http.statusCode = 500;
            m_http.reasonPhrase.clear();
            m_http.responseBody.clear();
            body.clear();
        }
    }
    // The code is copied, so a hook's change reaches the caller but not m_http.statusCode.
    int code = m_http.statusCode;
    RegistrarLog(QStringLiteral("Resp.Body:\r\n") + QString::fromUtf8(body), 3);
    if (QuandoReceberRespostaHttp) {
        RegistrarLog(QStringLiteral("ChamarEventoQuandoReceberRespostaHttp( ") + target
                         + QStringLiteral(", ") + verb + QStringLiteral(" )"),
                     3);
        const int oldCode = code;
        const QByteArray oldBody = body;
        // The hook sees the final target and verb after any redirects.
        QuandoReceberRespostaHttp(target, verb, m_http.responseHeaders, code, body);
        if (code != oldCode)
            RegistrarLog(QStringLiteral("  ResultCode modificado: ") + QString::number(oldCode)
                             + QStringLiteral(" -> ") + QString::number(code),
                         3);
        if (body != oldBody) {
            if (m_pixCD && m_pixCD->NivelLog >= 4)
                RegistrarLog(QStringLiteral("  RespostaHttp Original:\r\n") + QString::fromUtf8(oldBody), 4);
            else
                RegistrarLog(QStringLiteral("  RespostaHttp Modificada:"), 3);
        }
    }
    // Both outputs are written even when the transfer failed.
    resultCode = code;
    respostaHttp = body;
    return ok;
}

void TPixCDPSP::TratarRetornoComErro(int resultCode, const QByteArray& respostaHttp,
                                     TPixProblema& problema)
{
    RegistrarLog(QStringLiteral("TratarRetornoComErro( ") + QString::number(resultCode)
                     + QStringLiteral(" )"),
                 3);
    // A 401 marks the client as unauthenticated, so the next PrepararHTTP authenticates again.
    if (resultCode == 401)
        Autenticado = false;
    problema.LerRespostaDeErro(resultCode, m_http.reasonPhrase, respostaHttp);
}

void TPixCDPSP::AtribuirErroHTTPProblema(TPixProblema& problema)
{
    // Uses the raw values from the HttpClient, not the code and body a hook may have changed.
    problema.AtribuirErroHTTP(m_http.statusCode, m_http.reasonPhrase, m_http.responseBody);
}

void TPixCDPSP::Clear()
{
    // Path parameters, the token and credentials are kept.
    m_http.clear();
    m_queryParams.Clear();
    m_epLoc->Clear();
}

void TPixCDPSP::Autenticar()
{
    // The base only marks the client as authenticated. Subclasses obtain the token.
    Autenticado = true;
}

void TPixCDPSP::VerificarValidadeToken()
{
    // A validity of 0 means no known expiry, so the token is never renewed by time.
    if (ValidadeToken != 0 && DayCount::now() > ValidadeToken) {
        RegistrarLog(QStringLiteral("RenovarToken"), 3);
        RenovarToken();
    }
}

void TPixCDPSP::RenovarToken()
{
    // Renewing means a full authentication, followed by the same notification as a first
    // authentication.
    Autenticar();
    if (OnDepoisAutenticar)
        OnDepoisAutenticar(Token, ValidadeToken);
}

void TPixCDPSP::VerificarAutenticacao()
{
    if (!Autenticado) {
        QString token;
        TDateTime validade = 0;
        // The callback can supply a stored token. It is used only when both the token and its
        // validity are set; otherwise normal authentication runs.
        if (OnAntesAutenticar)
            OnAntesAutenticar(token, validade);
        if (!token.isEmpty() && validade != 0) {
            Token = token;
            ValidadeToken = validade;
            Autenticado = true;
            // The token printed here is masked, because SegredosDoLog already lists the token just
            // set.
            RegistrarLog(QStringLiteral("Efetuada autenticação manual\r\n - Token: ") + Token
                             + QStringLiteral("\r\n") + QStringLiteral(" - Validade: ")
                             + dayCountText(ValidadeToken),
                         2);
        } else {
            RegistrarLog(QStringLiteral("Autenticar"), 3);
            Autenticar();
            if (OnDepoisAutenticar)
                OnDepoisAutenticar(Token, ValidadeToken);
        }
    }
    // This check also runs after a manual token, so a stored token that has already expired is
    // renewed at once.
    VerificarValidadeToken();
}

// ---------------------------------------------------------------- certificate client

QByteArray PemParaDer(const QByteArray& material)
{
    // Material without a PEM marker is returned as is and taken as DER. Only the first PEM block
    // is decoded, and a parse failure returns the input unchanged.
    if (!material.contains("-----BEGIN"))
        return material;
    BIO* bio = BIO_new_mem_buf(material.constData(), static_cast<int>(material.size()));
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    QByteArray der = material;
    if (bio && PEM_read_bio(bio, &name, &header, &data, &length) == 1)
        der = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(data);
    BIO_free(bio);
    return der;
}

void TPSPCertificate::SetArquivoCertificado(const QString& path)
{
    // Setting a file path discards any inline material, and the inline setters below clear the
    // path. Each pair therefore holds at most one source.
    m_arquivoCertificado = path.trimmed();
    m_certificado.clear();
}

void TPSPCertificate::SetArquivoChavePrivada(const QString& path)
{
    m_arquivoChavePrivada = path.trimmed();
    m_chavePrivada.clear();
}

void TPSPCertificate::SetArquivoPFX(const QString& path)
{
    m_arquivoPFX = path.trimmed();
    m_pfx.clear();
}

void TPSPCertificate::SetCertificado(const QByteArray& material)
{
    m_certificado = material;
    m_arquivoCertificado.clear();
}

void TPSPCertificate::SetChavePrivada(const QByteArray& material)
{
    m_chavePrivada = material;
    m_arquivoChavePrivada.clear();
}

void TPSPCertificate::SetPFX(const QByteArray& material)
{
    m_pfx = material;
    m_arquivoPFX.clear();
}

QStringList TPSPCertificate::SegredosDoLog() const
{
    QStringList secrets = TPixCDPSP::SegredosDoLog();
    const QString senha = QString::fromUtf8(SenhaPFX());
    // Adds the PFX password to the base list of masked strings.
    if (!senha.isEmpty())
        secrets << senha;
    return secrets;
}

// These hooks are called per request with the method and URL, and subclasses may override them.
// The base only checks whether material or a file is present.
bool TPSPCertificate::VerificarSeIncluiPFX(const QString&, const QString&)
{
    return !m_pfx.isEmpty() || !m_arquivoPFX.isEmpty();
}

bool TPSPCertificate::VerificarSeIncluiCertificado(const QString&, const QString&)
{
    return !m_certificado.isEmpty() || !m_arquivoCertificado.isEmpty();
}

bool TPSPCertificate::VerificarSeIncluiChavePrivada(const QString&, const QString&)
{
    return !m_chavePrivada.isEmpty() || !m_arquivoChavePrivada.isEmpty();
}

void TPSPCertificate::ConfigurarHeaders(const QString& method, const QString& url)
{
    TPixCDPSP::ConfigurarHeaders(method, url);
    HttpTlsMaterial& tls = Http().tls;
    // The TLS material is rebuilt from scratch on each attempt. A PFX takes precedence and
    // excludes a separate certificate and key.
    tls = HttpTlsMaterial{};
    const QByteArray senha = SenhaPFX();
    if (VerificarSeIncluiPFX(method, url)) {
        if (!m_pfx.isEmpty())
            tls.pfx = m_pfx;
        else
            tls.pfxFile = m_arquivoPFX;
        tls.keyPassword = senha;
        return;
    }
    if (VerificarSeIncluiCertificado(method, url)) {
        // Inline material wins over a file, and PEM text is converted to DER.
        if (!m_certificado.isEmpty())
            tls.certificate = PemParaDer(m_certificado);
        else
            tls.certificateFile = m_arquivoCertificado;
    }
    if (VerificarSeIncluiChavePrivada(method, url)) {
        // A DER key is read without a password, so a protected PEM key goes
        // over as PEM and is opened with the password.
        if (m_chavePrivada.contains("ENCRYPTED")) {
            tls.privateKey = m_chavePrivada;
            tls.privateKeyIsPem = true;
        } else if (!m_chavePrivada.isEmpty()) {
            tls.privateKey = PemParaDer(m_chavePrivada);
        } else {
            tls.privateKeyFile = m_arquivoChavePrivada;
        }
        // The PFX password also opens a separate private key.
        tls.keyPassword = senha;
    }
}
