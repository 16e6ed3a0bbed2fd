#include "common/DayCount.h"
#include "pix/BRCode.h"
#include "pix/PixCDLoc.h"
#include "pix/PixCDPSP.h"
#include "pix/PixCDPSPItau.h"
#include "pix/PixChave.h"
#include "pix/PixSecrets.h"
#include "pix/PixUnpack.h"
#include "pix/PixUrl.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

#include <csignal>

namespace {

QByteArray deflateWith(const QByteArray& data, int windowBits)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(data.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(static_cast<qsizetype>(s.total_out));
    deflateEnd(&s);
    return out;
}

// A client whose base address is fixed, to look at URL building offline.
class FixedBasePsp : public TPixCDPSP {
public:
    QString base;
    QString ObterURLAmbiente(int) override { return base; }
};

// A client whose token request only counts itself and hands out a token
// with the validity the test chose.
class CountingPsp : public TPixCDPSP {
public:
    int tokenRequests = 0;
    TDateTime nextValidity = 0;
    void Autenticar() override
    {
        ++tokenRequests;
        Token = QStringLiteral("t%1").arg(tokenRequests);
        ValidadeToken = nextValidity;
        Autenticado = true;
    }
};

} // namespace

TEST(PixAuthentication, RenewedOnlyAfterItsMomentOrAfter401)
{
    const TDateTime second = 1.0 / 86400;
    const struct {
        const char* name;
        TDateTime validity; // relative to now; 0 means none known
        bool renewed;
    } cases[] = {
        {"no expiry moment", 0, false},
        {"one second left: no safety margin", 1, false},
        {"expired a second ago", -1, true},
    };
    for (const auto& c : cases) {
        TPixCDLoc pix;
        CountingPsp psp;
        pix.SetPSP(&psp);
        psp.nextValidity = c.validity == 0 ? 0 : DayCount::now() + c.validity * second;
        psp.PrepararHTTP();
        psp.PrepararHTTP();
        EXPECT_EQ(psp.tokenRequests, c.renewed ? 3 : 1) << c.name; // renewed at each check
        EXPECT_EQ(psp.Token, QStringLiteral("t%1").arg(psp.tokenRequests)) << c.name;
    }

    TPixCDLoc pix;
    CountingPsp psp;
    pix.SetPSP(&psp);
    psp.PrepararHTTP();
    TPixProblema problema;
    psp.TratarRetornoComErro(403, QByteArray(), problema);
    psp.PrepararHTTP();
    EXPECT_EQ(psp.tokenRequests, 1);
    psp.TratarRetornoComErro(401, QByteArray(), problema);
    EXPECT_FALSE(psp.Autenticado);
    psp.PrepararHTTP();
    EXPECT_EQ(psp.tokenRequests, 2);

    // A token handed over by the callback needs no request, until a 401.
    CountingPsp manual;
    pix.SetPSP(&manual);
    manual.OnAntesAutenticar = [](QString& token, TDateTime& validade) {
        token = QStringLiteral("dado");
        validade = DayCount::now() + 1;
    };
    manual.PrepararHTTP();
    EXPECT_EQ(manual.tokenRequests, 0);
    EXPECT_EQ(manual.Token, QStringLiteral("dado"));
}

TEST(PixUrlEncoding, EscapesExactlyTheListedBytes)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("a b/c"), QStringLiteral("a%20b%2Fc")},
        {QStringLiteral("id&x"), QStringLiteral("id%26x")},
        {QStringLiteral("\"#%&+/:;<=>?@[\\]^`{|}"),
         QStringLiteral("%22%23%25%26%2B%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D")},
        {QStringLiteral("AZaz09-._~*!$'(),"), QStringLiteral("AZaz09-._~*!$'(),")},
        {QString::fromUtf8("São\x7F\t"), QStringLiteral("S%E3o%7F%09")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeUrlElement(c.in), c.out) << c.in.toStdString();
}

TEST(PixUrlEncoding, QueryParamsSkipEmptyNamesAndReadBack)
{
    TQueryParams params;
    params.Add(QStringLiteral("status_code"), QStringLiteral("400"));
    params.Add(QString(), QStringLiteral("x"));
    EXPECT_EQ(params.AsURL(), QStringLiteral("status_code=400"));
    params.Add(QStringLiteral("nome"), QStringLiteral("a b"));
    EXPECT_EQ(params.AsURL(), QStringLiteral("status_code=400&nome=a%20b"));

    params.SetAsURL(QStringLiteral("  ?a=1&b=x%20y "));
    EXPECT_EQ(params.Lines(), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=x y")}));
    params.SetAsURL(QString());
    EXPECT_EQ(params.AsURL(), QString());
}

TEST(PixUrlEncoding, EndpointUrlFromBasePathAndQuery)
{
    TPixCDLoc pix;
    FixedBasePsp psp;
    pix.SetPSP(&psp);
    psp.base = QStringLiteral(" https://psp.example.test/v2// ");
    EXPECT_EQ(psp.CalcularURLEndPoint(QStringLiteral("GET"), QStringLiteral(" /loc ")),
              QStringLiteral("https://psp.example.test/v2/loc"));
    psp.URLPathParams() << QStringLiteral("a b/c") << QStringLiteral("123");
    psp.URLQueryParams().Add(QStringLiteral("status_code"), QStringLiteral("400"));
    EXPECT_EQ(psp.CalcularURLEndPoint(QStringLiteral("GET"), QStringLiteral("/loc")),
              QStringLiteral("https://psp.example.test/v2/loc/a%20b%2Fc/123?status_code=400"));
}

TEST(PixUnpack, DecidesByTheFirstFourBytes)
{
    const QByteArray json = R"({"id":7,"location":"psp.example.test/qr/1"})";
    const QByteArray gzip = deflateWith(json, 16 + MAX_WBITS);
    const QByteArray zlib = deflateWith(json, MAX_WBITS);
    QByteArray zlibBestSpeed = deflateWith(json, MAX_WBITS);
    zlibBestSpeed[1] = static_cast<char>(0x01);
    QByteArray zip;
    {
        const QByteArray packed = deflateWith(json, -MAX_WBITS);
        const unsigned char header[30] = {0x50, 0x4B, 0x03, 0x04, 20, 0, 0, 0, 8, 0};
        zip = QByteArray(reinterpret_cast<const char*>(header), 30);
        zip[18] = static_cast<char>(packed.size() & 0xFF);
        zip[19] = static_cast<char>(packed.size() >> 8);
        zip[26] = 1;
        zip += "r" + packed;
    }
    const struct {
        const char* name;
        QByteArray body;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"gzip", gzip, json},
        {"zlib 78 9C", zlib, json},
        {"zip entry", zip, json},
        {"plain json", json, json},
        {"empty", QByteArray(), QByteArray()},
        {"three bytes", QByteArray("\x1F\x8B\x08", 3), QByteArray("\x1F\x8B\x08", 3)},
        {"zlib 78 01 stays packed", zlibBestSpeed, zlibBestSpeed},
        {"truncated gzip", gzip.left(gzip.size() / 2), std::nullopt},
        {"gzip header only", gzip.left(10), std::nullopt},
        {"corrupt zlib", QByteArray("\x78\x9C\xFF\xFF\xFF\xFF", 6), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unpackBody(c.body), c.expected) << c.name;
}

TEST(PixSecrets, LogLinesLoseEverySecret)
{
    const QStringList secrets{QStringLiteral("tok123456"), QStringLiteral("s3cr&t"),
                              QStringLiteral("s3cr%26t")};
    const struct {
        QString line;
        QString expected;
    } cases[] = {
        {QStringLiteral("Efetuada autenticação manual\r\n - Token: tok123456\r\n - Validade: x"),
         QStringLiteral("Efetuada autenticação manual\r\n - Token: ***\r\n - Validade: x")},
        {QStringLiteral("  Req.Headers:\r\nAuthorization:Bearer abc\r\nAccept-Encoding: gzip\r\nx-sandbox-token: abc"),
         QStringLiteral("  Req.Headers:\r\nAuthorization:***\r\nAccept-Encoding: gzip\r\nx-sandbox-token:***")},
        {QStringLiteral("  Req.Body:\r\ngrant_type=client_credentials&client_id=id&client_secret=s3cr%26t"),
         QStringLiteral("  Req.Body:\r\ngrant_type=client_credentials&client_id=id&client_secret=***")},
        {QStringLiteral(R"(Resp.Body:{"access_token":"zzz","expires_in":300,"refresh_token" : "rrr"})"),
         QStringLiteral(R"(Resp.Body:{"access_token":"***","expires_in":300,"refresh_token" : "***"})")},
        {QStringLiteral("\r\nHttp.Sock.SSL.PFX: \x01\x02\r\nx\r\nHttp.Sock.SSL.PrivateKey: k\r\ney\r\n"
                        "Http.Sock.SSL.CertificateFile: /c.pem\r\n"),
         QStringLiteral("\r\nHttp.Sock.SSL.PFX: ***\r\nHttp.Sock.SSL.PrivateKey: ***\r\n"
                        "Http.Sock.SSL.CertificateFile: /c.pem\r\n")},
        {QStringLiteral("chave -----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY----- fim"),
         QStringLiteral("chave -----BEGIN PRIVATE KEY-----*** fim")},
        {QStringLiteral("sem segredo: s3cr&t"), QStringLiteral("sem segredo: ***")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskSecrets(c.line, secrets), c.expected);
}

TEST(PixSecrets, ScrambledCredentialsRoundTripAndResetAuthentication)
{
    TPixCDPSP psp;
    psp.SetClientSecret("segredo");
    EXPECT_EQ(psp.ClientSecret(), QByteArray("segredo"));
    psp.Autenticado = true;
    psp.SetClientSecret("segredo");
    EXPECT_TRUE(psp.Autenticado);
    psp.SetClientID("outro");
    EXPECT_FALSE(psp.Autenticado);
}

TEST(PixCertificate, PathAndMaterialExcludeEachOtherEvenWhenEmpty)
{
    using Cert = TPSPCertificate;
    const struct {
        const char* pair;
        void (Cert::*setPath)(const QString&);
        void (Cert::*setMaterial)(const QByteArray&);
        const QString& (Cert::*path)() const;
        const QByteArray& (Cert::*material)() const;
        bool (Cert::*included)(const QString&, const QString&);
    } pairs[] = {
        {"certificate", &Cert::SetArquivoCertificado, &Cert::SetCertificado, &Cert::ArquivoCertificado,
         &Cert::Certificado, &Cert::VerificarSeIncluiCertificado},
        {"key", &Cert::SetArquivoChavePrivada, &Cert::SetChavePrivada, &Cert::ArquivoChavePrivada,
         &Cert::ChavePrivada, &Cert::VerificarSeIncluiChavePrivada},
        {"pfx", &Cert::SetArquivoPFX, &Cert::SetPFX, &Cert::ArquivoPFX, &Cert::PFX,
         &Cert::VerificarSeIncluiPFX},
    };
    const QString get = QStringLiteral("GET");
    const QString url = QStringLiteral("https://psp.example.test/v2/loc");
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.pair);
        Cert psp;
        (psp.*p.setMaterial)("material");
        (psp.*p.setPath)(QString());
        EXPECT_TRUE((psp.*p.material)().isEmpty());
        EXPECT_FALSE((psp.*p.included)(get, url)) << "material set earlier still sent";

        (psp.*p.setPath)(QStringLiteral(" /etc/psp/a.pem "));
        EXPECT_EQ((psp.*p.path)(), QStringLiteral("/etc/psp/a.pem"));
        (psp.*p.setMaterial)(QByteArray());
        EXPECT_TRUE((psp.*p.path)().isEmpty());
        EXPECT_FALSE((psp.*p.included)(get, url)) << "path set earlier still sent";
    }
}

TEST(PixChave, DetectsEachKeyType)
{
    const struct {
        const char* key;
        TPixTipoChave type;
    } cases[] = {
        {"52998224725", tchCPF},
        {"52998224724", tchNenhuma},
        {"11222333000181", tchCNPJ},
        {"11222333000180", tchNenhuma},
        {"+5511987654321", tchCelular},
        {"+551198765432a", tchNenhuma},
        {"fulano@example.com", tchEmail},
        {"fulano@", tchNenhuma},
        {"123e4567-e89b-12d3-a456-426614174000", tchAleatoria},
        {"123e4567_e89b-12d3-a456-426614174000", tchNenhuma},
        {"  52998224725  ", tchCPF},
        {"12ABC34501DE35", tchCNPJ},
        {" 12abc34501de35 ", tchCNPJ},
        {"A1B2C3D4E5F668", tchCNPJ},
        {"12ABC34501DE36", tchNenhuma},
        {"12.ABC.345/01DE-35", tchNenhuma},
        {"11.222.333/0001-81", tchNenhuma},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectarTipoChave(QString::fromLatin1(c.key)), c.type) << c.key;

    TPixCDPSP psp;
    psp.SetChavePIX(QStringLiteral(" fulano@example.com "));
    EXPECT_EQ(psp.ChavePIX(), QStringLiteral("fulano@example.com"));
    EXPECT_EQ(psp.TipoChave(), tchEmail);
    psp.SetChavePIX(QStringLiteral("12abc34501de35"));
    EXPECT_EQ(psp.ChavePIX(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(psp.TipoChave(), tchCNPJ);
    try {
        psp.SetChavePIX(QStringLiteral("xyz"));
        FAIL() << "invalid key accepted";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chave Inválida: xyz"));
    }
}

TEST(PixRecebedor, TrimsCutsAndValidates)
{
    TPixRecebedor r;
    r.SetNome(QString::fromUtf8("  Padaria São João da Esquina Ltda  "));
    EXPECT_EQ(r.Nome(), QStringLiteral("Padaria Sao Joao da Esqui"));
    r.SetCidade(QString::fromUtf8("São José dos Campos"));
    EXPECT_EQ(r.Cidade(), QStringLiteral("Sao Jose dos Ca"));
    r.SetCEP(QStringLiteral("12.345-678"));
    EXPECT_EQ(r.CEP(), QStringLiteral("12345678"));
    EXPECT_THROW(r.SetUF(QStringLiteral("XX")), EPixException);
    EXPECT_NO_THROW(r.SetUF(QStringLiteral("SP")));
    EXPECT_THROW(r.SetCodCategoriaComerciante(99), EPixException);
    EXPECT_NO_THROW(r.SetCodCategoriaComerciante(100));
}

TEST(PixCDLocComponent, QrCodeErrorsComeTogether)
{
    TPixCDLoc pix;
    try {
        pix.GerarQRCodeDinamico(QStringLiteral("psp.example.test/qr/1"));
        FAIL() << "no error";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Nome do Recebedor não informado\r\n"
                                                 "Cidade do Recebedor não informada\r\n"));
    }
    pix.Recebedor().SetNome(QStringLiteral("LOJA"));
    try {
        pix.GerarQRCodeEstatico(QStringLiteral("xyz"), Money::fromCents(1050));
        FAIL() << "no error";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("Cidade do Recebedor não informada\r\nChave Pix inválida\r\n"));
    }
    EXPECT_THROW(pix.GerarQRCodeEstatico(Money()), EPixException); // no PSP linked
    pix.Recebedor().SetCidade(QStringLiteral("SAO PAULO"));
    const QString code = pix.GerarQRCodeDinamico(QStringLiteral("https://psp.example.test/qr/1"));
    TPixBRCodeDinamico expected;
    expected.setMerchantName(QStringLiteral("LOJA"));
    expected.setMerchantCity(QStringLiteral("SAO PAULO"));
    expected.setURL(QStringLiteral("psp.example.test/qr/1"));
    EXPECT_EQ(code, expected.AsString());
}

TEST(PixCDLocComponent, LogLevelsHookAndFile)
{
    QTemporaryDir dir;
    TPixCDLoc pix;
    pix.ArqLOG = dir.filePath(QStringLiteral("pix.log"));
    pix.NivelLog = 0;
    pix.RegistrarLog(QStringLiteral("nivel 1"), 1);
    EXPECT_FALSE(QFile::exists(pix.ArqLOG));

    pix.NivelLog = 2;
    QStringList offered;
    pix.QuandoGravarLog = [&](const QString& line, bool& handled) {
        offered << line;
        handled = line.startsWith(QLatin1String("tratada"));
    };
    pix.RegistrarLog(QStringLiteral("tratada"), 1);
    pix.RegistrarLog(QStringLiteral("nivel 2"), 2);
    pix.RegistrarLog(QStringLiteral("nivel 3"), 3);
    EXPECT_EQ(offered.size(), 3);
    QFile file(pix.ArqLOG);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith(" - nivel 2\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 1);
}

TEST(PixCDLocComponent, LinkIsForgottenOnEitherSide)
{
    TPixCDLoc pix;
    QStringList lines;
    pix.QuandoGravarLog = [&](const QString& line, bool&) { lines << line; };
    {
        TPixCDPSP psp(QStringLiteral("meuPSP"));
        pix.SetPSP(&psp);
        EXPECT_EQ(psp.PixCD(), &pix);
    }
    EXPECT_EQ(pix.PSP(), nullptr);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Atribuindo PSP: TPixCDPSP, Nome: meuPSP"),
                                  QStringLiteral("Removendo PSP: TPixCDPSP, Nome: meuPSP")}));
    {
        TPixCDPSPItau itau(QStringLiteral("banco"));
        pix.SetPSP(&itau);
    }
    EXPECT_EQ(lines.last(), QStringLiteral("Removendo PSP: TPixCDPSPItau, Nome: banco"));
    TPixCDPSP psp;
    {
        TPixCDLoc other;
        other.SetPSP(&psp);
    }
    EXPECT_EQ(psp.PixCD(), nullptr);
}

TEST(PixProcess, AnyClientLeavesAPeerClosingItsConnectionHarmless)
{
    // This program never calls the process set-up itself.
    TPixCDPSP psp;
    struct sigaction action {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}
