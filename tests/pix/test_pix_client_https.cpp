// The PSP client over real HTTPS against the stand-in PSP on 127.0.0.1.

#include "pix/PixCDLoc.h"
#include "pix/PixCacheTls.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixEndPointLoc.h"
#include "pix/PixProcess.h"

#include "StandinPki.h"
#include "StandinPsp.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// The space and "&" force URL encoding; the token body is expected to carry "cliente%20341%26co".
const QByteArray ClientId = "cliente 341&co";
const QByteArray ClientSecret = "segredo-do-cliente-42";

// Location paths differ by environment: the sandbox and pre-production share one path, and
// production uses the other.
const QString SandboxLoc = QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2/loc");
const QString ProductionLoc = QStringLiteral("/pix_recebimentos/v2/loc");

// The component and its bank client, linked and pointed at one stand-in.
struct Client {
    // pix is the component that holds settings shared with its PSP, such as the receiver,
    // environment, proxy, time-out and log; psp does the HTTPS work and reads them through the
    // link made by SetPSP.
    TPixCDLoc pix;
    TPixCDPSPItau psp;

    Client(TPixCDAmbienteLoc ambiente, const StandinPsp& server, const StandinPki& pki)
    {
        pix.Ambiente = ambiente;
        pix.Recebedor().SetNome(QStringLiteral("LOJA TESTE"));
        pix.Recebedor().SetCidade(QStringLiteral("SAO PAULO"));
        pix.SetPSP(&psp);
        // All three host entries point at the same server, so each test decides which server every
        // request reaches.
        psp.SetHosts(TItauHosts{server.baseUrl(), server.baseUrl(), server.baseUrl()});
        psp.SetArquivoCA(pki.caCertificate);
        psp.SetClientID(ClientId);
        psp.SetClientSecret(ClientSecret);
        psp.SetArquivoCertificado(pki.clientCertificate);
        psp.SetArquivoChavePrivada(pki.clientKey);
    }
};

class PspHttps : public ::testing::Test {
protected:
    // The servers and PKI are built once for the suite and shared by every test; initPixProcess
    // runs first. s_other is a third server that redirect tests use as a foreign host.
    static void SetUpTestSuite()
    {
        initPixProcess();
        s_dir = new QTemporaryDir;
        s_pki = new StandinPki(StandinPki::create(s_dir->filePath(QStringLiteral("pki"))));
        s_sandbox = startServer(false);
        s_production = startServer(true);
        s_other = startServer(false);
    }

    static void TearDownTestSuite()
    {
        // Servers are deleted before the PKI and the folder that hold their certificate files.
        for (StandinPsp* server : {s_sandbox, s_production, s_other})
            delete server;
        delete s_pki;
        delete s_dir;
    }

    static StandinPsp* startServer(bool production)
    {
        // The production flag changes which token path the server serves and whether it asks for a
        // client certificate.
        auto* server = new StandinPsp(StandinPspConfig::withPki(*s_pki, ClientId, ClientSecret, production));
        EXPECT_TRUE(server->start());
        return server;
    }

    void SetUp() override
    {
        // Recorded requests and injected faults are cleared, and the token lifetime is reset, so
        // each test starts from the same server state.
        for (StandinPsp* server : {s_sandbox, s_production, s_other}) {
            server->clearReceived();
            server->clearFaults();
            server->setTokenLifetime(3600);
        }
    }

    static std::unique_ptr<Client> client(TPixCDAmbienteLoc ambiente, const StandinPsp& server)
    {
        return std::make_unique<Client>(ambiente, server, *s_pki);
    }

    // A location that exists on the server, created through the client.
    static QString createdLocation(StandinPsp& server, TPixCDAmbienteLoc ambiente = ambTeste)
    {
        auto c = client(ambiente, server);
        // A separate client creates the location so the test's own client starts without a token.
        // Clearing the received list afterwards means later counts cover only the test's requests.
        EXPECT_TRUE(c->psp.epLoc().CriarLocation());
        server.clearReceived();
        return QString::number(c->psp.epLoc().LocCompleta().id);
    }

    static QList<StandinRequest> requestsTo(const StandinPsp& server, const QString& pathPart)
    {
        QList<StandinRequest> out;
        for (const StandinRequest& r : server.received()) {
            if (r.path.contains(pathPart))
                out << r;
        }
        return out;
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline StandinPki* s_pki = nullptr;
    static inline StandinPsp* s_sandbox = nullptr;
    static inline StandinPsp* s_production = nullptr;
    static inline StandinPsp* s_other = nullptr;
};

QString guidPattern()
{
    // Correlation ids must be uppercase GUIDs in braces.
    return QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
}

} // namespace

TEST_F(PspHttps, TokenAndLocationQueryInEachEnvironment)
{
    const struct {
        TPixCDAmbienteLoc ambiente;
        StandinPsp* server;
        QString tokenPath;
        QString locPath;
        bool certificate;
        bool sandboxToken;
    } cases[] = {
        {ambTeste, s_sandbox, QStringLiteral("/api/jwt"), SandboxLoc, false, true},
        {ambPreProducao, s_sandbox, QStringLiteral("/api/jwt"), SandboxLoc, false, false},
        {ambProducao, s_production, QStringLiteral("/as/token.oauth2"), ProductionLoc, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ambiente));
        const QString id = createdLocation(*c.server, c.ambiente);
        auto cl = client(c.ambiente, *c.server);
        ASSERT_TRUE(cl->psp.epLoc().ConsultarLocation(id));
        EXPECT_EQ(cl->psp.epLoc().LocCompleta().id, id.toLongLong());
        EXPECT_FALSE(cl->psp.epLoc().LocCompleta().location.isEmpty());

        const QList<StandinRequest> got = c.server->received();
        // Exactly two requests are expected: one token request, then one location query.
        ASSERT_EQ(got.size(), 2);
        const StandinRequest& token = got[0];
        const StandinRequest& loc = got[1];
        EXPECT_EQ(token.method, QStringLiteral("POST"));
        EXPECT_EQ(token.path, c.tokenPath);
        // The secret is sent as a form field, and the token request carries no Authorization
        // header.
        EXPECT_EQ(token.body, QByteArray("grant_type=client_credentials&client_id=cliente%20341%26co"
                                         "&client_secret=segredo-do-cliente-42"));
        EXPECT_EQ(token.header(QStringLiteral("Content-Type")),
                  QStringLiteral("application/x-www-form-urlencoded"));
        EXPECT_TRUE(token.header(QStringLiteral("Authorization")).isEmpty());
        EXPECT_TRUE(token.header(QStringLiteral("x-sandbox-token")).isEmpty());
        EXPECT_EQ(token.clientCertificate, c.certificate);

        EXPECT_EQ(loc.method, QStringLiteral("GET"));
        EXPECT_EQ(loc.path, c.locPath + QLatin1Char('/') + id);
        EXPECT_EQ(loc.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + cl->psp.Token);
        EXPECT_EQ(loc.header(QStringLiteral("Accept-Encoding")), QStringLiteral("gzip, compress, deflate"));
        EXPECT_EQ(loc.header(QStringLiteral("x-sandbox-token")),
                  c.sandboxToken ? cl->psp.Token : QString());
        EXPECT_EQ(loc.clientCertificate, c.certificate);
        for (const StandinRequest* r : {&token, &loc})
            EXPECT_TRUE(QRegularExpression(guidPattern()).match(r->header(QStringLiteral("x-correlationID"))).hasMatch());
        // Each request gets its own correlation id.
        EXPECT_NE(token.header(QStringLiteral("x-correlationID")), loc.header(QStringLiteral("x-correlationID")));
    }
}

TEST_F(PspHttps, ClientCertificateFromMemoryOrRefused)
{
    const QString id = createdLocation(*s_production, ambProducao);
    auto fromMemory = client(ambProducao, *s_production);
    QFile cert(s_pki->clientCertificate);
    QFile key(s_pki->clientKey);
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    // Setting certificate and key from memory clears the file path, and the query still succeeds.
    fromMemory->psp.SetCertificado(cert.readAll());
    fromMemory->psp.SetChavePrivada(key.readAll());
    EXPECT_TRUE(fromMemory->psp.ArquivoCertificado().isEmpty());
    EXPECT_TRUE(fromMemory->psp.epLoc().ConsultarLocation(id));

    auto without = client(ambProducao, *s_production);
    without->psp.SetArquivoCertificado(QString());
    without->psp.SetArquivoChavePrivada(QString());
    try {
        without->psp.epLoc().ConsultarLocation(id);
        FAIL() << "token request without a client certificate succeeded";
    } catch (const EPixHttpException& e) {
        // A handshake refused for lack of a client certificate gives no HTTP answer, and that is
        // reported as status 500 on the token POST.
        EXPECT_EQ(e.message(), QStringLiteral("Erro HTTP: 500, Metodo: POST, URL: %1/as/token.oauth2")
                                   .arg(s_production->baseUrl()));
    }
}

TEST_F(PspHttps, ServerCertificateIsAlwaysVerified)
{
    auto c = client(ambTeste, *s_sandbox);
    c->psp.SetArquivoCA(QString()); // the system store does not know the test CA
    EXPECT_THROW(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")), EPixHttpException);
    // Verification fails before any request reaches the server.
    EXPECT_TRUE(s_sandbox->received().isEmpty());
}

TEST_F(PspHttps, ServerCertificateForAnotherHostNameIsRefused)
{
    // Trusted CA, valid dates, but issued for "localhost" only: reached as
    // 127.0.0.1 the server is someone else; reached as localhost it is not.
    const auto [certificate, key] = s_pki->issueServer(s_dir->filePath(QStringLiteral("outro-nome")),
                                                       QStringLiteral("servidor-localhost"),
                                                       QStringLiteral("DNS:localhost"));
    StandinPspConfig config = StandinPspConfig::withPki(*s_pki, ClientId, ClientSecret, false);
    config.serverCertificate = certificate;
    config.serverKey = key;
    StandinPsp server(config);
    ASSERT_TRUE(server.start());
    const QString byName = QStringLiteral("https://localhost:%1").arg(server.port());
    for (const bool workerCache : {false, true}) {
        SCOPED_TRACE(workerCache);
        auto c = client(ambTeste, server);
        if (workerCache)
            c->psp.SetCacheTls(std::make_shared<TPixCacheTls>());
        EXPECT_THROW(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")), EPixHttpException);
        // Reached by IP address, the certificate issued for "localhost" is refused both with and
        // without the shared TLS cache, before any request is recorded.
        EXPECT_TRUE(server.received().isEmpty());

        c->psp.SetHosts(TItauHosts{byName, byName, byName});
        c->psp.epLoc().ConsultarLocation(QStringLiteral("1"));
        // Reached by name, the same server answers. It returns 404 because location "1" does not
        // exist.
        EXPECT_EQ(c->psp.epLoc().Problema().status, 404) << "the same server by its name answers";
        server.clearReceived();
    }
}

TEST_F(PspHttps, WorkerTlsCacheKeepsVerifyingAndReadsARenewedCertificate)
{
    const QString id = createdLocation(*s_production, ambProducao);
    // One cache is shared by every client that query() builds, as separate workers would share it.
    const auto cache = std::make_shared<TPixCacheTls>();
    const auto query = [&](const QString& caBundle, const QString& certificate, const QString& key) {
        auto c = client(ambProducao, *s_production);
        c->psp.SetCacheTls(cache);
        c->psp.SetArquivoCA(caBundle);
        c->psp.SetArquivoCertificado(certificate);
        c->psp.SetArquivoChavePrivada(key);
        return c->psp.epLoc().ConsultarLocation(id);
    };

    // The parsed trust is the bundle named, never more: the system store
    // does not know the test CA, so the exchange is refused.
    EXPECT_THROW(query(QString(), s_pki->clientCertificate, s_pki->clientKey), EPixHttpException);
    EXPECT_TRUE(s_production->received().isEmpty());

    // A second and third exchange resume the first one's session.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(query(s_pki->caCertificate, s_pki->clientCertificate, s_pki->clientKey));
    QList<StandinRequest> got = s_production->received();
    // Each query uses a new client, so each does a token request and a location query: 3 x 2 = 6.
    ASSERT_EQ(got.size(), 6);
    EXPECT_FALSE(got[0].sessionResumed);
    // The first request starts a full handshake, and the sixth resumes the cached session.
    EXPECT_TRUE(got[5].sessionResumed);
    for (const StandinRequest& r : got)
        EXPECT_TRUE(r.clientSubject.endsWith(QStringLiteral("CN=cliente-teste"))) << r.clientSubject.toStdString();

    // The certificate renewed in place (same paths) is read again.
    QTemporaryDir renewed;
    const QString certificate = renewed.filePath(QStringLiteral("cliente.pem"));
    const QString key = renewed.filePath(QStringLiteral("cliente.key"));
    ASSERT_TRUE(QFile::copy(s_pki->clientCertificate, certificate) && QFile::copy(s_pki->clientKey, key));
    // The copied files have the same content, so the first query from the new paths shows the
    // cache keys on the path.
    EXPECT_TRUE(query(s_pki->caCertificate, certificate, key));
    const auto [newCertificate, newKey] = s_pki->issueClient(renewed.filePath(QStringLiteral("novo")),
                                                            QStringLiteral("cliente-renovado"));
    QFile::remove(certificate);
    QFile::remove(key);
    // The files at the same paths are replaced with a newly issued pair; the next query must
    // present the new subject, so cached material is not reused once the files change.
    ASSERT_TRUE(QFile::copy(newCertificate, certificate) && QFile::copy(newKey, key));
    s_production->clearReceived();
    EXPECT_TRUE(query(s_pki->caCertificate, certificate, key));
    got = s_production->received();
    ASSERT_FALSE(got.isEmpty());
    EXPECT_TRUE(got.constLast().clientSubject.endsWith(QStringLiteral("CN=cliente-renovado")))
        << got.constLast().clientSubject.toStdString();
}

TEST_F(PspHttps, TokenRefusedAndEmptySecret)
{
    auto c = client(ambTeste, *s_sandbox);
    c->psp.SetClientSecret(QByteArray());
    try {
        c->psp.epLoc().ConsultarLocation(QStringLiteral("1"));
        FAIL() << "no error";
    } catch (const EPixHttpException& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Erro HTTP: 401, Metodo: POST, URL: %1/api/jwt").arg(s_sandbox->baseUrl()));
    }
    ASSERT_EQ(s_sandbox->received().size(), 1);
    // With an empty secret, the client_secret field is left out of the body entirely, not sent
    // empty.
    EXPECT_EQ(s_sandbox->received()[0].body, QByteArray("grant_type=client_credentials&client_id=cliente%20341%26co"));

    StandinFault noToken;
    noToken.pathContains = QStringLiteral("/api/jwt");
    noToken.status = 200;
    // A 200 answer without a token is treated as an authentication failure, not as success.
    noToken.body = R"({"token_type":"Bearer"})";
    s_sandbox->addFault(noToken);
    auto d = client(ambTeste, *s_sandbox);
    try {
        d->psp.epLoc().ConsultarLocation(QStringLiteral("1"));
        FAIL() << "no error";
    } catch (const EPixHttpException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Erro de Autenticação"));
    }
}

TEST_F(PspHttps, TokenReusedUntil401ThenRenewed)
{
    const QString id = createdLocation(*s_sandbox);
    auto c = client(ambTeste, *s_sandbox);
    ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    // The second query reuses the first token.
    EXPECT_EQ(requestsTo(*s_sandbox, QStringLiteral("/api/jwt")).size(), 1);

    StandinFault once;
    once.pathContains = QStringLiteral("/loc/");
    once.status = 401;
    // The fault answers the next location request with 401 once.
    s_sandbox->addFault(once);
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_FALSE(c->psp.Autenticado);
    EXPECT_EQ(c->psp.epLoc().Problema().status, 401);
    // After a 401, Autenticado is false, so the next call authenticates again, giving a second
    // token request.
    EXPECT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_EQ(requestsTo(*s_sandbox, QStringLiteral("/api/jwt")).size(), 2);
}

TEST_F(PspHttps, TokenWithoutLifetimeIsRenewedBeforeTheCall)
{
    const QString id = createdLocation(*s_sandbox);
    // A lifetime of 0 makes the token's validity the moment of the answer.
    s_sandbox->setTokenLifetime(0);
    auto c = client(ambTeste, *s_sandbox);
    ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    const qsizetype tokens = requestsTo(*s_sandbox, QStringLiteral("/api/jwt")).size();
    EXPECT_NE(c->psp.ValidadeToken, 0.0);
    // The validity is the moment of the answer: once the clock has passed it,
    // the next call asks for a new token first.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_EQ(requestsTo(*s_sandbox, QStringLiteral("/api/jwt")).size(), tokens + 1);
}

TEST_F(PspHttps, ProblemRecordsFromErrorAnswers)
{
    auto c = client(ambTeste, *s_sandbox);
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("999999")));
    const TPixProblema& p = c->psp.epLoc().Problema();
    EXPECT_EQ(p.status, 404);
    EXPECT_EQ(p.title, QString::fromUtf8("Location não encontrada"));
    EXPECT_EQ(p.detail, QString::fromUtf8("Location 999999 não encontrada"));

    StandinFault plain;
    plain.pathContains = QStringLiteral("/loc/");
    plain.status = 503;
    plain.body = "fora do ar";
    s_sandbox->addFault(plain);
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 503);
    EXPECT_EQ(c->psp.epLoc().Problema().title, QStringLiteral("Service Unavailable"));
    EXPECT_EQ(c->psp.epLoc().Problema().detail, QStringLiteral("fora do ar"));

    // SandboxStatusCode is passed as a query parameter that asks the server to answer with that
    // status.
    c->psp.SandboxStatusCode = QStringLiteral("422");
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 422);
    EXPECT_EQ(s_sandbox->received().last().query, QStringLiteral("status_code=422"));

    // An empty location id is refused with false, not with an exception.
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QString()));
}

TEST_F(PspHttps, NoHttpAnswerIsStatus500WithAnEmptyBody)
{
    auto c = client(ambTeste, *s_sandbox);
    // The hook supplies a token valid for one more day, so no token request is made and only the
    // location query tries to connect.
    c->psp.OnAntesAutenticar = [](QString& token, TDateTime& validade) {
        token = QStringLiteral("fornecido");
        validade = DayCount::now() + 1;
    };
    c->psp.SetHosts(TItauHosts{QStringLiteral("https://127.0.0.1:1"), QStringLiteral("https://127.0.0.1:1"),
                               QStringLiteral("https://127.0.0.1:1")});
    // Nothing answers on port 1; no answer maps to status 500 with an empty detail.
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 500);
    EXPECT_TRUE(c->psp.epLoc().Problema().detail.isEmpty());

    // Time-out: the answer comes later than the component waits.
    auto slow = client(ambTeste, *s_sandbox);
    // A 300 ms time-out against a 1500 ms delay gives no answer, so status 500 again.
    slow->pix.TimeOut = 300;
    StandinFault delay;
    delay.pathContains = QStringLiteral("/loc/");
    delay.delayMs = 1500;
    s_sandbox->addFault(delay);
    EXPECT_FALSE(slow->psp.epLoc().ConsultarLocation(QStringLiteral("1")));
    EXPECT_EQ(slow->psp.epLoc().Problema().status, 500);
}

TEST_F(PspHttps, ProxyOnlyWhenTheComponentNamesOne)
{
    const QString id = createdLocation(*s_sandbox);
    // Nothing listens on port 1: a request that goes through that proxy gets no answer.
    qputenv("https_proxy", "http://127.0.0.1:1");
    qputenv("HTTPS_PROXY", "http://127.0.0.1:1");
    auto direct = client(ambTeste, *s_sandbox);
    bool directOk = false;
    try {
        directOk = direct->psp.epLoc().ConsultarLocation(id);
    } catch (const Error&) {
    }
    qunsetenv("https_proxy");
    qunsetenv("HTTPS_PROXY");
    EXPECT_TRUE(directOk);

    s_sandbox->clearReceived();
    auto proxied = client(ambTeste, *s_sandbox);
    proxied->pix.Proxy().Host = QStringLiteral("127.0.0.1");
    proxied->pix.Proxy().Port = QStringLiteral("1");
    // With the component's own proxy pointing at port 1, the request never reaches the server.
    EXPECT_THROW(proxied->psp.epLoc().ConsultarLocation(id), EPixHttpException);
    EXPECT_TRUE(s_sandbox->received().isEmpty());
}

TEST_F(PspHttps, PackedAnswersAreUnpackedByTheirHeader)
{
    const QString id = createdLocation(*s_sandbox);
    // Each fault answers one location query with the body packed that way; the client must unpack
    // it before parsing.
    for (const char* packing : {"gzip", "deflate", "zip"}) {
        StandinFault fault;
        fault.pathContains = QStringLiteral("/loc/");
        fault.packing = QString::fromLatin1(packing);
        s_sandbox->addFault(fault);
        auto c = client(ambTeste, *s_sandbox);
        EXPECT_TRUE(c->psp.epLoc().ConsultarLocation(id)) << packing;
        EXPECT_EQ(c->psp.epLoc().LocCompleta().id, id.toLongLong()) << packing;
    }

    auto c = client(ambTeste, *s_sandbox);
    c->psp.OnAntesAutenticar = [](QString& token, TDateTime& validade) {
        token = QStringLiteral("x");
        validade = DayCount::now() + 1;
    };
    const QString url = s_sandbox->baseUrl() + SandboxLoc + QStringLiteral("/1");
    QByteArray gzipped;
    {
        StandinFault upper;
        upper.pathContains = QStringLiteral("/loc/");
        // A fault status of 0 leaves the normal 200 status in place, which the check below sees.
        upper.status = 0;
        upper.rawBody = QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xAB\xAE\x05\x00\x43\xBF\xA6\xA3\x02\x00\x00\x00", 22);
        upper.contentEncoding = QStringLiteral("GZIP");
        s_sandbox->addFault(upper);
        int code = 0;
        // TransmitirHttp returns the body as received: with the encoding named in uppercase, it is
        // expected to stay packed.
        EXPECT_TRUE(c->psp.TransmitirHttp(QStringLiteral("GET"), url, code, gzipped));
        EXPECT_EQ(code, 200);
        EXPECT_EQ(gzipped, upper.rawBody); // left packed
    }
    StandinFault truncated;
    truncated.pathContains = QStringLiteral("/loc/");
    // The first 12 bytes of the packed body are a broken stream under a lowercase "gzip" header;
    // failing to unpack counts as no answer: false, code 500, empty body.
    truncated.rawBody = gzipped.left(12);
    truncated.contentEncoding = QStringLiteral("gzip");
    s_sandbox->addFault(truncated);
    int code = 0;
    QByteArray body;
    EXPECT_FALSE(c->psp.TransmitirHttp(QStringLiteral("GET"), url, code, body));
    EXPECT_EQ(code, 500);
    EXPECT_TRUE(body.isEmpty());

    // The problem record shows no answer: no reason phrase, no packed bytes.
    s_sandbox->addFault(truncated);
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("1")));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 500);
    EXPECT_EQ(c->psp.epLoc().Problema().title, QString());
    EXPECT_TRUE(c->psp.epLoc().Problema().detail.isEmpty());
    TPixProblema viaHttp;
    // The problem record built from the last HTTP exchange also keeps no packed bytes.
    c->psp.AtribuirErroHTTPProblema(viaHttp);
    EXPECT_TRUE(viaHttp.detail.isEmpty());
}

TEST_F(PspHttps, RedirectRulesWithinThePspHosts)
{
    const QString id = createdLocation(*s_sandbox);
    const auto redirect = [](int status, int times, const QString& location) {
        StandinFault fault;
        fault.pathContains = QStringLiteral("/loc");
        fault.status = status;
        fault.times = times;
        fault.location = location;
        return fault;
    };

    // Twelve 302 answers: eleven are followed and the twelfth is returned.
    s_sandbox->addFault(redirect(302, 12, id));
    auto c = client(ambTeste, *s_sandbox);
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 302);
    EXPECT_EQ(requestsTo(*s_sandbox, QStringLiteral("/loc/")).size(), 12);
    s_sandbox->clearFaults();

    // 308 is not followed.
    s_sandbox->clearReceived();
    s_sandbox->addFault(redirect(308, 1, id));
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_EQ(c->psp.epLoc().Problema().status, 308);
    EXPECT_EQ(requestsTo(*s_sandbox, QStringLiteral("/loc/")).size(), 1);

    // A relative value is appended after the last "/" of the request URL.
    s_sandbox->clearReceived();
    // The request URL ends in "/loc/<id>"; the value is appended after its last "/", giving a
    // double slash. The recorded path does not include ";x=1".
    s_sandbox->addFault(redirect(302, 1, QStringLiteral("/novo;x=1")));
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(id));
    EXPECT_EQ(s_sandbox->received().last().path, SandboxLoc + QStringLiteral("//novo"));

    // An absolute URL on the same host is followed.
    s_sandbox->clearReceived();
    s_sandbox->addFault(redirect(301, 1, s_sandbox->baseUrl() + SandboxLoc + QLatin1Char('/') + id));
    EXPECT_TRUE(c->psp.epLoc().ConsultarLocation(id));

    // Method after 303 / 307 on a POST.
    const struct {
        int status;
        const char* method;
    } posts[] = {{303, "GET"}, {307, "POST"}, {302, "GET"}};
    for (const auto& p : posts) {
        s_sandbox->clearReceived();
        s_sandbox->addFault(redirect(p.status, 1, QStringLiteral("loc")));
        auto poster = client(ambTeste, *s_sandbox);
        poster->psp.epLoc().CriarLocation();
        const QList<StandinRequest> locs = requestsTo(*s_sandbox, QStringLiteral("/loc"));
        ASSERT_EQ(locs.size(), 2) << p.status;
        EXPECT_EQ(locs[1].method, QString::fromLatin1(p.method)) << p.status;
        // The server does not read a GET's body; its length shows it was sent.
        EXPECT_EQ(locs[1].header(QStringLiteral("Content-Length")), QString::number(locs[0].body.size()));
        if (locs[1].method == QLatin1String("POST")) {
            EXPECT_EQ(locs[1].body, locs[0].body);
        }
        EXPECT_EQ(locs[1].header(QStringLiteral("Authorization")), locs[0].header(QStringLiteral("Authorization")));
    }
}

TEST_F(PspHttps, RedirectsNeverCarryCredentialsElsewhere)
{
    const QString elsewhere = s_other->baseUrl() + QStringLiteral("/api/jwt");
    // Four kinds of target are tried: another HTTPS server, a protocol-relative URL, plain http,
    // and a value without a scheme.
    const QString targets[] = {elsewhere, QStringLiteral("//127.0.0.1:%1/api/jwt").arg(s_other->port()),
                               QStringLiteral("http://127.0.0.1:%1/api/jwt").arg(s_other->port()),
                               QStringLiteral("www.example.test/api/jwt")};
    // The redirect answers the token request, which carries the client secret, so following it
    // would send the secret elsewhere.
    for (int status : {307, 302}) {
        for (const QString& target : targets) {
            StandinFault fault;
            fault.pathContains = QStringLiteral("/api/jwt");
            fault.status = status;
            fault.location = target;
            s_sandbox->addFault(fault);
            auto c = client(ambTeste, *s_sandbox);
            try {
                c->psp.epLoc().ConsultarLocation(QStringLiteral("1"));
                ADD_FAILURE() << "redirect to " << target.toStdString() << " followed";
            } catch (const EPixHttpException& e) {
                // The redirect itself becomes the error, with its own status.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro HTTP: %1,").arg(status)));
            }
        }
    }
    // The other server must record nothing at all.
    EXPECT_TRUE(s_other->received().isEmpty());
}

TEST_F(PspHttps, CreatedLocationCarriesItsCopyAndPasteCode)
{
    auto c = client(ambTeste, *s_sandbox);
    c->psp.epLoc().LocSolicitada().Clear();
    // With the requested location cleared, the POST body holds only the charge type; the argument
    // string does not appear in the body.
    ASSERT_TRUE(c->psp.epLoc().CriarLocation(QStringLiteral("naoenviado")));
    const QList<StandinRequest> posts = requestsTo(*s_sandbox, QStringLiteral("/loc"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].body, QByteArray(R"({"tipoCob" : "cob"})"));
    EXPECT_EQ(posts[0].header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    const QString location = c->psp.epLoc().LocCompleta().location;
    // The copy-and-paste code is exactly the dynamic BR Code the component builds for the returned
    // location.
    EXPECT_EQ(c->psp.epLoc().CopiaECola(), c->pix.GerarQRCodeDinamico(location));

    auto noCity = client(ambTeste, *s_sandbox);
    // Without a city, the BR Code cannot be built; creation still succeeds, but the copy-and-paste
    // code is left empty.
    noCity->pix.Recebedor().Clear();
    noCity->pix.Recebedor().SetNome(QStringLiteral("LOJA"));
    EXPECT_TRUE(noCity->psp.epLoc().CriarLocation());
    EXPECT_TRUE(noCity->psp.epLoc().CopiaECola().isEmpty());
}

TEST_F(PspHttps, DetailedLogHoldsNoSecret)
{
    QFile keyFile(s_pki->clientKey);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray keyPem = keyFile.readAll();
    // The key goes to the TLS layer, and so to the level-4 line, as DER.
    const QByteArray keyDer = PemParaDer(keyPem);
    ASSERT_NE(keyDer, keyPem);
    // 32 bytes from the middle of the DER key serve as a marker: finding them in the log would
    // show key material was written.
    const QByteArray keyDerMiddle = keyDer.mid(keyDer.size() / 2 - 16, 32);
    for (const auto ambiente : {ambTeste, ambProducao}) {
        StandinPsp& server = ambiente == ambProducao ? *s_production : *s_sandbox;
        const QString id = createdLocation(server, ambiente);
        auto c = client(ambiente, server);
        c->psp.SetChavePrivada(keyPem);
        c->psp.SetSenhaPFX("senha-do-pfx");
        c->pix.NivelLog = 4;
        c->pix.ArqLOG = s_dir->filePath(QStringLiteral("pix-%1.log").arg(static_cast<int>(ambiente)));
        // With no hook, this client requests its own token, so its token and secret go through the
        // logged exchange.
        c->psp.OnAntesAutenticar = nullptr;
        ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
        // A second client authenticated by hand logs its token line.
        auto manual = client(ambiente, server);
        manual->psp.SetChavePrivada(keyPem);
        manual->pix.NivelLog = 4;
        manual->pix.ArqLOG = c->pix.ArqLOG;
        // The second client takes the first client's token through the hook, so the log records
        // that path too.
        manual->psp.OnAntesAutenticar = [&](QString& token, TDateTime& validade) {
            token = c->psp.Token;
            validade = DayCount::now() + 1;
        };
        ASSERT_TRUE(manual->psp.epLoc().ConsultarLocation(id));

        QFile log(c->pix.ArqLOG);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.contains("Resp.Body:")) << "level-4 lines missing";
        EXPECT_TRUE(text.contains("Efetuada autentica"));
        // Production sends the key and logs its line masked; the sandbox
        // sends no client material at all.
        if (ambiente == ambProducao)
            EXPECT_TRUE(text.contains("Http.Sock.SSL.PrivateKey: ***\r\n"));
        else
            EXPECT_FALSE(text.contains("Http.Sock.SSL.PrivateKey:"));
        EXPECT_FALSE(text.contains(keyDerMiddle));
        EXPECT_FALSE(text.contains(ClientSecret));
        // The token, refresh token and PFX password must never appear; level 4 writes bodies, so
        // this shows they are masked, not just left out.
        EXPECT_FALSE(text.contains(c->psp.Token.toLatin1()));
        EXPECT_FALSE(text.contains(c->psp.RefreshToken.toLatin1()));
        EXPECT_FALSE(text.contains("senha-do-pfx"));
    }
}

TEST_F(PspHttps, CertificateRequestAndRenewal)
{
    auto c = client(ambTeste, *s_sandbox);
    try {
        // Inside the try block, the missing ClientID must be the first error reported.
        c->psp.SetClientID(QByteArray());
        c->psp.GerarCertificadoCSR();
        FAIL() << "no error";
    } catch (const EPSPException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Propriedade ClientID não atribuida"));
    }
    c->psp.SetClientID(ClientId);
    // The receiver has no state (UF) yet, so CSR generation fails until it is set below.
    EXPECT_THROW(c->psp.GerarCertificadoCSR(), EPSPException); // no state
    c->pix.Recebedor().SetUF(QStringLiteral("SP"));
    c->pix.DadosAutomacao().NomeAplicacao = QStringLiteral("Quintrel");
    const QString csr = c->psp.GerarCertificadoCSR();
    EXPECT_TRUE(csr.startsWith(QStringLiteral("-----BEGIN CERTIFICATE REQUEST-----")));
    {
        const QByteArray pem = csr.toLatin1();
        BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
        X509_REQ* req = PEM_read_bio_X509_REQ(bio, nullptr, nullptr, nullptr);
        ASSERT_NE(req, nullptr);
        int digest = 0;
        int keyType = 0;
        OBJ_find_sigid_algs(X509_REQ_get_signature_nid(req), &digest, &keyType);
        EXPECT_EQ(digest, NID_sha512);
        // The request's signature checks against its own public key, and the digest is SHA-512.
        EXPECT_EQ(X509_REQ_verify(req, X509_REQ_get0_pubkey(req)), 1);
        QFile keyFile(s_pki->clientKey);
        ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
        const QByteArray keyPem = keyFile.readAll();
        BIO* keyBio = BIO_new_mem_buf(keyPem.constData(), static_cast<int>(keyPem.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        EXPECT_EQ(EVP_PKEY_eq(key, X509_REQ_get0_pubkey(req)), 1); // signed with the client's key
        EVP_PKEY_free(key);
        BIO_free(keyBio);
        char subject[512];
        X509_NAME_oneline(X509_REQ_get_subject_name(req), subject, sizeof subject);
        // The subject comes from ClientID, receiver name, application name, city, state and the
        // fixed country.
        EXPECT_STREQ(subject, "/CN=cliente 341&co/O=LOJA TESTE/OU=Quintrel/L=SAO PAULO/ST=SP/C=BR");
        X509_REQ_free(req);
        BIO_free(bio);
    }

    // The temporary token is sent as a Bearer token and the CSR as plain text, on the sandbox
    // path.
    const QString issued = c->psp.SolicitarCertificado(QStringLiteral("token-temporario"));
    EXPECT_TRUE(issued.startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    const StandinRequest request = s_sandbox->received().last();
    EXPECT_EQ(request.path, QStringLiteral("/sandboxapi/seguranca/v1/certificado/solicitacao"));
    EXPECT_EQ(request.header(QStringLiteral("Authorization")), QStringLiteral("Bearer token-temporario"));
    EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("text/plain"));

    auto prod = client(ambProducao, *s_production);
    prod->pix.Recebedor().SetUF(QStringLiteral("SP"));
    prod->pix.DadosAutomacao().NomeAplicacao = QStringLiteral("Quintrel");
    // Renewal in production uses the client certificate and the token obtained by a normal
    // authentication.
    EXPECT_TRUE(prod->psp.RenovarCertificado().startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    const StandinRequest renewal = s_production->received().last();
    EXPECT_EQ(renewal.path, QStringLiteral("/seguranca/v1/certificado/renovacao"));
    EXPECT_TRUE(renewal.clientCertificate);
    EXPECT_EQ(renewal.header(QStringLiteral("Authorization")), QStringLiteral("Bearer ") + prod->psp.Token);

    // In production the certificate request alone goes without the client
    // certificate (a server that asks for one but does not insist shows it).
    auto firstCertificate = client(ambProducao, *s_sandbox);
    firstCertificate->pix.Recebedor().SetUF(QStringLiteral("SP"));
    firstCertificate->pix.DadosAutomacao().NomeAplicacao = QStringLiteral("Quintrel");
    s_sandbox->clearReceived();
    firstCertificate->psp.SolicitarCertificado(QStringLiteral("token-temporario"));
    ASSERT_EQ(s_sandbox->received().size(), 1);
    EXPECT_EQ(s_sandbox->received()[0].path, QStringLiteral("/seguranca/v1/certificado/solicitacao"));
    EXPECT_FALSE(s_sandbox->received()[0].clientCertificate);
    firstCertificate->psp.RenovarCertificado();
    // Renewal needs authentication first, so two more requests follow, both with the client
    // certificate.
    ASSERT_EQ(s_sandbox->received().size(), 3); // token and renewal follow
    for (const StandinRequest& r : s_sandbox->received().mid(1))
        EXPECT_TRUE(r.clientCertificate) << r.path.toStdString();

    StandinFault refused;
    refused.pathContains = QStringLiteral("/certificado/renovacao");
    refused.status = 403;
    s_sandbox->addFault(refused);
    try {
        firstCertificate->psp.RenovarCertificado();
        FAIL() << "refused renewal accepted";
    } catch (const EPixHttpException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro HTTP: 403, Metodo: POST, URL: %1/seguranca/v1/certificado/renovacao")
                                   .arg(s_sandbox->baseUrl()));
    }
}

TEST_F(PspHttps, ConnectionCutMidBodyIsNoAnswer)
{
    const QString id = createdLocation(*s_sandbox);
    // Cuts after 0, 1 and 40 bytes of the answer all count as no answer: status 500 with an empty
    // detail.
    for (int cut : {0, 1, 40}) {
        StandinFault fault;
        fault.pathContains = QStringLiteral("/loc/");
        fault.cutAfter = cut;
        s_sandbox->addFault(fault);
        auto c = client(ambTeste, *s_sandbox);
        EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(id)) << cut;
        EXPECT_EQ(c->psp.epLoc().Problema().status, 500) << cut;
        EXPECT_TRUE(c->psp.epLoc().Problema().detail.isEmpty()) << cut;
    }
}

namespace {

// The client key, encrypted with a password, written beside the others.
QString encryptedClientKey(const StandinPki& pki, const QString& folder)
{
    QFile in(pki.clientKey);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray pem = in.readAll();
    BIO* src = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(src, nullptr, nullptr, nullptr);
    BIO* out = BIO_new(BIO_s_mem());
    const char password[] = "chave-secreta";
    // sizeof password includes the terminating NUL, so 1 is subtracted to pass only the password's
    // characters.
    PEM_write_bio_PKCS8PrivateKey(out, key, EVP_aes_256_cbc(), password, sizeof password - 1, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out, &data);
    const QString path = folder + QStringLiteral("/client-encrypted.key");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data, length);
    BIO_free(out);
    EVP_PKEY_free(key);
    BIO_free(src);
    return path;
}

} // namespace

// Runs in the suite and again under a pseudo-terminal (below): an encrypted
// key without its password must fail the request, never prompt for it.
TEST_F(PspHttps, EncryptedKeyWithoutPasswordIsNoAnswer)
{
    // The encrypted key file is written into the suite folder, which is shared by every test.
    const QString key = encryptedClientKey(*s_pki, s_dir->path());
    auto c = client(ambProducao, *s_production);
    c->psp.SetArquivoChavePrivada(key);
    try {
        c->psp.epLoc().ConsultarLocation(QStringLiteral("1"));
        FAIL() << "request with a locked key succeeded";
    } catch (const EPixHttpException& e) {
        // A key that cannot be decrypted fails the token POST, reported as status 500.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro HTTP: 500, Metodo: POST")));
    }
    const QString id = createdLocation(*s_production, ambProducao);
    auto unlocked = client(ambProducao, *s_production);
    unlocked->psp.SetArquivoChavePrivada(key);
    // SetSenhaPFX also supplies the password for a PEM key that is encrypted.
    unlocked->psp.SetSenhaPFX("chave-secreta");
    EXPECT_TRUE(unlocked->psp.epLoc().ConsultarLocation(id));

    QFile keyFile(key);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    auto fromMemory = client(ambProducao, *s_production);
    fromMemory->psp.SetChavePrivada(keyFile.readAll());
    fromMemory->psp.SetSenhaPFX("chave-secreta");
    EXPECT_TRUE(fromMemory->psp.epLoc().ConsultarLocation(id));
}

TEST_F(PspHttps, EncryptedKeyNeverPromptsOnATerminal)
{
    // Re-runs this same test binary, found through /proc/self/exe.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // script gives the child a pseudo-terminal while stdin comes from /dev/null, and timeout kills
    // it after 60 seconds. A prompt for the key password would block until killed, so the status
    // is not 0.
    const QString command =
        QStringLiteral("timeout 60 script -qec '%1 --gtest_filter=PspHttps.EncryptedKeyWithoutPasswordIsNoAnswer' "
                       "/dev/null < /dev/null > /dev/null 2>&1")
            .arg(self);
    const int status = std::system(command.toLocal8Bit().constData());
    EXPECT_EQ(status, 0);
}

namespace {

// The client certificate and key as a PFX with the old RC2/3DES ciphers.
QByteArray legacyPfx(const StandinPki& pki, const char* password)
{
    QFile certFile(pki.clientCertificate);
    QFile keyFile(pki.clientKey);
    EXPECT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QByteArray certPem = certFile.readAll();
    const QByteArray keyPem = keyFile.readAll();
    BIO* certBio = BIO_new_mem_buf(certPem.constData(), static_cast<int>(certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(keyPem.constData(), static_cast<int>(keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The key is encrypted with 3DES and the certificate with 40-bit RC2, with 2048 key iterations
    // and a MAC iteration count of 1.
    PKCS12* p12 = PKCS12_create(password, "cliente", key, cert, nullptr, NID_pbe_WithSHA1And3_Key_TripleDES_CBC,
                                NID_pbe_WithSHA1And40BitRC2_CBC, 2048, 1, 0);
    EXPECT_NE(p12, nullptr);
    unsigned char* der = nullptr;
    const int length = i2d_PKCS12(p12, &der);
    const QByteArray out(reinterpret_cast<const char*>(der), length);
    OPENSSL_free(der);
    PKCS12_free(p12);
    EVP_PKEY_free(key);
    X509_free(cert);
    BIO_free(keyBio);
    BIO_free(certBio);
    return out;
}

} // namespace

TEST_F(PspHttps, LegacyPfxFromFileOrMemory)
{
    const QByteArray pfx = legacyPfx(*s_pki, "senha-pfx");
    const QString path = s_dir->filePath(QStringLiteral("cliente.pfx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pfx);
    file.close();
    const QString id = createdLocation(*s_production, ambProducao);
    for (bool inMemory : {false, true}) {
        auto c = client(ambProducao, *s_production);
        // Clearing the PEM file settings leaves the PFX as the only source of client material.
        c->psp.SetArquivoCertificado(QString());
        c->psp.SetArquivoChavePrivada(QString());
        if (inMemory)
            c->psp.SetPFX(pfx);
        else
            c->psp.SetArquivoPFX(path);
        c->psp.SetSenhaPFX("senha-pfx");
        EXPECT_TRUE(c->psp.epLoc().ConsultarLocation(id)) << inMemory;
        EXPECT_TRUE(s_production->received().last().clientCertificate);
    }
}

TEST_F(PspHttps, HooksMayChangeRequestAndAnswer)
{
    const QString id = createdLocation(*s_sandbox);
    // handled = true tells the component the line was taken, so it is not written elsewhere.
    QStringList lines; // outlives the client, which logs while it is destroyed
    auto c = client(ambTeste, *s_sandbox);
    c->pix.NivelLog = 3;
    c->pix.QuandoGravarLog = [&](const QString& line, bool& handled) {
        lines << line;
        handled = true;
    };
    QString seenToken;
    c->psp.OnDepoisAutenticar = [&](const QString& token, TDateTime validade) {
        seenToken = token;
        EXPECT_GT(validade, DayCount::now());
    };
    c->psp.QuandoAcessarEndPoint = [&](const QString& endPoint, QString& url, QString&) {
        EXPECT_EQ(endPoint, QStringLiteral("/loc"));
        // The hook changes the URL after it is computed: the request asks for "999" but reaches
        // the created id.
        url.replace(QStringLiteral("/loc/999"), QStringLiteral("/loc/") + id);
    };
    c->psp.QuandoTransmitirHttp = [](QString&, QString&, QStringList& headers, QByteArray&) {
        headers << QStringLiteral("x-extra: 1");
    };
    c->psp.QuandoReceberRespostaEndPoint = [](const QString&, const QString&, const QString&, int& code,
                                              QByteArray&) { code = code == 200 ? 404 : code; };
    EXPECT_FALSE(c->psp.epLoc().ConsultarLocation(QStringLiteral("999")));
    EXPECT_EQ(seenToken, c->psp.Token);
    const StandinRequest last = s_sandbox->received().last();
    EXPECT_EQ(last.path, SandboxLoc + QLatin1Char('/') + id);
    EXPECT_EQ(last.header(QStringLiteral("x-extra")), QStringLiteral("1"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  ResultCode modificado: 200 -> 404")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  URL modificada: %1%2/999 -> %1%2/%3")
                                   .arg(s_sandbox->baseUrl(), SandboxLoc, id)));
}

TEST_F(PspHttps, FixedCorrelationIdIsSentTrimmed)
{
    const QString id = createdLocation(*s_sandbox);
    auto c = client(ambTeste, *s_sandbox);
    c->psp.SetxCorrelationID(QStringLiteral("  pedido-42  "));
    ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
    // Every request, the token request included, carries the fixed id with its spaces removed.
    for (const StandinRequest& r : s_sandbox->received())
        EXPECT_EQ(r.header(QStringLiteral("x-correlationID")), QStringLiteral("pedido-42")) << r.path.toStdString();
}

TEST_F(PspHttps, WorkersQueryInParallel)
{
    const QString sandboxId = createdLocation(*s_sandbox);
    const QString productionId = createdLocation(*s_production, ambProducao);
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            // Odd workers query production and even ones the sandbox; each iteration builds its
            // own client, so tokens and TLS setup run concurrently.
            const bool production = w % 2 == 1;
            for (int i = 0; i < 5; ++i) {
                auto c = client(production ? ambProducao : ambTeste, production ? *s_production : *s_sandbox);
                if (!c->psp.epLoc().ConsultarLocation(production ? productionId : sandboxId))
                    ++failures;
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(PspHttps, LogLinesCarryTheirTextsAtTheirLevels)
{
    const QString id = createdLocation(*s_sandbox);
    // Indexes 1 to 4 hold the log written at each level.
    QByteArray logs[5];
    for (int nivel = 1; nivel <= 4; ++nivel) {
        auto c = client(ambTeste, *s_sandbox);
        c->pix.NivelLog = nivel;
        c->pix.ArqLOG = s_dir->filePath(QStringLiteral("niveis-%1.log").arg(nivel));
        ASSERT_TRUE(c->psp.epLoc().ConsultarLocation(id));
        QFile file(c->pix.ArqLOG);
        // At level 1 no file may be written, and then the entry stays empty.
        if (file.open(QIODevice::ReadOnly))
            logs[nivel] = file.readAll();
    }
    const QString token = s_sandbox->baseUrl() + QStringLiteral("/api/jwt");
    const QString url = s_sandbox->baseUrl() + SandboxLoc + QLatin1Char('/') + id;
    // Each line is written from its level up, never below it.
    const struct {
        int nivel;
        QString linha;
    } lines[] = {
        {2, QStringLiteral("ConsultarLocation( %1 )\r\n").arg(id)},
        {3, QStringLiteral("PrepararHTTP\r\n")},
        {3, QStringLiteral("Autenticar\r\n")},
        {3, QStringLiteral("LimparHTTP\r\n")},
        {2, QStringLiteral("TransmitirHttp( POST, %1 )\r\n").arg(token)},
        {3, QStringLiteral("ConfigurarHTTP\r\n")},
        {4, QStringLiteral("ConfigurarProxy\r\n")},
        {4, QStringLiteral("ConfigurarTimeOut\r\n")},
        {3, QStringLiteral("ConfigurarHeaders( POST, %1 )\r\n").arg(token)},
        {3, QStringLiteral("  Req.Headers:\r\nAccept-Encoding: gzip, compress, deflate\r\nx-correlationID: {")},
        {3, QStringLiteral("  Req.Body:\r\ngrant_type=client_credentials&")},
        {2, QStringLiteral("  ResultCode: 200 - OK\r\n")},
        {4, QStringLiteral("  Sock.LastError: 0\r\n")},
        {4, QStringLiteral("  Resp.Headers:\r\n")},
        {3, QStringLiteral("Resp.Body:\r\n{")},
        {2, QStringLiteral("AcessarEndPoint( GET, /loc )\r\n")},
        {3, QStringLiteral("ConfigurarAutenticacao( GET, /loc )\r\n")},
        {4, QStringLiteral("CalcularURLEndPoint( GET, /loc )\r\n")},
        {4, QStringLiteral("  %1\r\n").arg(url)},
        {2, QStringLiteral("TransmitirHttp( GET, %1 )\r\n").arg(url)},
        {2, QStringLiteral("  ResultCode:200\r\n")},
        {3, QStringLiteral("  RespostaHttp: {")},
    };
    // Level 1 writes none of these lines.
    EXPECT_TRUE(logs[1].isEmpty()) << logs[1].toStdString();
    for (const auto& l : lines) {
        // Each log line starts with " - " after its prefix, so the match is anchored to the start
        // of the message.
        const QByteArray text = " - " + l.linha.toLatin1();
        EXPECT_TRUE(logs[l.nivel].contains(text)) << l.linha.toStdString();
        // The same text must be missing from the log one level lower.
        EXPECT_FALSE(logs[l.nivel - 1].contains(text)) << l.linha.toStdString();
    }
}
