// The Pix operations and the title's Pix methods over real HTTPS against the
// stand-in PSP on 127.0.0.1, under the Brazilian locale.

#include "boleto/TboTitulo.h"
#include "pix/PixCD.h"
#include "pix/PixProcess.h"
#include "pix/QrCode.h"

#include "StandinPki.h"
#include "StandinPsp.h"

#include "QStringPrinter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

const QByteArray ClientId = "cliente-341";
const QByteArray ClientSecret = "segredo-do-cliente-42";
const QString Chave = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");

const QString Api = QStringLiteral("/pix_recebimentos/v2");
const QString TokenPath = QStringLiteral("/as/token.oauth2");

QJsonObject json(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

QStringList methodsAndPaths(const QList<StandinRequest>& requests)
{
    QStringList out;
    for (const StandinRequest& r : requests)
        out << r.method + QLatin1Char(' ') + r.path;
    return out;
}

bool isTxId(const QString& text)
{
    return QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(text).hasMatch();
}

// A production stand-in (client certificate required) and its settings.
class PixFacade : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initPixProcess();
        s_dir = new QTemporaryDir;
        s_pki = new StandinPki(StandinPki::create(s_dir->filePath(QStringLiteral("pki"))));
        StandinPspConfig config = StandinPspConfig::withPki(*s_pki, ClientId, ClientSecret, true);
        s_server = new StandinPsp(config);
        ASSERT_TRUE(s_server->start());
        config.requireClientCertificate = false;
        s_sandbox = new StandinPsp(config);
        ASSERT_TRUE(s_sandbox->start());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        delete s_sandbox;
        delete s_pki;
        delete s_dir;
    }

    void SetUp() override
    {
        s_server->clearReceived();
        s_server->clearFaults();
    }

    static TConfiguracaoPix configuracao()
    {
        TConfiguracaoPix c;
        c.ChavePIX = Chave;
        c.RecebedorNome = QStringLiteral("Loja Teste");
        c.RecebedorCEP = QStringLiteral("01310-100");
        c.RecebedorCidade = QStringLiteral("São Paulo");
        c.RecebedorUF = QStringLiteral("SP");
        c.Ambiente = 1;
        c.TimeOut = 90000;
        c.CodigoBanco = 341;
        c.ClientID = QString::fromUtf8(ClientId);
        c.ClientSecret = QString::fromUtf8(ClientSecret);
        c.ArqChavePrivada = QStringLiteral("  ") + s_pki->clientKey + QStringLiteral(" ");
        c.ArqCertificado = s_pki->clientCertificate;
        c.Hosts = TItauHosts{s_server->baseUrl(), s_server->baseUrl(), s_server->baseUrl()};
        c.ArquivoCA = s_pki->caCertificate;
        return c;
    }

    // The title's settings as the monitor fills them.
    static void preencher(TEmissaoQrCode& e)
    {
        const TConfiguracaoPix c = configuracao();
        e.Gerar = 1;
        e.ChavePIX = c.ChavePIX;
        e.RecebedorNome = c.RecebedorNome;
        e.RecebedorCEP = c.RecebedorCEP;
        e.RecebedorCidade = c.RecebedorCidade;
        e.RecebedorUF = c.RecebedorUF;
        e.Ambiente = c.Ambiente;
        e.TimeOut = c.TimeOut;
        e.CodigoBanco = c.CodigoBanco;
        e.ClientID = c.ClientID;
        e.ClientSecret = c.ClientSecret;
        e.ArqChavePrivada = c.ArqChavePrivada;
        e.ArqCertificado = c.ArqCertificado;
        e.Hosts = c.Hosts;
        e.ArquivoCA = c.ArquivoCA;
    }

    // A charge with due date, which always goes with its payer.
    static TCobranca cobrancaComVencimento(double valor)
    {
        TCobranca cobranca;
        cobranca.Vencimento = DayCount::encode(2026, 12, 31);
        cobranca.ValorOriginal = valor;
        cobranca.CompradorNome = QStringLiteral("Fulano de Tal");
        cobranca.CompradorDocumento = QStringLiteral("529.982.247-25");
        return cobranca;
    }

    static TDadosQrCode novaCobrancaImediata(double valor = 10.5)
    {
        TCobranca cobranca;
        cobranca.ValorOriginal = valor;
        TDadosQrCode dados;
        TFQrCode::CriarCobrancaImediata(configuracao(), cobranca, dados);
        EXPECT_TRUE(isTxId(dados.IdTX));
        s_server->clearReceived();
        return dados;
    }

    static QJsonObject cobrancaNoServidor(const QString& txid)
    {
        for (const QJsonValue& v : s_server->charges().value(QStringLiteral("cobs")).toArray()) {
            const QJsonObject cob = v.toObject().value(QStringLiteral("cobranca")).toObject();
            if (cob.value(QStringLiteral("txid")).toString() == txid)
                return cob;
        }
        return {};
    }

    static inline QTemporaryDir* s_dir = nullptr;
    static inline StandinPki* s_pki = nullptr;
    static inline StandinPsp* s_server = nullptr;
    static inline StandinPsp* s_sandbox = nullptr;
};

} // namespace

// ---------------------------------------------------------------- locations

TEST_F(PixFacade, LocationCreatedThenQueried)
{
    TDadosQrCode criada;
    TFQrCode::CriarLocation(configuracao(), TCobranca(), criada);
    ASSERT_FALSE(criada.idLocation.isEmpty());
    EXPECT_TRUE(criada.Location.contains(QLatin1String("/qr/v2/")));
    EXPECT_TRUE(criada.IdTX.isEmpty());
    EXPECT_TRUE(criada.QrCode.startsWith(QLatin1String("000201")));
    QList<StandinRequest> got = s_server->received();
    EXPECT_EQ(methodsAndPaths(got),
              QStringList({QStringLiteral("POST ") + TokenPath, QStringLiteral("POST ") + Api + QStringLiteral("/loc")}));
    EXPECT_EQ(got.value(1).body, QByteArray("{\"tipoCob\" : \"cob\"}"));
    EXPECT_TRUE(got.value(1).clientCertificate);

    s_server->clearReceived();
    TCobranca cobranca;
    cobranca.QR_IDLOCATION = criada.idLocation;
    TDadosQrCode lida;
    TFQrCode::ConsultarLocation(configuracao(), cobranca, lida);
    EXPECT_EQ(lida.idLocation, criada.idLocation);
    EXPECT_EQ(lida.Location, criada.Location);
    EXPECT_TRUE(lida.IdTX.isEmpty());
    // The dynamic code of the location, with the receiver as configured.
    EXPECT_TRUE(lida.QrCode.contains(criada.Location));
    EXPECT_TRUE(lida.QrCode.contains(QLatin1String("5910Loja Teste6009Sao Paulo610801310100")));
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/loc/") + criada.idLocation}));

    // The component builds the QR of a location read back, so it needs a city.
    TConfiguracaoPix semCidade = configuracao();
    semCidade.RecebedorCidade.clear();
    try {
        TFQrCode::ConsultarLocation(semCidade, cobranca, lida);
        ADD_FAILURE() << "no exception";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cidade do Recebedor não informada\r\n"));
    }
}

TEST_F(PixFacade, ClientCertificateAsAPasswordProtectedPfxBundle)
{
    QTemporaryDir dir;
    const QString pfx = dir.filePath(QStringLiteral("cliente.P12"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), s_pki->clientCertificate,
                   QStringLiteral("-inkey"), s_pki->clientKey, QStringLiteral("-out"), pfx, QStringLiteral("-passout"),
                   QStringLiteral("pass:senha-do-pfx")});
    ASSERT_TRUE(openssl.waitForFinished() && openssl.exitCode() == 0);

    TConfiguracaoPix comPfx = configuracao();
    comPfx.ArqCertificado = pfx;
    comPfx.ArqChavePrivada.clear();
    comPfx.SenhaCertificado = QStringLiteral("senha-do-pfx");
    TDadosQrCode criada;
    TFQrCode::CriarLocation(comPfx, TCobranca(), criada);
    EXPECT_FALSE(criada.idLocation.isEmpty());
    EXPECT_TRUE(s_server->received().value(1).clientCertificate);

    // The wrong password opens nothing: no answer, nothing created.
    comPfx.SenhaCertificado = QStringLiteral("outra");
    s_server->clearReceived();
    EXPECT_THROW(TFQrCode::CriarLocation(comPfx, TCobranca(), criada), EPixHttpException);
    EXPECT_TRUE(s_server->received().isEmpty());
}

TEST_F(PixFacade, UnknownLocationGivesFourEmptyFields)
{
    TCobranca cobranca;
    cobranca.QR_IDLOCATION = QStringLiteral("987654321");
    TDadosQrCode dados{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    TFQrCode::ConsultarLocation(configuracao(), cobranca, dados);
    EXPECT_TRUE(dados.idLocation.isEmpty() && dados.Location.isEmpty() && dados.QrCode.isEmpty()
                && dados.IdTX.isEmpty());
    EXPECT_EQ(s_server->received().size(), 2);
}

TEST_F(PixFacade, OtherBanksReachNoPsp)
{
    for (double banco : {237.0, 341.0000001}) {
        SCOPED_TRACE(banco);
        TConfiguracaoPix c = configuracao();
        c.CodigoBanco = banco;
        TCobranca cobranca;
        cobranca.QR_TXID = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
        cobranca.QR_IDLOCATION = QStringLiteral("1");
        cobranca.QR_LOCATION = QStringLiteral("https://pix.example.test/qr/v2/abc");
        const TDadosQrCode cheio{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
        const std::function<void(TDadosQrCode&)> operacoes[] = {
            [&](TDadosQrCode& d) { TFQrCode::ConsultarLocation(c, cobranca, d); },
            [&](TDadosQrCode& d) { TFQrCode::CriarLocation(c, cobranca, d); },
            [&](TDadosQrCode& d) { TFQrCode::CriarCobrancaImediata(c, cobranca, d); },
            [&](TDadosQrCode& d) { TFQrCode::CriarCobranca(c, cobranca, d); },
        };
        for (const auto& operacao : operacoes) {
            TDadosQrCode d = cheio;
            operacao(d);
            EXPECT_TRUE(d.idLocation.isEmpty() && d.Location.isEmpty() && d.QrCode.isEmpty() && d.IdTX.isEmpty());
        }
        TDadosPagamento pagamento;
        TPixCobCompleta completa;
        EXPECT_FALSE(TFQrCode::ConsultarCobrancaImediata(c, cobranca, pagamento, completa));
        EXPECT_EQ(pagamento.Status, stcNENHUM);
        EXPECT_TRUE(completa.IsEmpty());
        EXPECT_FALSE(TFQrCode::CancelarCobranca(c, cobranca));

        TDadosQrCode local;
        TFQrCode::GerarQRCodeDinamicoLocIndependente(c, cobranca, local);
        EXPECT_TRUE(local.QrCode.startsWith(QLatin1String("000201")));
        EXPECT_TRUE(s_server->received().isEmpty());
    }
}

TEST_F(PixFacade, PixKeyIsCheckedOnlyWhenGiven)
{
    TConfiguracaoPix c = configuracao();
    c.ChavePIX.clear();
    TDadosQrCode criada;
    TFQrCode::CriarLocation(c, TCobranca(), criada);
    EXPECT_FALSE(criada.idLocation.isEmpty());

    s_server->clearReceived();
    c.ChavePIX = QStringLiteral("abc");
    try {
        TFQrCode::CriarLocation(c, TCobranca(), criada);
        FAIL() << "no exception";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chave Inválida: abc"));
    }
    EXPECT_TRUE(s_server->received().isEmpty());
}

// ---------------------------------------------------------------- immediate charges

TEST_F(PixFacade, ImmediateChargeCreatedQueriedReusedAndRenewed)
{
    TCobranca pedido;
    pedido.ValorOriginal = 10.5;
    pedido.TempoExpiracao = 3600;
    pedido.AlterarValor = true;
    TDadosQrCode criada;
    TFQrCode::CriarCobrancaImediata(configuracao(), pedido, criada);
    ASSERT_TRUE(isTxId(criada.IdTX));
    QList<StandinRequest> got = s_server->received();
    ASSERT_EQ(methodsAndPaths(got), QStringList({QStringLiteral("POST ") + TokenPath,
                                                 QStringLiteral("PUT ") + Api + QStringLiteral("/cob/") + criada.IdTX}));
    const QJsonObject corpo = json(got[1].body);
    EXPECT_EQ(corpo.value(QStringLiteral("chave")).toString(), Chave);
    EXPECT_EQ(corpo.value(QStringLiteral("valor")).toObject(),
              QJsonObject({{QStringLiteral("original"), QStringLiteral("10.50")},
                           {QStringLiteral("modalidadeAlteracao"), 1}}));
    EXPECT_EQ(corpo.value(QStringLiteral("calendario")).toObject().value(QStringLiteral("expiracao")).toInt(), 3600);
    EXPECT_FALSE(corpo.contains(QStringLiteral("devedor")));
    EXPECT_FALSE(corpo.contains(QStringLiteral("solicitacaoPagador")));
    const QJsonObject servidor = cobrancaNoServidor(criada.IdTX);
    EXPECT_EQ(criada.QrCode, servidor.value(QStringLiteral("pixCopiaECola")).toString());
    EXPECT_EQ(criada.Location, servidor.value(QStringLiteral("location")).toString());
    EXPECT_EQ(criada.idLocation,
              QString::number(servidor.value(QStringLiteral("loc")).toObject().value(QStringLiteral("id")).toInteger()));

    // Still active: the same charge, its QR rebuilt with the txid.
    s_server->clearReceived();
    TCobranca repetido = pedido;
    repetido.QR_TXID = criada.IdTX;
    repetido.QR_IDLOCATION = criada.idLocation;
    repetido.QR_LOCATION = criada.Location;
    TDadosQrCode reusada;
    TFQrCode::CriarCobrancaImediata(configuracao(), repetido, reusada);
    EXPECT_EQ(reusada.IdTX, criada.IdTX);
    EXPECT_EQ(reusada.idLocation, criada.idLocation);
    EXPECT_TRUE(reusada.QrCode.contains(QStringLiteral("0532") + criada.IdTX));
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/cob/") + criada.IdTX}));

    // Active, but its QR cannot be rebuilt without a city: a new charge instead.
    s_server->clearReceived();
    TConfiguracaoPix semCidade = configuracao();
    semCidade.RecebedorCidade.clear();
    TDadosQrCode substituta;
    TFQrCode::CriarCobrancaImediata(semCidade, repetido, substituta);
    ASSERT_TRUE(isTxId(substituta.IdTX));
    EXPECT_NE(substituta.IdTX, criada.IdTX);
    EXPECT_EQ(substituta.QrCode,
              cobrancaNoServidor(substituta.IdTX).value(QStringLiteral("pixCopiaECola")).toString());
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/cob/") + criada.IdTX,
                           QStringLiteral("PUT ") + Api + QStringLiteral("/cob/") + substituta.IdTX}));

    TDadosPagamento pagamento;
    TPixCobCompleta completa;
    ASSERT_TRUE(TFQrCode::ConsultarCobrancaImediata(configuracao(), repetido, pagamento, completa));
    EXPECT_EQ(pagamento.Status, stcATIVA);
    EXPECT_EQ(pagamento.Valor, 0);
    EXPECT_TRUE(pagamento.endToEndId.isEmpty());
    EXPECT_EQ(json(pagamento.Retorno).value(QStringLiteral("txid")).toString(), criada.IdTX);

    // Paid twice: the first payment is the one reported.
    ASSERT_TRUE(s_server->markPaid(criada.IdTX, QStringLiteral("10.50"), QStringLiteral("E1"),
                                   QStringLiteral("2026-12-10T22:30:00-03:00")));
    ASSERT_TRUE(s_server->markPaid(criada.IdTX, QStringLiteral("3.00"), QStringLiteral("E2"), {}));
    ASSERT_TRUE(TFQrCode::ConsultarCobrancaImediata(configuracao(), repetido, pagamento, completa));
    EXPECT_EQ(pagamento.Status, stcCONCLUIDA);
    EXPECT_EQ(completa.status, stcCONCLUIDA);
    EXPECT_EQ(completa.pix.size(), 2);
    EXPECT_EQ(pagamento.Valor, 10.5);
    EXPECT_EQ(pagamento.endToEndId, QStringLiteral("E1"));
    EXPECT_EQ(pagamento.DataHora, DayCount::encode(2026, 12, 10, 22, 30));

    // Concluded: a new charge under a new txid.
    s_server->clearReceived();
    TDadosQrCode nova;
    TFQrCode::CriarCobrancaImediata(configuracao(), repetido, nova);
    ASSERT_TRUE(isTxId(nova.IdTX));
    EXPECT_NE(nova.IdTX, criada.IdTX);
    EXPECT_NE(nova.idLocation, criada.idLocation);
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/cob/") + criada.IdTX,
                           QStringLiteral("PUT ") + Api + QStringLiteral("/cob/") + nova.IdTX}));
}

TEST_F(PixFacade, ImmediateChargeAlwaysSendsItsCalendar)
{
    const struct {
        int expiracao;
        QJsonObject calendario;
    } cases[] = {{0, QJsonObject()}, {3600, QJsonObject{{QStringLiteral("expiracao"), 3600}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiracao);
        s_server->clearReceived();
        TCobranca cobranca;
        cobranca.ValorOriginal = 7;
        cobranca.TempoExpiracao = c.expiracao;
        TDadosQrCode dados;
        TFQrCode::CriarCobrancaImediata(configuracao(), cobranca, dados);
        EXPECT_TRUE(isTxId(dados.IdTX));
        const QJsonObject corpo = json(s_server->received().value(1).body);
        ASSERT_TRUE(corpo.value(QStringLiteral("calendario")).isObject()) << corpo.keys().join(u',').toStdString();
        EXPECT_EQ(corpo.value(QStringLiteral("calendario")).toObject(), c.calendario);
    }
}

TEST_F(PixFacade, ChargesInTheSandboxFollowTheSameTrafficRules)
{
    const QString Sandbox = QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2/cob/");
    for (int ambiente : {0, 2}) {
        SCOPED_TRACE(ambiente);
        TConfiguracaoPix c = configuracao();
        c.Ambiente = ambiente;
        c.Hosts = TItauHosts{s_sandbox->baseUrl(), s_sandbox->baseUrl(), s_sandbox->baseUrl()};
        TCobranca cobranca;
        cobranca.ValorOriginal = 5;
        TDadosQrCode dados;
        TFQrCode::CriarCobrancaImediata(c, cobranca, dados);
        ASSERT_TRUE(isTxId(dados.IdTX));
        s_sandbox->clearReceived();
        cobranca.QR_TXID = dados.IdTX;
        TDadosPagamento pagamento;
        TPixCobCompleta completa;
        EXPECT_TRUE(TFQrCode::ConsultarCobrancaImediata(c, cobranca, pagamento, completa));
        const QList<StandinRequest> got = s_sandbox->received();
        ASSERT_EQ(methodsAndPaths(got), QStringList({QStringLiteral("POST /api/jwt"),
                                                     QStringLiteral("GET ") + Sandbox + dados.IdTX}));
        EXPECT_FALSE(got[1].clientCertificate);
        EXPECT_TRUE(got[1].header(QStringLiteral("Authorization")).startsWith(QLatin1String("Bearer ")));
        EXPECT_EQ(got[1].header(QStringLiteral("x-sandbox-token")).isEmpty(), ambiente == 2);
        EXPECT_TRUE(got[1].query.isEmpty());
    }
}

TEST_F(PixFacade, ChargeQueryWithoutTxIdLeavesOutputs)
{
    TDadosPagamento pagamento;
    pagamento.endToEndId = QStringLiteral("antes");
    TPixCobCompleta completa;
    completa.txid = QStringLiteral("antes");
    EXPECT_TRUE(TFQrCode::ConsultarCobrancaImediata(configuracao(), TCobranca(), pagamento, completa));
    EXPECT_EQ(pagamento.endToEndId, QStringLiteral("antes"));
    EXPECT_EQ(completa.txid, QStringLiteral("antes"));
    EXPECT_TRUE(s_server->received().isEmpty());
}

TEST_F(PixFacade, PayerRule)
{
    const struct {
        const char* nome;
        const char* documento;
        const char* cpf;
        const char* cnpj;
        const char* erro;
    } cases[] = {
        {"  ", "", nullptr, nullptr, nullptr},
        {" Fulano de Tal ", "529.982.247-25", "52998224725", nullptr, nullptr},
        {"Empresa Ltda", "11.222.333/0001-81", nullptr, "11222333000181", nullptr},
        {"Fulano", " - ", nullptr, nullptr, "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"},
        {"Fulano", "1234567890", nullptr, nullptr, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"Fulano", "529.982.247-24", nullptr, nullptr, "CPF inválido."},
        {"Empresa", "1122233300018", nullptr, nullptr, "CNPJ deve ter 14 dígitos. (Apenas números)"},
        {"Empresa", "11222333000182", nullptr, nullptr, "CNPJ inválido."},
        // Alphanumeric CNPJs: fourteen letters and digits, sent upper-case.
        {"Empresa Nova", "12ABC34501DE35", nullptr, "12ABC34501DE35", nullptr},
        {"Empresa Nova", "12.abc.345/01de-35", nullptr, "12ABC34501DE35", nullptr},
        {"Empresa Nova", "12ABC34501DE36", nullptr, nullptr, "CNPJ inválido."},
        {"Empresa Nova", "12ABC34501DE3X", nullptr, nullptr, "CNPJ inválido."},
        // Without fourteen letters and digits, the letters still do not count.
        {"Fulano", "CPF 529.982.247-25 X", "52998224725", nullptr, nullptr},
        {"Empresa Nova", "2ABC34501DE35", nullptr, nullptr, "CPF deve ter 11 dígitos. (Apenas números)"},
        {"Fulano", "ABC", nullptr, nullptr, "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.documento);
        s_server->clearReceived();
        TCobranca cobranca;
        cobranca.ValorOriginal = 1;
        cobranca.CompradorNome = QString::fromUtf8(c.nome);
        cobranca.CompradorDocumento = QString::fromUtf8(c.documento);
        TDadosQrCode dados;
        if (c.erro) {
            try {
                TFQrCode::CriarCobrancaImediata(configuracao(), cobranca, dados);
                ADD_FAILURE() << "no exception";
            } catch (const EPixException& e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.erro));
            }
            EXPECT_TRUE(s_server->received().isEmpty());
            continue;
        }
        TFQrCode::CriarCobrancaImediata(configuracao(), cobranca, dados);
        ASSERT_EQ(s_server->received().size(), 2);
        const QJsonObject corpo = json(s_server->received()[1].body);
        if (!c.cpf && !c.cnpj) {
            EXPECT_FALSE(corpo.contains(QStringLiteral("devedor")));
            continue;
        }
        QJsonObject devedor{{QStringLiteral("nome"), QString::fromUtf8(c.nome).trimmed()}};
        devedor.insert(c.cpf ? QStringLiteral("cpf") : QStringLiteral("cnpj"),
                       QString::fromUtf8(c.cpf ? c.cpf : c.cnpj));
        EXPECT_EQ(corpo.value(QStringLiteral("devedor")).toObject(), devedor);
    }
}

TEST_F(PixFacade, AlphanumericCnpjAsTheKeyAndAsThePayerOfADueDateCharge)
{
    TConfiguracaoPix c = configuracao();
    c.ChavePIX = QStringLiteral("12abc34501de35");
    TCobranca cobranca;
    cobranca.Vencimento = DayCount::encode(2026, 12, 31);
    cobranca.ValorOriginal = 10;
    cobranca.CompradorNome = QStringLiteral("Empresa Nova Ltda");
    cobranca.CompradorDocumento = QStringLiteral("a1.b2c.3d4/e5f6-68");
    TDadosQrCode dados;
    TFQrCode::CriarCobranca(c, cobranca, dados);
    EXPECT_FALSE(dados.IdTX.isEmpty());
    ASSERT_EQ(s_server->received().size(), 2);
    EXPECT_EQ(s_server->received()[1].method, QStringLiteral("PUT"));
    const QJsonObject corpo = json(s_server->received()[1].body);
    EXPECT_EQ(corpo.value(QStringLiteral("chave")).toString(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(corpo.value(QStringLiteral("devedor")).toObject(),
              (QJsonObject{{QStringLiteral("cnpj"), QStringLiteral("A1B2C3D4E5F668")},
                           {QStringLiteral("nome"), QStringLiteral("Empresa Nova Ltda")}}));
}

// ---------------------------------------------------------------- due-date charges

TEST_F(PixFacade, DueDateChargeAndItsDiscountGroups)
{
    for (int modalidade = 1; modalidade <= 6; ++modalidade) {
        SCOPED_TRACE(modalidade);
        s_server->clearReceived();
        TCobranca cobranca = cobrancaComVencimento(1234.5);
        cobranca.DiasPagarAposVenc = 30;
        cobranca.MultaModaliade = 2;
        cobranca.MultaValorPerc = 2;
        cobranca.JurosModaliade = 3;
        cobranca.JurosValorPerc = 1.25;
        cobranca.DescontoModaliade = modalidade;
        cobranca.DescontoValorPerc = 1.5;
        TDadosQrCode dados;
        TFQrCode::CriarCobranca(configuracao(), cobranca, dados);
        ASSERT_TRUE(isTxId(dados.IdTX));
        EXPECT_FALSE(dados.idLocation.isEmpty());
        EXPECT_FALSE(dados.QrCode.isEmpty());
        const QList<StandinRequest> got = s_server->received();
        ASSERT_EQ(got.size(), 2);
        EXPECT_EQ(got[1].method, QStringLiteral("PUT"));
        EXPECT_EQ(got[1].path, Api + QStringLiteral("/cobv/") + dados.IdTX);
        const QJsonObject corpo = json(got[1].body);
        EXPECT_EQ(corpo.value(QStringLiteral("calendario")).toObject(),
                  QJsonObject({{QStringLiteral("dataDeVencimento"), QStringLiteral("2026-12-31")},
                               {QStringLiteral("validadeAposVencimento"), 30}}));
        const QJsonObject valor = corpo.value(QStringLiteral("valor")).toObject();
        EXPECT_EQ(valor.value(QStringLiteral("original")).toString(), QStringLiteral("1234.50"));
        EXPECT_EQ(valor.value(QStringLiteral("multa")).toObject(),
                  QJsonObject({{QStringLiteral("modalidade"), 2}, {QStringLiteral("valorPerc"), QStringLiteral("2.00")}}));
        EXPECT_EQ(valor.value(QStringLiteral("juros")).toObject(),
                  QJsonObject({{QStringLiteral("modalidade"), 3}, {QStringLiteral("valorPerc"), QStringLiteral("1.25")}}));
        QJsonObject desconto{{QStringLiteral("modalidade"), modalidade}};
        if (modalidade <= 2)
            desconto.insert(QStringLiteral("descontoDataFixa"),
                            QJsonArray{QJsonObject{{QStringLiteral("data"), QStringLiteral("2026-12-31")},
                                                   {QStringLiteral("valorPerc"), QStringLiteral("1.50")}}});
        else
            desconto.insert(QStringLiteral("valorPerc"), QStringLiteral("1.50"));
        EXPECT_EQ(valor.value(QStringLiteral("desconto")).toObject(), desconto);
    }
}

TEST_F(PixFacade, ValuesOutOfRangeAreRefusedBeforeAnyRequest)
{
    const struct {
        int ambiente;
        int multa;
        int juros;
        int desconto;
        double valor;
        const char* message;
    } cases[] = {
        {3, 0, 0, 0, 10, "Ambiente inválido: 3"},
        {-1, 0, 0, 0, 10, "Ambiente inválido: -1"},
        {1, 3, 0, 0, 10, "Modalidade de multa inválida: 3"},
        {1, 0, 9, 0, 10, "Modalidade de juros inválida: 9"},
        {1, 0, 0, 7, 10, "Modalidade de desconto inválida: 7"},
        {1, 0, 0, -2, 10, "Modalidade de desconto inválida: -2"},
        {1, 0, 0, 0, 1e300, "Valor inválido: 1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        s_server->clearReceived();
        TConfiguracaoPix configuracaoErrada = configuracao();
        configuracaoErrada.Ambiente = c.ambiente;
        TCobranca cobranca = cobrancaComVencimento(c.valor);
        cobranca.MultaModaliade = c.multa;
        cobranca.JurosModaliade = c.juros;
        cobranca.DescontoModaliade = c.desconto;
        TDadosQrCode dados;
        try {
            TFQrCode::CriarCobranca(configuracaoErrada, cobranca, dados);
            ADD_FAILURE() << "no exception";
        } catch (const EPixException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(s_server->received().isEmpty());
    }
}

TEST_F(PixFacade, DueDateChargeWithoutPayerIsRefusedBeforeAnyRequest)
{
    for (const char* nome : {"", "   "}) {
        SCOPED_TRACE(nome);
        TCobranca cobranca = cobrancaComVencimento(10);
        cobranca.CompradorNome = QString::fromUtf8(nome);
        cobranca.CompradorDocumento.clear();
        TDadosQrCode dados;
        try {
            TFQrCode::CriarCobranca(configuracao(), cobranca, dados);
            ADD_FAILURE() << "no exception";
        } catch (const EPixException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Devedor não informado: a cobrança com vencimento exige o "
                                                  "Nome e o CPF ou CNPJ do Devedor"));
        }
        EXPECT_TRUE(s_server->received().isEmpty());
    }
}

TEST_F(PixFacade, CancellationRemovesTheDueDateCharge)
{
    TCobranca cobranca = cobrancaComVencimento(50);
    TDadosQrCode dados;
    TFQrCode::CriarCobranca(configuracao(), cobranca, dados);
    ASSERT_TRUE(isTxId(dados.IdTX));

    s_server->clearReceived();
    EXPECT_TRUE(TFQrCode::CancelarCobranca(configuracao(), TCobranca()));
    EXPECT_TRUE(s_server->received().isEmpty());

    cobranca.QR_TXID = dados.IdTX;
    EXPECT_TRUE(TFQrCode::CancelarCobranca(configuracao(), cobranca));
    const QList<StandinRequest> got = s_server->received();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1].method, QStringLiteral("PATCH"));
    EXPECT_EQ(got[1].path, Api + QStringLiteral("/cobv/") + dados.IdTX);
    EXPECT_EQ(json(got[1].body), QJsonObject({{QStringLiteral("status"), QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR")}}));
    EXPECT_EQ(cobrancaNoServidor(dados.IdTX).value(QStringLiteral("status")).toString(),
              QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR"));

    cobranca.QR_TXID = QStringLiteral("00000000000000000000000000000000");
    EXPECT_FALSE(TFQrCode::CancelarCobranca(configuracao(), cobranca));
}

TEST_F(PixFacade, ParallelOperationsShareNothing)
{
    TDadosQrCode criada;
    TFQrCode::CriarLocation(configuracao(), TCobranca(), criada);
    ASSERT_FALSE(criada.idLocation.isEmpty());
    s_server->clearReceived();
    constexpr int Threads = 4;
    std::vector<TDadosQrCode> lidas(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([&, i] {
            TCobranca cobranca;
            cobranca.QR_IDLOCATION = criada.idLocation;
            TFQrCode::ConsultarLocation(configuracao(), cobranca, lidas[static_cast<size_t>(i)]);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (const TDadosQrCode& lida : lidas)
        EXPECT_EQ(lida.Location, criada.Location);
    // Each operation its own token.
    EXPECT_EQ(s_server->received().size(), 2 * Threads);
}

// ---------------------------------------------------------------- the title

TEST_F(PixFacade, MonitorQueryOfPaidActiveAndUnknownLocations)
{
    const TDadosQrCode paga = novaCobrancaImediata(10.5);
    const TDadosQrCode ativa = novaCobrancaImediata(20);
    ASSERT_TRUE(s_server->markPaid(paga.IdTX, QStringLiteral("10.50"), QStringLiteral("E2E-PAGA"),
                                   QStringLiteral("2026-12-11T01:30:00Z")));

    // One title object for every title, as the worker uses it.
    TboTitulo titulo;
    preencher(titulo.EmissaoQrCode());

    titulo.EmissaoQrCode().idLocation = paga.idLocation;
    std::unique_ptr<TConsultaImediata> r = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_EQ(r->QrCodePIX.IdTX, paga.IdTX);
    EXPECT_EQ(r->QrCodePIX.idLocation, paga.idLocation);
    EXPECT_EQ(r->ConsultaJson, paga.IdTX);
    EXPECT_EQ(r->CobCompleta.status, stcCONCLUIDA);
    EXPECT_EQ(r->DadosPagamento.Status, stcCONCLUIDA);
    EXPECT_EQ(r->DadosPagamento.Valor, 10.5);
    EXPECT_EQ(r->DadosPagamento.endToEndId, QStringLiteral("E2E-PAGA"));
    EXPECT_EQ(r->DadosPagamento.DataHora, DayCount::encode(2026, 12, 11, 1, 30));
    EXPECT_EQ(json(r->RetornoJson.toUtf8()).value(QStringLiteral("txid")).toString(), paga.IdTX);
    EXPECT_EQ(titulo.EmissaoQrCode().TXID, paga.IdTX);
    EXPECT_EQ(titulo.QRCodePix().IdTX, paga.IdTX);
    // Token, location, token, charge: nothing is reused across operations.
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/loc/") + paga.idLocation,
                           QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/cob/") + paga.IdTX}));

    s_server->clearReceived();
    titulo.EmissaoQrCode().idLocation = ativa.idLocation;
    r = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_EQ(r->QrCodePIX.IdTX, ativa.IdTX);
    EXPECT_EQ(r->CobCompleta.status, stcATIVA);
    EXPECT_EQ(r->DadosPagamento.Status, stcATIVA);
    EXPECT_EQ(r->DadosPagamento.Valor, 0);
    EXPECT_TRUE(r->DadosPagamento.endToEndId.isEmpty());
    EXPECT_EQ(json(r->DadosPagamento.Retorno).value(QStringLiteral("status")).toString(), QStringLiteral("ATIVA"));
    EXPECT_EQ(s_server->received().size(), 4);

    s_server->clearReceived();
    titulo.EmissaoQrCode().idLocation = QStringLiteral("987654321");
    r = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_TRUE(r->QrCodePIX.IdTX.isEmpty());
    EXPECT_TRUE(r->ConsultaJson.isEmpty());
    EXPECT_TRUE(r->CobCompleta.IsEmpty());
    EXPECT_EQ(r->DadosPagamento.Status, stcNENHUM);
    EXPECT_TRUE(titulo.QRCodePix().IdTX.isEmpty() && titulo.QRCodePix().idLocation.isEmpty());
    EXPECT_EQ(s_server->received().size(), 2);

    // A refused token is no error of the query: it finds nothing.
    StandinFault recusa;
    recusa.pathContains = TokenPath;
    recusa.status = 401;
    s_server->addFault(recusa);
    titulo.EmissaoQrCode().idLocation = paga.idLocation;
    r = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_TRUE(r->QrCodePIX.IdTX.isEmpty());
    EXPECT_EQ(r->DadosPagamento.Status, stcNENHUM);

    // The location alone.
    s_server->clearReceived();
    titulo.EmissaoQrCode().idLocation = ativa.idLocation;
    titulo.EmissaoQrCode().TXID = QStringLiteral("VELHO");
    const TQrCodePIX& holder = titulo.ConsultarLocation();
    EXPECT_EQ(holder.IdTX, ativa.IdTX);
    EXPECT_EQ(holder.idLocation, ativa.idLocation);
    EXPECT_FALSE(holder.QrCode.isEmpty());
    EXPECT_TRUE(titulo.EmissaoQrCode().TXID.isEmpty());
    EXPECT_EQ(s_server->received().size(), 2);
}

TEST_F(PixFacade, QueryNeverCarriesTheTxIdOfThePreviousTitle)
{
    const TDadosQrCode paga = novaCobrancaImediata(10.5);
    ASSERT_TRUE(s_server->markPaid(paga.IdTX, {}, QStringLiteral("E2E-A"), {}));

    TboTitulo titulo;
    preencher(titulo.EmissaoQrCode());
    titulo.EmissaoQrCode().idLocation = paga.idLocation;
    ASSERT_EQ(titulo.ConsultarCobrancaImediataTXId()->DadosPagamento.Status, stcCONCLUIDA);

    // Title B after A: a zero, then ids that are no number.
    for (const char* id : {"0", "abc", ""}) {
        SCOPED_TRACE(id);
        s_server->clearReceived();
        titulo.EmissaoQrCode().idLocation = QString::fromUtf8(id);
        const std::unique_ptr<TConsultaImediata> r = titulo.ConsultarCobrancaImediataTXId();
        EXPECT_TRUE(r->QrCodePIX.IdTX.isEmpty());
        EXPECT_TRUE(r->CobCompleta.IsEmpty());
        EXPECT_EQ(r->DadosPagamento.Status, stcNENHUM);
        EXPECT_TRUE(titulo.QRCodePix().IdTX.isEmpty());
        EXPECT_TRUE(titulo.QRCodePix().QrCode.isEmpty());
        EXPECT_TRUE(s_server->received().isEmpty());
    }

    // A location read with no city for its QR: no txid, no charge query.
    s_server->clearReceived();
    titulo.EmissaoQrCode().idLocation = paga.idLocation;
    titulo.EmissaoQrCode().RecebedorCidade.clear();
    const std::unique_ptr<TConsultaImediata> semCidade = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_TRUE(semCidade->QrCodePIX.IdTX.isEmpty());
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("GET ") + Api + QStringLiteral("/loc/") + paga.idLocation}));

    // Gerar other than 1: nothing is asked and the holder stays as it was.
    s_server->clearReceived();
    titulo.QRCodePix().IdTX = QStringLiteral("ANTERIOR");
    titulo.EmissaoQrCode().Gerar = 0;
    titulo.EmissaoQrCode().RecebedorCidade = QStringLiteral("Sao Paulo");
    const std::unique_ptr<TConsultaImediata> desligado = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_TRUE(desligado->QrCodePIX.IdTX.isEmpty());
    EXPECT_EQ(titulo.QRCodePix().IdTX, QStringLiteral("ANTERIOR"));
    EXPECT_TRUE(s_server->received().isEmpty());
}

TEST_F(PixFacade, TitleEmissionMethods)
{
    TboTitulo titulo;
    TEmissaoQrCode& e = titulo.EmissaoQrCode();
    preencher(e);
    e.ValorOriginal = 99.9;
    e.Vencimento = DayCount::encode(2026, 12, 31);
    e.CompradorNome = QStringLiteral("Fulano de Tal");
    e.CompradorDocumento = QStringLiteral("52998224725");

    // Immediate charge: the holder takes the new charge; the settings lose the txid.
    e.TXID = QStringLiteral("VELHO");
    const TQrCodePIX imediata = titulo.GerarCobrancaImediataPix();
    EXPECT_TRUE(isTxId(imediata.IdTX));
    EXPECT_FALSE(imediata.QrCode.isEmpty());
    EXPECT_TRUE(e.TXID.isEmpty());

    // Due-date charge: the known one is removed first, then a new one made.
    const TQrCodePIX primeira = titulo.GerarCobrancaPix();
    ASSERT_TRUE(isTxId(primeira.IdTX));
    s_server->clearReceived();
    e.TXID = primeira.IdTX;
    const TQrCodePIX segunda = titulo.GerarCobrancaPix();
    ASSERT_TRUE(isTxId(segunda.IdTX));
    EXPECT_NE(segunda.IdTX, primeira.IdTX);
    EXPECT_EQ(methodsAndPaths(s_server->received()),
              QStringList({QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("PATCH ") + Api + QStringLiteral("/cobv/") + primeira.IdTX,
                           QStringLiteral("POST ") + TokenPath,
                           QStringLiteral("PUT ") + Api + QStringLiteral("/cobv/") + segunda.IdTX}));
    // A removal that fails (here its token is refused) does not stop the new charge.
    StandinFault falha;
    falha.pathContains = TokenPath;
    falha.status = 401;
    s_server->addFault(falha);
    e.TXID = segunda.IdTX;
    EXPECT_TRUE(isTxId(titulo.GerarCobrancaPix().IdTX));

    // Location: created when none is known, else its QR built here.
    e.idLocation.clear();
    e.TXID.clear();
    s_server->clearReceived();
    const TQrCodePIX location = titulo.GerarLocationPix();
    ASSERT_FALSE(location.idLocation.isEmpty());
    EXPECT_EQ(s_server->received().size(), 2);
    s_server->clearReceived();
    e.idLocation = location.idLocation;
    e.Location = location.Location;
    e.TXID = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
    const TQrCodePIX local = titulo.GerarLocationPix();
    EXPECT_EQ(local.IdTX, e.TXID);
    EXPECT_EQ(local.Location, location.Location);
    EXPECT_TRUE(local.QrCode.contains(QStringLiteral("0532") + e.TXID));
    EXPECT_TRUE(s_server->received().isEmpty());

    // Errors reach the caller.
    e.RecebedorNome.clear();
    try {
        titulo.GerarLocationPix();
        ADD_FAILURE() << "no exception";
    } catch (const EPixException& ex) {
        EXPECT_EQ(ex.message(), QStringLiteral("Campo obrigatório, não informado: MerchantName"));
    }
    e.RecebedorNome = QStringLiteral("Loja Teste");
    e.CompradorDocumento.clear();
    try {
        titulo.GerarCobrancaImediataPix();
        ADD_FAILURE() << "no exception";
    } catch (const EPixException& ex) {
        EXPECT_EQ(ex.message(),
                  QStringLiteral("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ"));
    }

    // Gerar other than 1 empties the holder without a request.
    s_server->clearReceived();
    e.Gerar = 2;
    using Metodo = TQrCodePIX& (TboTitulo::*)();
    for (Metodo metodo : {&TboTitulo::GerarCobrancaImediataPix, &TboTitulo::GerarCobrancaPix,
                          &TboTitulo::GerarLocationPix}) {
        titulo.QRCodePix().IdTX = QStringLiteral("ANTERIOR");
        const TQrCodePIX& h = (titulo.*metodo)();
        EXPECT_TRUE(h.IdTX.isEmpty() && h.QrCode.isEmpty() && h.idLocation.isEmpty() && h.Location.isEmpty());
    }
    EXPECT_TRUE(s_server->received().isEmpty());
}

TEST_F(PixFacade, LocationIdsTravelAsExactIntegers)
{
    const TDadosQrCode cobranca = novaCobrancaImediata(1);
    // The stand-in keeps the same charge under ids a double cannot hold or
    // would print in exponent form.
    for (const qint64 id : {Q_INT64_C(12345678), Q_INT64_C(9007199254740993)}) {
        SCOPED_TRACE(id);
        QJsonObject estado = s_server->charges();
        QJsonArray locs;
        for (const QJsonValue& v : estado.value(QStringLiteral("locs")).toArray()) {
            QJsonObject loc = v.toObject();
            if (loc.value(QStringLiteral("txid")).toString() == cobranca.IdTX)
                loc.insert(QStringLiteral("id"), id);
            locs.append(loc);
        }
        estado.insert(QStringLiteral("locs"), locs);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("estado.json"));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(estado).toJson());
        f.close();
        ASSERT_TRUE(s_server->load(arquivo));
        s_server->clearReceived();

        TboTitulo titulo;
        preencher(titulo.EmissaoQrCode());
        titulo.EmissaoQrCode().idLocation = QString::number(id);
        const std::unique_ptr<TConsultaImediata> r = titulo.ConsultarCobrancaImediataTXId();
        EXPECT_EQ(r->QrCodePIX.idLocation, QString::number(id));
        EXPECT_EQ(r->QrCodePIX.IdTX, cobranca.IdTX);
        EXPECT_EQ(r->DadosPagamento.Status, stcATIVA);
        EXPECT_EQ(s_server->received().value(1).path, Api + QStringLiteral("/loc/") + QString::number(id));
    }
}

// ---------------------------------------------------------------- without a PSP

TEST(PixFacadeLocal, ConfigurationOfTheComponent)
{
    TConfiguracaoPix c;
    c.RecebedorNome = QStringLiteral("  Padaria e Confeitaria São João Ltda  ");
    c.RecebedorCidade = QStringLiteral(" São José dos Campos ");
    c.RecebedorCEP = QStringLiteral("12.245-000");
    c.RecebedorUF = QStringLiteral("SP");
    c.Ambiente = 2;
    c.TimeOut = 1234;
    c.CodigoBanco = 341;
    c.ArqCertificado = QStringLiteral(" /tmp/cert.pem ");
    TPixCD pixCD;
    TPSPItau psp;
    EXPECT_TRUE(TFQrCode::ConfigurarPIXCDCobranca(c, pixCD, psp));
    EXPECT_EQ(pixCD.PSP(), &psp);
    EXPECT_EQ(pixCD.Recebedor().Nome(), QStringLiteral("Padaria e Confeitaria Sao"));
    EXPECT_EQ(pixCD.Recebedor().Cidade(), QStringLiteral("Sao Jose dos Ca"));
    EXPECT_EQ(pixCD.Recebedor().CEP(), QStringLiteral("12245000"));
    EXPECT_EQ(pixCD.Ambiente, ambPreProducao);
    EXPECT_EQ(pixCD.TimeOut, 1234);
    EXPECT_EQ(psp.ArquivoCertificado(), QStringLiteral("/tmp/cert.pem"));

    // The state list takes EX for a receiver abroad; anything else off the list raises.
    const struct {
        const char* uf;
        bool valido;
    } estados[] = {{" EX ", true}, {"DF", true}, {"XX", false}, {"SPX", false}};
    for (const auto& [uf, valido] : estados) {
        SCOPED_TRACE(uf);
        c.RecebedorUF = QString::fromUtf8(uf);
        TPixCDLoc outro;
        TPixCDPSPItau outroPsp;
        try {
            TFQrCode::ConfigurarPIXCD(c, outro, outroPsp);
            EXPECT_TRUE(valido);
            EXPECT_EQ(outro.Recebedor().UF(), c.RecebedorUF.trimmed());
        } catch (const EPixException& e) {
            EXPECT_FALSE(valido);
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("UF inválido: ")));
        }
    }
}

TEST(PixFacadeLocal, LocationCodeBuiltWithoutComponent)
{
    TConfiguracaoPix c;
    c.RecebedorNome = QStringLiteral("Loja Teste");
    c.RecebedorCidade = QStringLiteral("Sao Paulo");
    TCobranca cobranca;
    cobranca.QR_IDLOCATION = QStringLiteral("7");
    cobranca.QR_LOCATION = QStringLiteral("https://pix.example.test/qr/v2/7");
    TDadosQrCode dados;
    TFQrCode::GerarQRCodeDinamicoLocIndependente(c, cobranca, dados);
    EXPECT_TRUE(dados.QrCode.contains(QStringLiteral("2524pix.example.test/qr/v2/7")));
    EXPECT_TRUE(dados.QrCode.contains(QStringLiteral("62070503***")));
    EXPECT_EQ(dados.idLocation, QStringLiteral("7"));
    EXPECT_TRUE(dados.IdTX.isEmpty());

    cobranca.QR_LOCATION.clear();
    TFQrCode::GerarQRCodeDinamicoLocIndependente(c, cobranca, dados);
    EXPECT_TRUE(dados.QrCode.isEmpty() && dados.idLocation.isEmpty());

    cobranca.QR_LOCATION = QStringLiteral("https://pix.example.test/qr/v2/7");
    c.RecebedorCidade.clear();
    try {
        TFQrCode::GerarQRCodeDinamicoLocIndependente(c, cobranca, dados);
        ADD_FAILURE() << "no exception";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo obrigatório, não informado: MerchantCity"));
    }
}

TEST(PixFacadeLocal, TxIdsAreFreshGuids)
{
    const QString a = TFQrCode::NovoTxId();
    EXPECT_TRUE(isTxId(a));
    EXPECT_NE(a, TFQrCode::NovoTxId());
}
