#include "StandinPsp.h"

#include "StandinPki.h"
#include "StandinRules.h"
#include "common/Money.h"
#include "pix/BRCode.h"

#include <httplib.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// serve accepts both prefixes, so production and sandbox paths reach the same handlers and state.
const QString ProductionApi = QStringLiteral("/pix_recebimentos/v2");
const QString SandboxApi = QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2");
const char* const JsonType = "application/json; charset=utf-8";

QString nowIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QByteArray jsonBytes(const QJsonObject& json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// Malformed JSON and valid JSON that is not an object, such as "[]", both give nullopt.
std::optional<QJsonObject> parseObject(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

void answer(httplib::Response& res, int status, const QByteArray& body, const char* type = JsonType)
{
    res.status = status;
    res.set_content(body.toStdString(), type);
}

// The body comes from problemJson and goes out as application/problem+json with the same status.
void answerProblem(httplib::Response& res, int status, const QString& errorType, const QString& title,
                   const QString& detail, const QList<StandinViolation>& violations = {})
{
    answer(res, status, jsonBytes(problemJson(errorType, status, title, detail, violations)),
           "application/problem+json");
}

// The error types of a kind of charge ("cob" or "cobv").
struct ChargeErrors {
    QString invalid;
    QString notFound;
};

// Any kind other than "cobv" gets the cob error types.
ChargeErrors chargeErrors(const QString& kind)
{
    if (kind == QLatin1String("cobv"))
        return {QStringLiteral("CobVOperacaoInvalida"), QStringLiteral("CobVNaoEncontrada")};
    return {QStringLiteral("CobOperacaoInvalida"), QStringLiteral("CobNaoEncontrado")};
}

// The end-to-end id of a payment: "E", the paying institution's ISPB, the
// moment as yyyyMMddHHmm (UTC) and eleven letters or digits: 32 characters.
QString newEndToEndId()
{
    // The ISPB part is eight zeros, and the tail is the first eleven hex digits of a random UUID,
    // upper-cased: 9 + 12 + 11 = 32 characters.
    return QStringLiteral("E00000000") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmm"))
           + QUuid::createUuid().toString(QUuid::Id128).left(11).toUpper();
}

// zlib packing: windowBits 16+15 gzip, 15 zlib, -15 raw deflate.
QByteArray deflateBytes(const QByteArray& data, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // The buffer is deflateBound plus slack, so the single Z_FINISH call below can write the whole
    // stream; it is then cut to total_out.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Appends the low `bytes` bytes least significant first; for example 0x1234 with 2 appends 0x34
// then 0x12.
void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A zip archive with one deflated entry.
QByteArray zipBytes(const QByteArray& data)
{
    // Zip entries hold raw deflate data with no zlib or gzip header, hence the negative
    // windowBits.
    const QByteArray packed = deflateBytes(data, -MAX_WBITS);
    const QByteArray name = "resposta.json";
    // The zip CRC is taken over the unpacked data, as both headers below record it.
    const auto crc = static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(data.constData()),
                                                static_cast<uInt>(data.size())));
    QByteArray local;
    // Local file header: signature, version 2.0, no flags, method 8 (deflate), zero time and date,
    // CRC, packed and unpacked sizes, name length, no extra field.
    appendLe(local, 0x04034B50, 4);
    appendLe(local, 20, 2);
    appendLe(local, 0, 2);
    appendLe(local, 8, 2);
    appendLe(local, 0, 4);
    appendLe(local, crc, 4);
    appendLe(local, static_cast<quint32>(packed.size()), 4);
    appendLe(local, static_cast<quint32>(data.size()), 4);
    appendLe(local, static_cast<quint32>(name.size()), 2);
    appendLe(local, 0, 2);
    local += name + packed;
    QByteArray central;
    // Central directory entry: the same fields, plus the version made by, then zero comment, disk,
    // attribute and offset fields.
    appendLe(central, 0x02014B50, 4);
    appendLe(central, 20, 2);
    appendLe(central, 20, 2);
    appendLe(central, 0, 2);
    appendLe(central, 8, 2);
    appendLe(central, 0, 4);
    appendLe(central, crc, 4);
    appendLe(central, static_cast<quint32>(packed.size()), 4);
    appendLe(central, static_cast<quint32>(data.size()), 4);
    appendLe(central, static_cast<quint32>(name.size()), 2);
    appendLe(central, 0, 4);
    appendLe(central, 0, 4);
    appendLe(central, 0, 4);
    // The local header's offset is 0 because the single entry starts the archive.
    appendLe(central, 0, 4);
    central += name;
    QByteArray end;
    appendLe(end, 0x06054B50, 4);
    appendLe(end, 0, 4);
    appendLe(end, 1, 2);
    appendLe(end, 1, 2);
    appendLe(end, static_cast<quint32>(central.size()), 4);
    // The central directory starts right after the local entry, so its offset is the local part's
    // size.
    appendLe(end, static_cast<quint32>(local.size()), 4);
    appendLe(end, 0, 2);
    return local + central + end;
}

// Reads an x-www-form-urlencoded body. Pairs with no '=' or an empty name are skipped, a repeated
// name keeps its last value, and '+' is not turned into a space.
QMap<QString, QString> parseForm(const QByteArray& body)
{
    QMap<QString, QString> form;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0)
            continue;
        form.insert(QUrl::fromPercentEncoding(pair.left(eq)), QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return form;
}

} // namespace

// An empty or unknown packing returns the body unchanged.
QByteArray packStandinBody(const QByteArray& body, const QString& packing)
{
    if (packing == QLatin1String("gzip"))
        return deflateBytes(body, 16 + MAX_WBITS);
    if (packing == QLatin1String("deflate"))
        return deflateBytes(body, MAX_WBITS);
    if (packing == QLatin1String("zip"))
        return zipBytes(body);
    return body;
}

// A client certificate is demanded only in production. The CA key is passed on so the server can
// sign certificate requests.
StandinPspConfig StandinPspConfig::withPki(const StandinPki& pki, QByteArray clientId, QByteArray clientSecret,
                                           bool production)
{
    StandinPspConfig config;
    config.serverCertificate = pki.serverCertificate;
    config.serverKey = pki.serverKey;
    config.caCertificate = pki.caCertificate;
    config.caKey = pki.caKey;
    config.requireClientCertificate = production;
    config.clientId = std::move(clientId);
    config.clientSecret = std::move(clientSecret);
    return config;
}

// Names match case-insensitively and the first match wins; an absent header gives an empty string.
QString StandinRequest::header(const QString& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Headers go out as [name, value] pairs, so their order and any repeated names are kept.
QJsonObject StandinRequest::toJson() const
{
    QJsonArray headerList;
    for (const auto& [key, value] : headers)
        headerList.append(QJsonArray{key, value});
    return QJsonObject{{QStringLiteral("method"), method},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("query"), query},
                       {QStringLiteral("headers"), headerList},
                       {QStringLiteral("body"), QString::fromUtf8(body)},
                       {QStringLiteral("clientCertificate"), clientCertificate},
                       {QStringLiteral("clientSubject"), clientSubject},
                       {QStringLiteral("sessionResumed"), sessionResumed}};
}

// Keys are the admin API's own names. An absent "vezes" means one use, and an absent "cortarApos"
// means -1, no cut.
StandinFault StandinFault::fromJson(const QJsonObject& json)
{
    StandinFault fault;
    fault.pathContains = json.value(QStringLiteral("caminho")).toString();
    fault.times = json.value(QStringLiteral("vezes")).toInt(1);
    fault.delayMs = json.value(QStringLiteral("atrasoMs")).toInt();
    fault.status = json.value(QStringLiteral("status")).toInt();
    fault.body = json.value(QStringLiteral("corpo")).toString().toUtf8();
    fault.location = json.value(QStringLiteral("location")).toString();
    fault.packing = json.value(QStringLiteral("compactacao")).toString();
    fault.contentEncoding = json.value(QStringLiteral("contentEncoding")).toString();
    fault.cutAfter = json.value(QStringLiteral("cortarApos")).toInt(-1);
    fault.rawBody = QByteArray::fromBase64(json.value(QStringLiteral("corpoBrutoBase64")).toString().toLatin1());
    return fault;
}

struct StandinPsp::Impl {
    // The lifetime starts from the config; admin "token" and setTokenLifetime change it later.
    explicit Impl(StandinPspConfig c) : config(std::move(c)), tokenLifetime(config.tokenLifetimeSeconds) {}

    struct Charge {
        QString kind; // "cob" or "cobv"
        QJsonObject json;
    };

    StandinPspConfig config;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    // Atomic because the listen thread sets it while start polls it.
    std::atomic<bool> listenEnded{false};
    int port = 0;

    // Guards every field below it, stopRequested included. It is mutable so const members such as
    // snapshot can lock it.
    mutable std::mutex mutex;
    // Wakes delayed answers when the server stops, which would otherwise
    // wait for every one of them.
    std::condition_variable stopping;
    bool stopRequested = false;
    QList<StandinRequest> received;
    QList<StandinFault> faults;
    std::map<QString, qint64> tokens; // token -> expiry (ms since epoch)
    qint64 nextTokenSweep = 0;
    // Ordered by id, so load can take the highest id from rbegin.
    std::map<qint64, QJsonObject> locs;
    qint64 nextLocId = 1;
    // One map for both kinds, so a txid is unique across cob and cobv; findCharge then checks the
    // kind.
    std::map<QString, Charge> charges;
    int tokenLifetime = 3600;

    QString locationUrl() const
    {
        return QStringLiteral("127.0.0.1:%1/qr/v2/").arg(port)
               + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    static StandinRequest record(const httplib::Request& req)
    {
        StandinRequest r;
        r.method = QString::fromStdString(req.method);
        r.path = QString::fromStdString(req.path);
        const std::string& target = req.target;
        const auto q = target.find('?');
        if (q != std::string::npos)
            r.query = QString::fromStdString(target.substr(q + 1));
        for (const auto& [key, value] : req.headers)
            r.headers.append({QString::fromStdString(key), QString::fromStdString(value)});
        r.body = QByteArray::fromStdString(req.body);
        // The get0 call borrows the peer certificate, so nothing is freed here. A plain-TCP
        // request has no SSL and counts as having no certificate.
        X509* peer = req.ssl ? SSL_get0_peer_certificate(req.ssl) : nullptr;
        r.clientCertificate = peer != nullptr;
        r.sessionResumed = req.ssl && SSL_session_reused(req.ssl) == 1;
        if (peer) {
            char subject[512] = {};
            // The one-line subject is cut to the 512-byte buffer.
            X509_NAME_oneline(X509_get_subject_name(peer), subject, sizeof subject);
            r.clientSubject = QString::fromUtf8(subject);
        }
        return r;
    }

    // Takes the first fault, in insertion order, with an empty pathContains or one found in the
    // path. Each use decrements times and the fault goes at zero, so times 2 fires twice and times
    // 0 or less still fires once. A copy is returned because removal would destroy the original.
    std::optional<StandinFault> takeFault(const QString& path)
    {
        std::lock_guard lock(mutex);
        for (qsizetype i = 0; i < faults.size(); ++i) {
            StandinFault& fault = faults[i];
            if (!fault.pathContains.isEmpty() && !path.contains(fault.pathContains))
                continue;
            StandinFault taken = fault;
            if (--fault.times <= 0)
                faults.removeAt(i);
            return taken;
        }
        return std::nullopt;
    }

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        const StandinRequest request = record(req);
        // Admin requests bypass recording and faults, so test control traffic never shows in
        // received.
        if (request.path.startsWith(QLatin1String("/admin/"))) {
            admin(request, res);
            return;
        }
        {
            std::lock_guard lock(mutex);
            received.append(request);
            // Only the newest maxReceived requests are kept; with a cap of 100, a 101st request
            // drops the oldest.
            if (received.size() > config.maxReceived)
                received.remove(0, received.size() - config.maxReceived);
        }
        const std::optional<StandinFault> fault = takeFault(request.path);
        // The delay comes before any other effect; a fault with only a delay is then served
        // normally.
        if (fault && fault->delayMs > 0)
            delay(fault->delayMs);
        // A status replaces the normal answer entirely. A body starting with '{' is labelled as a
        // problem.
        if (fault && fault->status != 0) {
            answer(res, fault->status, fault->body,
                   fault->body.startsWith('{') ? "application/problem+json" : "text/plain");
            if (!fault->location.isEmpty())
                res.set_header("Location", fault->location.toStdString());
            return;
        }
        // Raw bytes go out as a 200 with whatever Content-Encoding the fault names, so clients can
        // be fed undecodable data.
        if (fault && !fault->rawBody.isEmpty()) {
            answer(res, 200, fault->rawBody, "application/octet-stream");
            res.set_header("Content-Encoding", fault->contentEncoding.toStdString());
            return;
        }
        serve(request, res);
        if (fault && !fault->packing.isEmpty()) {
            const std::string type = res.get_header_value("Content-Type");
            // The body is repacked after serve, keeping its Content-Type.
            res.set_content(packStandinBody(QByteArray::fromStdString(res.body), fault->packing).toStdString(), type);
            // A zip archive travels labelled as deflate.
            const QString label = !fault->contentEncoding.isEmpty() ? fault->contentEncoding
                                  : fault->packing == QLatin1String("zip") ? QStringLiteral("deflate")
                                                                           : fault->packing;
            res.set_header("Content-Encoding", label.toStdString());
        }
        // The provider announces the full length but writes only the first keep bytes. For a
        // 50-byte body with cutAfter 10, it writes 10 bytes at offset 0, then returns false at
        // offset 10 and ends the response early.
        if (fault && fault->cutAfter >= 0) {
            // The body is moved into a shared string the provider holds, because res.body is
            // cleared and the provider runs after handle returns.
            const auto body = std::make_shared<std::string>(res.body);
            const std::size_t keep = std::min(body->size(), static_cast<std::size_t>(fault->cutAfter));
            const std::string type = res.get_header_value("Content-Type");
            res.body.clear();
            res.set_content_provider(body->size(), type,
                                     [body, keep](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset < keep)
                                             sink.write(body->data() + offset, keep - offset);
                                         return offset < keep;
                                     });
        }
    }

    // Sleeps, but no longer than until the server stops.
    void delay(int ms)
    {
        std::unique_lock lock(mutex);
        // The lock is released while waiting, so other requests carry on; stop's notify ends the
        // wait early.
        stopping.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopRequested; });
    }

    bool tokenValid(const StandinRequest& request)
    {
        const QString auth = request.header(QStringLiteral("Authorization")).trimmed();
        if (!auth.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive))
            return false;
        const QString token = auth.mid(7).trimmed();
        std::lock_guard lock(mutex);
        const auto it = tokens.find(token);
        // A token is valid while its expiry is at or after now; unknown tokens fail.
        return it != tokens.end() && it->second >= QDateTime::currentMSecsSinceEpoch();
    }

    void serve(const StandinRequest& request, httplib::Response& res)
    {
        const QString& path = request.path;
        // Both the OAuth token path and the JWT path issue the same bearer token, and only by
        // POST.
        if (path == QLatin1String("/as/token.oauth2") || path == QLatin1String("/api/jwt")) {
            if (request.method != QLatin1String("POST"))
                return answerProblem(res, 405, QStringLiteral("RequisicaoInvalida"),
                                     QStringLiteral("Método não permitido"), path);
            return issueToken(request, res);
        }
        if (path.endsWith(QLatin1String("/seguranca/v1/certificado/solicitacao"))
            || path.endsWith(QLatin1String("/seguranca/v1/certificado/renovacao")))
            return issueCertificate(request, res);
        // Matching the prefix plus '/' keeps, e.g., "/pix_recebimentos/v2x" out. apiPath keeps its
        // leading '/'.
        for (const QString& prefix : {ProductionApi, SandboxApi}) {
            if (path.startsWith(prefix + QLatin1Char('/')))
                return serveApi(request, path.mid(prefix.size()), res);
        }
        answerProblem(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não encontrado"), path);
    }

    void issueToken(const StandinRequest& request, httplib::Response& res)
    {
        // A token answer must never be kept by a cache on the way.
        res.set_header("Cache-Control", "no-store");
        res.set_header("Pragma", "no-cache");
        const QMap<QString, QString> form = parseForm(request.body);
        // All three form fields must match exactly; the client id and secret are compared as UTF-8
        // bytes.
        if (form.value(QStringLiteral("grant_type")) != QLatin1String("client_credentials")
            || form.value(QStringLiteral("client_id")).toUtf8() != config.clientId
            || form.value(QStringLiteral("client_secret")).toUtf8() != config.clientSecret) {
            // This refusal uses the OAuth error shape, not a problem document.
            answer(res, 401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
            return;
        }
        // Two 32-digit hex UUIDs make a 64-character token.
        const QString token = QUuid::createUuid().toString(QUuid::Id128)
                              + QUuid::createUuid().toString(QUuid::Id128);
        int lifetime = 0;
        {
            std::lock_guard lock(mutex);
            lifetime = tokenLifetime;
            const qint64 agora = QDateTime::currentMSecsSinceEpoch();
            // Swept once a minute: a sweep per token would make a busy
            // stand-in slower the more tokens it has issued.
            if (agora >= nextTokenSweep) {
                // The sweep drops every token already expired, whoever holds it.
                std::erase_if(tokens, [agora](const auto& t) { return t.second < agora; });
                nextTokenSweep = agora + 60000;
            }
            // A lifetime of 0 or less still stores the token for one second; for example 0 gives
            // now + 1000 ms, and expires_in is then left out below.
            tokens[token] = agora + std::max(lifetime, 1) * 1000LL;
        }
        QJsonObject json{{QStringLiteral("access_token"), token},
                         {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                         {QStringLiteral("refresh_token"), QUuid::createUuid().toString(QUuid::Id128)}};
        if (lifetime > 0)
            json.insert(QStringLiteral("expires_in"), lifetime);
        answer(res, 200, jsonBytes(json));
    }

    void issueCertificate(const StandinRequest& request, httplib::Response& res)
    {
        const bool renewal = request.path.endsWith(QLatin1String("/renovacao"));
        const QString auth = request.header(QStringLiteral("Authorization")).trimmed();
        // A certificate request carries a temporary token issued out of band.
        const bool authorised = renewal ? tokenValid(request)
                                        : auth.startsWith(QLatin1String("Bearer "), Qt::CaseInsensitive)
                                              && auth.size() > 7;
        if (!authorised)
            return answerProblem(res, 401, QStringLiteral("AcessoNegado"), QStringLiteral("Não autorizado"),
                                 QStringLiteral("Token inválido"));
        // Signed with the configured CA using the default validity of signCertificateRequest; a
        // bad CSR gives an empty array and a 400.
        const QByteArray certificate =
            signCertificateRequest(request.body, config.caCertificate, config.caKey);
        if (certificate.isEmpty())
            return answerProblem(res, 400, QStringLiteral("RequisicaoInvalida"),
                                 QStringLiteral("Requisição inválida"), QStringLiteral("CSR inválido"));
        answer(res, 200, certificate, "text/plain");
    }

    void serveApi(const StandinRequest& request, const QString& apiPath, httplib::Response& res)
    {
        if (!tokenValid(request))
            return answerProblem(res, 401, QStringLiteral("AcessoNegado"), QStringLiteral("Não autorizado"),
                                 QStringLiteral("Token de acesso inválido ou expirado"));
        // Any request with a status_code query is answered with that status as a problem, e.g.
        // ?status_code=503 gives 503, after the token check.
        const QString statusCode = queryValue(request.query, QStringLiteral("status_code"));
        if (!statusCode.isEmpty())
            return answerProblem(res, statusCode.toInt(), QStringLiteral("RequisicaoInvalida"),
                                 QStringLiteral("Resposta simulada"), QStringLiteral("status_code=") + statusCode);
        // Empty parts are skipped, so "/cob/abc/" and "/cob/abc" both give ["cob", "abc"].
        const QStringList parts = apiPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString& method = request.method;
        if (parts.value(0) == QLatin1String("loc")) {
            if (parts.size() == 1 && method == QLatin1String("POST"))
                return createLoc(request, res);
            if (parts.size() == 2 && method == QLatin1String("GET"))
                return getLoc(parts[1], res);
        } else if (parts.size() == 2 && (parts[0] == QLatin1String("cob") || parts[0] == QLatin1String("cobv"))) {
            if (method == QLatin1String("PUT"))
                return putCharge(parts[0], parts[1], request, res);
            if (method == QLatin1String("GET"))
                return getCharge(parts[0], parts[1], res);
            // Only due-date charges can be revised; a PATCH on cob falls through to 404.
            if (method == QLatin1String("PATCH") && parts[0] == QLatin1String("cobv"))
                return patchCharge(parts[1], request, res);
        }
        answerProblem(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não encontrado"), apiPath);
    }

    // The first pair with that name wins. Its value is everything after the first '=',
    // percent-decoded; an absent name gives an empty string.
    static QString queryValue(const QString& query, const QString& name)
    {
        for (const QString& pair : query.split(QLatin1Char('&'))) {
            if (pair.section(QLatin1Char('='), 0, 0) == name)
                return QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toLatin1());
        }
        return {};
    }

    // Called with the mutex held. Ids count up from nextLocId and are never reused.
    QJsonObject newLoc(const QString& tipoCob)
    {
        const qint64 id = nextLocId++;
        QJsonObject loc{{QStringLiteral("id"), id},
                        {QStringLiteral("location"), locationUrl()},
                        {QStringLiteral("tipoCob"), tipoCob},
                        {QStringLiteral("criacao"), nowIso()}};
        locs[id] = loc;
        return loc;
    }

    void createLoc(const StandinRequest& request, httplib::Response& res)
    {
        // A missing or non-object body is checked as an empty object, so locViolations reports it.
        const QJsonObject body = parseObject(request.body).value_or(QJsonObject());
        const QList<StandinViolation> violations = locViolations(body);
        if (!violations.isEmpty())
            return answerProblem(res, 400, QStringLiteral("PayloadLocationOperacaoInvalida"),
                                 QStringLiteral("Location inválida"), QStringLiteral("tipoCob deve ser cob ou cobv"),
                                 violations);
        std::lock_guard lock(mutex);
        answer(res, 201, jsonBytes(newLoc(body.value(QStringLiteral("tipoCob")).toString())));
    }

    void getLoc(const QString& idText, httplib::Response& res)
    {
        bool ok = false;
        // A non-numeric id answers the same 404 as an unknown one.
        const qint64 id = idText.toLongLong(&ok);
        std::lock_guard lock(mutex);
        const auto it = ok ? locs.find(id) : locs.end();
        if (it == locs.end())
            return answerProblem(res, 404, QStringLiteral("PayloadLocationNaoEncontrado"),
                                 QStringLiteral("Location não encontrada"),
                                 QStringLiteral("Location %1 não encontrada").arg(idText));
        answer(res, 200, jsonBytes(it->second));
    }

    // The code carries the merchant name, city and location URL, not an amount.
    QString copyPaste(const QString& location) const
    {
        TPixBRCodeDinamico code;
        code.setMerchantName(config.merchantName);
        code.setMerchantCity(config.merchantCity);
        code.setURL(location);
        return code.AsString();
    }

    // A charge request that breaks a rule of the API: 400 with its violations.
    static void refuseCharge(httplib::Response& res, const QString& kind, const QString& detail,
                             const QList<StandinViolation>& violations)
    {
        answerProblem(res, 400, chargeErrors(kind).invalid, QStringLiteral("Cobrança inválida."), detail, violations);
    }

    // Returns true when it has already answered a 400, so the caller just returns.
    static bool refuseTxid(httplib::Response& res, const QString& kind, const QString& txid)
    {
        if (validTxid(txid))
            return false;
        refuseCharge(res, kind, QStringLiteral("O txid deve ter de 26 a 35 letras ou dígitos."),
                     {{QStringLiteral("O campo txid não respeita o schema."), QStringLiteral("txid")}});
        return true;
    }

    void putCharge(const QString& kind, const QString& txid, const StandinRequest& request,
                   httplib::Response& res)
    {
        // Checks run in order: txid, JSON, schema, then, under the lock, duplicate txid across
        // both kinds.
        if (refuseTxid(res, kind, txid))
            return;
        const std::optional<QJsonObject> body = parseObject(request.body);
        if (!body)
            return refuseCharge(res, kind, QStringLiteral("O corpo da requisição não é um objeto JSON."), {});
        const QList<StandinViolation> violations =
            kind == QLatin1String("cobv") ? cobvViolations(*body) : cobViolations(*body);
        if (!violations.isEmpty())
            return refuseCharge(res, kind,
                                QStringLiteral("A requisição que busca criar a cobrança não respeita o schema."),
                                violations);
        std::lock_guard lock(mutex);
        if (charges.count(txid))
            return refuseCharge(res, kind, QStringLiteral("Já existe cobrança com o txid %1").arg(txid),
                                {{QStringLiteral("O txid já está em uso."), QStringLiteral("txid")}});
        QJsonObject loc;
        // A known loc id in the body is reused; any other value, 0 included, makes a fresh loc of
        // this kind.
        const qint64 wantedLoc = body->value(QStringLiteral("loc")).toObject().value(QStringLiteral("id")).toInteger();
        if (wantedLoc != 0 && locs.count(wantedLoc))
            loc = locs[wantedLoc];
        else
            loc = newLoc(kind);
        loc.insert(QStringLiteral("txid"), txid);
        // The txid is written back into the stored loc, so GET loc shows which charge uses it.
        locs[loc.value(QStringLiteral("id")).toInteger()] = loc;

        QJsonObject charge = *body;
        QJsonObject calendario = charge.value(QStringLiteral("calendario")).toObject();
        calendario.insert(QStringLiteral("criacao"), nowIso());
        if (kind == QLatin1String("cob") && !calendario.contains(QStringLiteral("expiracao")))
            calendario.insert(QStringLiteral("expiracao"), 86400);
        if (kind == QLatin1String("cobv") && !calendario.contains(QStringLiteral("validadeAposVencimento")))
            calendario.insert(QStringLiteral("validadeAposVencimento"), 30);
        charge.insert(QStringLiteral("calendario"), calendario);
        charge.insert(QStringLiteral("txid"), txid);
        // A new charge starts at revision 0; each accepted PATCH adds one.
        charge.insert(QStringLiteral("revisao"), 0);
        charge.insert(QStringLiteral("loc"), loc);
        charge.insert(QStringLiteral("location"), loc.value(QStringLiteral("location")));
        charge.insert(QStringLiteral("status"), QStringLiteral("ATIVA"));
        if (kind == QLatin1String("cobv"))
            charge.insert(QStringLiteral("recebedor"), recebedor());
        charge.insert(QStringLiteral("pixCopiaECola"), copyPaste(loc.value(QStringLiteral("location")).toString()));
        charges[txid] = Charge{kind, charge};
        answer(res, 201, jsonBytes(charge));
    }

    // The receiver a due-date charge names.
    QJsonObject recebedor() const
    {
        return QJsonObject{{QStringLiteral("cnpj"), config.merchantCnpj},
                           {QStringLiteral("nome"), config.merchantName},
                           {QStringLiteral("cidade"), config.merchantCity}};
    }

    // Called with the mutex held: the charge of that kind, or a 404 answered.
    Charge* findCharge(const QString& kind, const QString& txid, httplib::Response& res)
    {
        const auto it = charges.find(txid);
        if (it != charges.end() && it->second.kind == kind)
            return &it->second;
        answerProblem(res, 404, chargeErrors(kind).notFound, QStringLiteral("Cobrança não encontrada"),
                      QStringLiteral("Não há cobrança com o txid %1").arg(txid));
        return nullptr;
    }

    void getCharge(const QString& kind, const QString& txid, httplib::Response& res)
    {
        if (refuseTxid(res, kind, txid))
            return;
        std::lock_guard lock(mutex);
        if (const Charge* charge = findCharge(kind, txid, res))
            answer(res, 200, jsonBytes(charge->json));
    }

    // Fields of the revision replace those of the charge; objects merge.
    static void merge(QJsonObject& target, const QJsonObject& revision)
    {
        for (auto field = revision.begin(); field != revision.end(); ++field) {
            QJsonObject inner = target.value(field.key()).toObject();
            if (field.value().isObject() && !inner.isEmpty()) {
                merge(inner, field.value().toObject());
                target.insert(field.key(), inner);
            } else {
                target.insert(field.key(), field.value());
            }
        }
    }

    void patchCharge(const QString& txid, const StandinRequest& request, httplib::Response& res)
    {
        const QString kind = QStringLiteral("cobv");
        if (refuseTxid(res, kind, txid))
            return;
        const std::optional<QJsonObject> body = parseObject(request.body);
        if (!body)
            return refuseCharge(res, kind, QStringLiteral("O corpo da requisição não é um objeto JSON."), {});
        const QList<StandinViolation> violations = cobvRevisionViolations(*body);
        if (!violations.isEmpty())
            return refuseCharge(res, kind,
                                QStringLiteral("A requisição que busca alterar a cobrança não respeita o schema."),
                                violations);
        std::lock_guard lock(mutex);
        Charge* found = findCharge(kind, txid, res);
        if (!found)
            return;
        QJsonObject& charge = found->json;
        // Only an active charge changes: a removed or concluded one is final.
        const QString status = charge.value(QStringLiteral("status")).toString();
        if (status != QLatin1String("ATIVA"))
            return refuseCharge(res, kind, QStringLiteral("A cobrança com status %1 não pode ser alterada.").arg(status),
                                {{QStringLiteral("A cobrança não está ATIVA."), QStringLiteral("cobv.status")}});
        merge(charge, *body);
        // The revision is counted only after the merge succeeds, under the same lock.
        charge.insert(QStringLiteral("revisao"), charge.value(QStringLiteral("revisao")).toInt() + 1);
        answer(res, 200, jsonBytes(charge));
    }

    bool addCharge(qint64 idLocation, const QString& txid, const QString& valor, const QString& nomeDevedor)
    {
        // Seeding refuses ids of 0 or less, invalid txids and amounts Money::parse rejects, then
        // refuses an id or txid already in use.
        if (idLocation <= 0 || !validTxid(txid) || !Money::parse(valor))
            return false;
        std::lock_guard lock(mutex);
        if (locs.count(idLocation) || charges.count(txid))
            return false;
        const QString location = locationUrl();
        const QString criacao = nowIso();
        locs[idLocation] = QJsonObject{{QStringLiteral("id"), idLocation},
                                       {QStringLiteral("location"), location},
                                       {QStringLiteral("tipoCob"), QStringLiteral("cob")},
                                       {QStringLiteral("criacao"), criacao},
                                       {QStringLiteral("txid"), txid}};
        // nextLocId jumps past a seeded id, so later locs never collide; seeding id 40 while
        // nextLocId is 3 makes it 41.
        nextLocId = std::max(nextLocId, idLocation + 1);
        QJsonObject charge{
            {QStringLiteral("calendario"),
             QJsonObject{{QStringLiteral("criacao"), criacao}, {QStringLiteral("expiracao"), 86400}}},
            {QStringLiteral("txid"), txid},
            {QStringLiteral("revisao"), 0},
            {QStringLiteral("loc"), QJsonObject{{QStringLiteral("id"), idLocation},
                                                {QStringLiteral("location"), location},
                                                {QStringLiteral("tipoCob"), QStringLiteral("cob")}}},
            {QStringLiteral("location"), location},
            {QStringLiteral("status"), QStringLiteral("ATIVA")},
            {QStringLiteral("valor"), QJsonObject{{QStringLiteral("original"), valor}}},
            {QStringLiteral("chave"), QStringLiteral("pix@exemplo.com.br")},
            {QStringLiteral("pixCopiaECola"), copyPaste(location)}};
        if (!nomeDevedor.isEmpty())
            charge.insert(QStringLiteral("devedor"), QJsonObject{{QStringLiteral("cpf"), QStringLiteral("12345678909")},
                                                                 {QStringLiteral("nome"), nomeDevedor}});
        charges[txid] = Charge{QStringLiteral("cob"), charge};
        return true;
    }

    // Works for either kind and any status. Each call appends a payment to the pix array, so
    // paying twice leaves two entries.
    bool markPaid(const QString& txid, const QString& valor, const QString& endToEndId, const QString& horario)
    {
        std::lock_guard lock(mutex);
        const auto it = charges.find(txid);
        if (it == charges.end())
            return false;
        QJsonObject& charge = it->second.json;
        // An empty amount falls back to valor.original; an empty end-to-end id or time is
        // generated.
        const QString amount = valor.isEmpty()
                                   ? charge.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString()
                                   : valor;
        const QJsonObject pix{{QStringLiteral("endToEndId"), endToEndId.isEmpty() ? newEndToEndId() : endToEndId},
                              {QStringLiteral("txid"), txid},
                              {QStringLiteral("valor"), amount},
                              {QStringLiteral("chave"), charge.value(QStringLiteral("chave"))},
                              {QStringLiteral("horario"), horario.isEmpty() ? nowIso() : horario}};
        QJsonArray list = charge.value(QStringLiteral("pix")).toArray();
        list.append(pix);
        charge.insert(QStringLiteral("pix"), list);
        charge.insert(QStringLiteral("status"), QStringLiteral("CONCLUIDA"));
        return true;
    }

    QJsonObject snapshot() const
    {
        std::lock_guard lock(mutex);
        QJsonArray locList;
        for (const auto& [id, loc] : locs)
            locList.append(loc);
        QJsonArray chargeList;
        for (const auto& [txid, charge] : charges)
            chargeList.append(QJsonObject{{QStringLiteral("tipo"), charge.kind},
                                          {QStringLiteral("cobranca"), charge.json}});
        return QJsonObject{{QStringLiteral("locs"), locList},
                           {QStringLiteral("cobs"), chargeList},
                           {QStringLiteral("proximoIdLoc"), nextLocId}};
    }

    bool save(const QString& path) const
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // save leaves the old file.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(snapshot()).toJson());
        return file.commit();
    }

    bool load(const QString& path)
    {
        // The file is read and parsed before locking; an unreadable or malformed file returns
        // false with the state untouched.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const std::optional<QJsonObject> data = parseObject(file.readAll());
        if (!data)
            return false;
        std::lock_guard lock(mutex);
        // Only locs and charges are replaced; tokens, recorded requests and faults are kept.
        locs.clear();
        charges.clear();
        for (const QJsonValue& value : data->value(QStringLiteral("locs")).toArray()) {
            const QJsonObject loc = value.toObject();
            locs[loc.value(QStringLiteral("id")).toInteger()] = loc;
        }
        for (const QJsonValue& value : data->value(QStringLiteral("cobs")).toArray()) {
            const QJsonObject entry = value.toObject();
            const QJsonObject charge = entry.value(QStringLiteral("cobranca")).toObject();
            charges[charge.value(QStringLiteral("txid")).toString()] =
                Charge{entry.value(QStringLiteral("tipo")).toString(), charge};
        }
        // Takes the larger of the saved counter and the highest loc id plus one; a saved 5 with
        // loc 9 present gives 10.
        nextLocId = std::max<qint64>(data->value(QStringLiteral("proximoIdLoc")).toInteger(1),
                                     locs.empty() ? 1 : locs.rbegin()->first + 1);
        return true;
    }

    void admin(const StandinRequest& request, httplib::Response& res)
    {
        // Skips the "/admin/" prefix, 7 characters.
        const QString what = request.path.mid(7);
        const QString& method = request.method;
        const QJsonObject body = parseObject(request.body).value_or(QJsonObject());
        if (what == QLatin1String("pagar") && method == QLatin1String("POST")) {
            const bool ok = markPaid(body.value(QStringLiteral("txid")).toString(),
                                     body.value(QStringLiteral("valor")).toString(),
                                     body.value(QStringLiteral("endToEndId")).toString(),
                                     body.value(QStringLiteral("horario")).toString());
            return ok ? answer(res, 204, {})
                      : answerProblem(res, 404, QStringLiteral("CobNaoEncontrado"),
                                      QStringLiteral("Cobrança não encontrada"),
                                      body.value(QStringLiteral("txid")).toString());
        }
        if (what == QLatin1String("semear") && method == QLatin1String("POST")) {
            const bool ok = addCharge(body.value(QStringLiteral("idLocation")).toInteger(),
                                      body.value(QStringLiteral("txid")).toString(),
                                      body.value(QStringLiteral("valor")).toString(),
                                      body.value(QStringLiteral("nomeDevedor")).toString());
            return ok ? answer(res, 204, {})
                      : answerProblem(res, 400, QStringLiteral("CobOperacaoInvalida"),
                                      QStringLiteral("Cobrança inválida"),
                                      QStringLiteral("idLocation ou txid já usados, ou valor inválido"));
        }
        // Any method other than DELETE lists the recorded requests.
        if (what == QLatin1String("recebidos")) {
            std::lock_guard lock(mutex);
            if (method == QLatin1String("DELETE")) {
                received.clear();
                return answer(res, 204, {});
            }
            QJsonArray list;
            for (const StandinRequest& r : received)
                list.append(r.toJson());
            return answer(res, 200, QJsonDocument(list).toJson(QJsonDocument::Compact));
        }
        // Any method other than DELETE queues a fault built from the body.
        if (what == QLatin1String("falhas")) {
            std::lock_guard lock(mutex);
            if (method == QLatin1String("DELETE"))
                faults.clear();
            else
                faults.append(StandinFault::fromJson(body));
            return answer(res, 204, {});
        }
        if (what == QLatin1String("cobrancas"))
            return answer(res, 200, jsonBytes(snapshot()));
        if (what == QLatin1String("token") && method == QLatin1String("POST")) {
            std::lock_guard lock(mutex);
            // A missing "validade" sets 0, so later tokens last one second and carry no
            // expires_in.
            tokenLifetime = body.value(QStringLiteral("validade")).toInt();
            return answer(res, 204, {});
        }
        // Without a data file these paths fall through to 404.
        if ((what == QLatin1String("salvar") || what == QLatin1String("carregar")) && !config.dataFile.isEmpty()) {
            const bool ok = what == QLatin1String("salvar") ? save(config.dataFile) : load(config.dataFile);
            return ok ? answer(res, 204, {})
                      : answerProblem(res, 500, QStringLiteral("ErroInternoDoServidor"),
                                      QStringLiteral("Erro de arquivo"), config.dataFile);
        }
        answerProblem(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não encontrado"), request.path);
    }
};

StandinPsp::StandinPsp(StandinPspConfig config) : m_impl(std::make_unique<Impl>(std::move(config))) {}

// Stopping here joins the thread before Impl goes, because the handlers refer to it.
StandinPsp::~StandinPsp()
{
    stop();
}

bool StandinPsp::start()
{
    Impl& d = *m_impl;
    // Calling start while running does nothing and reports success.
    if (d.server)
        return true;
    const StandinPspConfig& c = d.config;
    // httplib runs this setup while building the server; returning false leaves it invalid, which
    // is_valid catches below.
    d.server = std::make_unique<httplib::SSLServer>([&c](SSL_CTX& ctx) {
        const QByteArray cert = c.serverCertificate.toLocal8Bit();
        const QByteArray key = c.serverKey.toLocal8Bit();
        const QByteArray ca = c.caCertificate.toLocal8Bit();
        if (SSL_CTX_use_certificate_chain_file(&ctx, cert.constData()) != 1
            || SSL_CTX_use_PrivateKey_file(&ctx, key.constData(), SSL_FILETYPE_PEM) != 1)
            return false;
        // Resumed sessions of verified clients need a session context.
        static const unsigned char SessionContext[] = "quintrel-psp-standin";
        SSL_CTX_set_session_id_context(&ctx, SessionContext, sizeof SessionContext - 1);
        // Client certificates are checked only when a CA is set; without requireClientCertificate
        // they stay optional, and record notes whether one came.
        if (!c.caCertificate.isEmpty()) {
            SSL_CTX_load_verify_locations(&ctx, ca.constData(), nullptr);
            // The CA list is sent to clients so they know which certificate to offer.
            SSL_CTX_set_client_CA_list(&ctx, SSL_load_client_CA_file(ca.constData()));
            SSL_CTX_set_verify(&ctx,
                               SSL_VERIFY_PEER
                                   | (c.requireClientCertificate ? SSL_VERIFY_FAIL_IF_NO_PEER_CERT : 0),
                               nullptr);
        }
        return true;
    });
    if (!d.server->is_valid()) {
        d.server.reset();
        return false;
    }
    // Headers and body go out in separate writes: without this each answer
    // waits for the client's delayed acknowledgement.
    d.server->set_tcp_nodelay(true);
    // Every method is routed by one handler matching any path, so all routing lives in handle.
    const auto handler = [&d](const httplib::Request& req, httplib::Response& res) { d.handle(req, res); };
    d.server->Get(".*", handler);
    d.server->Post(".*", handler);
    d.server->Put(".*", handler);
    d.server->Patch(".*", handler);
    d.server->Delete(".*", handler);
    // Saved state is loaded before binding, so it is ready for the first request.
    if (!c.dataFile.isEmpty() && QFile::exists(c.dataFile))
        d.load(c.dataFile);
    const std::string host = c.host.toStdString();
    // Port 0 binds any free port; a fixed port that cannot be bound gives -1.
    d.port = c.port == 0 ? d.server->bind_to_any_port(host) : (d.server->bind_to_port(host, c.port) ? c.port : -1);
    if (d.port <= 0) {
        d.server.reset();
        return false;
    }
    // The flags are reset so a server stopped earlier can start again.
    d.listenEnded = false;
    {
        std::lock_guard lock(d.mutex);
        d.stopRequested = false;
    }
    d.thread = std::thread([&d] {
        d.server->listen_after_bind();
        d.listenEnded = true;
    });
    // A stop before the accept loop runs would be ignored and leave the
    // thread listening for ever, so start returns only once it runs.
    while (!d.server->is_running() && !d.listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop ended before running, so the thread is joined and the server dropped.
    if (d.listenEnded) {
        d.thread.join();
        d.server.reset();
        return false;
    }
    return true;
}

// Order matters: delayed handlers are woken before the server stops, and the state is saved only
// after the join, when no handler can change it.
void StandinPsp::stop()
{
    Impl& d = *m_impl;
    if (!d.server)
        return;
    {
        std::lock_guard lock(d.mutex);
        d.stopRequested = true;
    }
    d.stopping.notify_all();
    d.server->stop();
    if (d.thread.joinable())
        d.thread.join();
    if (!d.config.dataFile.isEmpty())
        d.save(d.config.dataFile);
    // Resetting the server lets start run again later.
    d.server.reset();
}

int StandinPsp::port() const
{
    return m_impl->port;
}

QString StandinPsp::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_impl->port);
}

bool StandinPsp::addCharge(qint64 idLocation, const QString& txid, const QString& valor, const QString& nomeDevedor)
{
    return m_impl->addCharge(idLocation, txid, valor, nomeDevedor);
}

bool StandinPsp::markPaid(const QString& txid, const QString& valor, const QString& endToEndId,
                          const QString& horario)
{
    return m_impl->markPaid(txid, valor, endToEndId, horario);
}

QList<StandinRequest> StandinPsp::received() const
{
    std::lock_guard lock(m_impl->mutex);
    // Returns a copy, so callers read it without holding the lock.
    return m_impl->received;
}

void StandinPsp::clearReceived()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->received.clear();
}

void StandinPsp::addFault(const StandinFault& fault)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->faults.append(fault);
}

void StandinPsp::clearFaults()
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->faults.clear();
}

QJsonObject StandinPsp::charges() const
{
    return m_impl->snapshot();
}

bool StandinPsp::save(const QString& path) const
{
    return m_impl->save(path);
}

bool StandinPsp::load(const QString& path)
{
    return m_impl->load(path);
}

void StandinPsp::setTokenLifetime(int seconds)
{
    std::lock_guard lock(m_impl->mutex);
    // Only tokens issued afterwards get the new lifetime, since each expiry is fixed when it is
    // issued.
    m_impl->tokenLifetime = seconds;
}
