// The monitor through PSP faults, end to end: one worker against the stand-in
// ERP and the stand-in PSP in production mode. A fault hits paid title A
// while paid title B follows in the same cycle. Each case checks that the
// worker stays up, that nothing is written for A while the fault lasts (its
// status is logged empty), that B is not held back, and that A is settled
// exactly once when the fault has cleared. What is lost in every case: nothing.

#include "MonitorFixture.h"
#include "pix/QStringPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

const QString Api = QStringLiteral("/pix_recebimentos/v2");
const QString TokenPath = QStringLiteral("/as/token.oauth2");
const QString Prefixo = QStringLiteral("Retorno|11222333000181");

constexpr qint64 A = 1;
constexpr qint64 B = 2;
constexpr qint64 LocA = 101;
constexpr qint64 LocB = 102;

// What a faulted query of A leaves in its "Termino" line: nothing at all
// when the location was not read, the location id alone when the charge was not.
enum class Alvo { Token, Location, Cobranca };

struct FalhaPsp {
    const char* nome;
    Alvo alvo;
    // Queries of A the fault spoils (the token fault spoils B's too).
    int consultasFalhas;
    // Requests to the faulted path per spoiled query.
    int pedidosPorConsulta;
    // The worker's time-out per PSP request; 0: the fixture's.
    int timeoutMs;
    // The fault, given the answer it spoils (the location or the charge of A).
    std::function<StandinFault(const QJsonObject& resposta)> falha;
};

void PrintTo(const FalhaPsp& caso, std::ostream* os)
{
    *os << caso.nome;
}

StandinFault comStatus(int status, const QByteArray& body, int vezes = 1)
{
    StandinFault fault;
    fault.status = status;
    fault.body = body;
    fault.times = vezes;
    return fault;
}

// A complete answer whose body is the real one packed with gzip and then cut.
StandinFault gzipCortado(const QJsonObject& resposta, const std::function<QByteArray(const QByteArray&)>& cortar)
{
    StandinFault fault;
    fault.rawBody = cortar(packStandinBody(QJsonDocument(resposta).toJson(QJsonDocument::Compact), QStringLiteral("gzip")));
    fault.contentEncoding = QStringLiteral("gzip");
    return fault;
}

const FalhaPsp Falhas[] = {
    {"RespostaAlemDoTempo", Alvo::Location, 1, 1, 1000,
     [](const QJsonObject&) {
         // Far beyond the time-out and the test's own wait for the cycles.
         StandinFault fault;
         fault.delayMs = 60000;
         return fault;
     }},
    {"TresRespostas500", Alvo::Location, 3, 1, 0,
     [](const QJsonObject&) { return comStatus(500, R"({"title":"Erro interno","status":500})", 3); }},
    {"Token500", Alvo::Token, 1, 2, 0,
     [](const QJsonObject&) { return comStatus(500, "indisponivel", 2); }},
    {"Um401NaCobranca", Alvo::Cobranca, 1, 1, 0,
     [](const QJsonObject&) { return comStatus(401, R"({"title":"Não autorizado","status":401})"); }},
    {"RedirecionamentoEmCiclo", Alvo::Location, 1, 12, 0,
     [](const QJsonObject&) {
         // Back to the same URL: 11 redirects are followed, the twelfth 302 is the answer.
         StandinFault fault = comStatus(302, {}, 12);
         fault.location = QString::number(LocA);
         return fault;
     }},
    {"JsonMalformadoNaLocation", Alvo::Location, 1, 1, 0,
     [](const QJsonObject&) { return comStatus(200, R"({"id":101,"location":"127.0.0.1/qr/v2/x","txid":)"); }},
    {"JsonMalformadoNaCobranca", Alvo::Cobranca, 1, 1, 0,
     [](const QJsonObject& cobranca) {
         // The paid charge without its closing brace.
         return comStatus(200, QJsonDocument(cobranca).toJson(QJsonDocument::Compact).chopped(1));
     }},
    {"GzipTruncadoNaLocation", Alvo::Location, 1, 1, 0,
     [](const QJsonObject& location) {
         return gzipCortado(location, [](const QByteArray& packed) { return packed.left(packed.size() / 2); });
     }},
    {"GzipSemOFinalNaCobranca", Alvo::Cobranca, 1, 1, 0,
     [](const QJsonObject& cobranca) {
         // The whole charge inflates, but its length and checksum never came.
         return gzipCortado(cobranca, [](const QByteArray& packed) { return packed.chopped(8); });
     }},
    {"ConexaoCortadaNoMeioDaCobranca", Alvo::Cobranca, 1, 1, 0,
     [](const QJsonObject&) {
         StandinFault fault;
         fault.cutAfter = 60;
         return fault;
     }},
};

QString termino(const QString& texto)
{
    return QStringLiteral("id Location: ") + texto;
}

} // namespace

class MonitorPspFaults : public MonitorFixture {
protected:
    // The "Termino" line text (from "id Location:") of each query of a title.
    QStringList consultas(qint64 sequencial) const
    {
        const QString inicio = Prefixo + QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:")
                               + QString::number(sequencial);
        const QString fim = Prefixo + QStringLiteral("|Consulta Location Termino... ");
        const QStringList m = mensagens();
        QStringList out;
        for (qsizetype i = 0; i + 1 < m.size(); ++i) {
            if (m[i] == inicio && m[i + 1].startsWith(fim))
                out << m[i + 1].mid(fim.size());
        }
        return out;
    }

    int liquidacoes(qint64 sequencial) const
    {
        return contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao"),
                      QStringLiteral("sequencial_titulo_receber = %1").arg(sequencial));
    }

    int historicos(qint64 sequencial) const
    {
        return contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode"),
                      QStringLiteral("sequencial_titulo_receber = %1").arg(sequencial));
    }

    QStringList erros() const
    {
        return mensagens().filter(QStringLiteral("Erro"));
    }

    // The answer the stand-in gives now for a path of the API ("/loc/<id>"
    // or "/cob/<txid>").
    QJsonObject resposta(const QString& apiPath) const
    {
        const QJsonObject all = psp->charges();
        for (const QJsonValue& loc : all.value(QStringLiteral("locs")).toArray()) {
            if (apiPath == QStringLiteral("/loc/%1").arg(loc[QStringLiteral("id")].toInteger()))
                return loc.toObject();
        }
        for (const QJsonValue& cob : all.value(QStringLiteral("cobs")).toArray()) {
            const QJsonObject charge = cob[QStringLiteral("cobranca")].toObject();
            if (apiPath == QStringLiteral("/cob/") + charge.value(QStringLiteral("txid")).toString())
                return charge;
        }
        ADD_FAILURE() << "no answer for " << apiPath.toStdString();
        return {};
    }

    // Another stand-in PSP in place of the current one, on its port, with
    // the same charges.
    void trocarPsp(StandinPspConfig config)
    {
        const QString dados = pspDir.filePath(QStringLiteral("cobrancas.json"));
        ASSERT_TRUE(psp->save(dados));
        config.port = psp->port();
        psp->stop();
        psp = std::make_unique<StandinPsp>(config);
        ASSERT_TRUE(psp->start());
        ASSERT_TRUE(psp->load(dados));
    }

    // Waits until the worker has run `more` cycles from now; the first may
    // have begun before the call.
    bool maisCiclos(const ThreadPIX& worker, int more)
    {
        return aguardarCiclos(worker, worker.ciclos() + more) && worker.isRunning();
    }
};

class MonitorPspFault : public MonitorPspFaults, public ::testing::WithParamInterface<FalhaPsp> {};

TEST_P(MonitorPspFault, WorkerStaysUpWritesNothingForTheTitleAndSettlesItOnceAfterwards)
{
    const FalhaPsp& caso = GetParam();
    titulo(A, LocA, QStringLiteral("10.00"), txid(1));
    titulo(B, LocB, QStringLiteral("20.00"), txid(2));
    pagar(txid(1), QStringLiteral("10.00"), QStringLiteral("EA"));
    pagar(txid(2), QStringLiteral("20.00"), QStringLiteral("EB"));
    const QString caminho = caso.alvo == Alvo::Token      ? TokenPath
                            : caso.alvo == Alvo::Location ? QStringLiteral("/loc/%1").arg(LocA)
                                                          : QStringLiteral("/cob/") + txid(1);
    StandinFault fault = caso.falha(caso.alvo == Alvo::Token ? QJsonObject() : resposta(caminho));
    fault.pathContains = caminho;
    psp->addFault(fault);
    if (caso.timeoutMs > 0)
        dispatcher->workerSetup().pspTimeoutMs = caso.timeoutMs;

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, caso.consultasFalhas + 2));
    EXPECT_TRUE(worker.isRunning());
    parar(worker);
    EXPECT_FALSE(worker.terminouComErro());

    const QString falhou = caso.alvo == Alvo::Cobranca ? termino(QStringLiteral("101 Status: "))
                                                       : termino(QStringLiteral(" Status: "));
    QStringList esperadoA(caso.consultasFalhas, falhou);
    esperadoA << termino(QStringLiteral("101 Status: CONCLUIDA"));
    EXPECT_EQ(consultas(A), esperadoA);
    // B is not held back: only a fault of the token reaches it.
    QStringList esperadoB(caso.alvo == Alvo::Token ? 1 : 0, falhou);
    esperadoB << termino(QStringLiteral("102 Status: CONCLUIDA"));
    EXPECT_EQ(consultas(B), esperadoB);

    // Lost: nothing. Each title has one history row and one settlement, A's
    // from its real payment.
    EXPECT_EQ(historicos(A), 1);
    EXPECT_EQ(historicos(B), 1);
    EXPECT_EQ(liquidacoes(A), 1);
    EXPECT_EQ(liquidacoes(B), 1);
    EXPECT_EQ(valor(QStringLiteral("select numero_comprovante || '|' || printf('%.2f', valor_pago) from "
                                   "tavro_fin_titulo_receber_liquidacao where sequencial_titulo_receber = 1"))
                  .toString(),
              QStringLiteral("EA|10.00"));
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber where sequencial_titulo_receber = 1"))
                  .toString(),
              txid(1));
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
    // Whatever the PSP answered, no secret reached a log line.
    const QString todas = lines.join(u'\n');
    EXPECT_FALSE(todas.contains(QString::fromUtf8(ClientSecret)) || todas.contains(QLatin1String("Bearer")));
    if (caso.alvo == Alvo::Token)
        return;
    // Every query of A got its own token: a refused one is not sent again.
    QStringList pedidos;
    for (const StandinRequest& request : psp->received()) {
        if (request.path == Api + caminho)
            pedidos << request.header(QStringLiteral("Authorization"));
    }
    EXPECT_EQ(pedidos.size(), caso.consultasFalhas * caso.pedidosPorConsulta + 1);
    EXPECT_EQ(QSet<QString>(pedidos.begin(), pedidos.end()).size(), caso.consultasFalhas + 1);
}

INSTANTIATE_TEST_SUITE_P(Falhas, MonitorPspFault, ::testing::ValuesIn(Falhas),
                         [](const ::testing::TestParamInfo<FalhaPsp>& caso) { return std::string(caso.param.nome); });

TEST_F(MonitorPspFaults, AccountWhoseClientMaterialCannotBeUsedWaitsWhileTheOthersGoOn)
{
    // Company 1 collects on account 300 too, under a client identity of its own.
    const QString pasta = pspDir.filePath(QStringLiteral("pki"));
    const auto [certificado, chave] = pki.issueClient(pasta, QStringLiteral("conta-300"));
    const auto [vencido, chaveDoVencido] =
        pki.issueClient(pasta, QStringLiteral("conta-300-vencida"), StandinPki::ClientValidity::Expired);
    erp.exec(QStringLiteral("insert into tavro_fin_conta_corrente values (300, 'Conta Três', 'Recife', '50000000', 'PE')"));
    erp.exec(QStringLiteral("insert into tavro_fin_parametros_cobranca values (300, 1, 1, '%1', '%2', '', '', "
                            "'pix-300@exemplo.com.br', 9)")
                 .arg(QString::fromUtf8(ClientId), QString::fromUtf8(ClientSecret)));
    const auto conta300 = [this](const QString& cert, const QString& key) {
        erp.exec(QStringLiteral("update tavro_fin_parametros_cobranca set qr_code_caminho_certificado = '%1', "
                                "qr_code_caminho_arq_key = '%2' where sequencial_conta_corrente = 300")
                     .arg(cert, key));
    };
    const struct {
        const char* nome;
        QString certificado;
        QString chave;
    } casos[] = {
        {"certificate path that does not exist", pasta + QStringLiteral("/nao-existe.pem"), chave},
        {"key path that does not exist", certificado, pasta + QStringLiteral("/nao-existe.key")},
        {"expired client certificate", vencido, chaveDoVencido},
    };

    ThreadPIX& worker = iniciar();
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int a = ++n * 10;
        const int b = a + 1;
        conta300(caso.certificado, caso.chave);
        titulo(a, 1000 + a, QStringLiteral("5.00"), txid(a), 1, 300);
        titulo(b, 1000 + b, QStringLiteral("6.00"), txid(b), 1, 100);
        pagar(txid(a), QStringLiteral("5.00"), QStringLiteral("E%1").arg(a));
        pagar(txid(b), QStringLiteral("6.00"), QStringLiteral("E%1").arg(b));
        psp->clearReceived();
        ASSERT_TRUE(maisCiclos(worker, 2));
        // Nothing for the account's title, nothing at the PSP under its
        // name; the other account's title is settled meanwhile.
        EXPECT_EQ(historicos(a), 0);
        EXPECT_EQ(liquidacoes(a), 0);
        EXPECT_TRUE(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber "
                                         "where sequencial_titulo_receber = %1")
                              .arg(a))
                        .isNull());
        for (const StandinRequest& request : psp->received())
            EXPECT_FALSE(request.clientSubject.contains(QLatin1String("conta-300"))) << request.path.toStdString();
        EXPECT_EQ(liquidacoes(b), 1);
        EXPECT_TRUE(consultas(a).contains(termino(QStringLiteral(" Status: "))));

        conta300(certificado, chave);
        ASSERT_TRUE(maisCiclos(worker, 2));
        // Lost: nothing.
        EXPECT_EQ(historicos(a), 1);
        EXPECT_EQ(liquidacoes(a), 1);
        EXPECT_EQ(liquidacoes(b), 1);
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

TEST_F(MonitorPspFaults, PspThatRefusesTheClientOrCannotProveItsNameGetsNothingUntilTheRealOneIsBack)
{
    const StandinPki outra = StandinPki::create(pspDir.filePath(QStringLiteral("outra-pki")));
    const StandinPspConfig real = StandinPspConfig::withPki(pki, ClientId, ClientSecret, true);
    StandinPspConfig recusaOCliente = real;
    recusaOCliente.caCertificate = outra.caCertificate;
    recusaOCliente.caKey = outra.caKey;
    StandinPspConfig outraAc = real;
    outraAc.serverCertificate = outra.serverCertificate;
    outraAc.serverKey = outra.serverKey;
    const struct {
        const char* nome;
        StandinPspConfig config;
    } casos[] = {
        {"the PSP refuses the client certificate", recusaOCliente},
        {"a server certificate signed by an unknown CA", outraAc},
    };

    ThreadPIX& worker = iniciar();
    int n = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int t = ++n;
        ASSERT_NO_FATAL_FAILURE(trocarPsp(caso.config));
        titulo(t, 100 + t, QStringLiteral("5.00"), txid(t));
        pagar(txid(t), QStringLiteral("5.00"), QStringLiteral("E%1").arg(t));
        ASSERT_TRUE(maisCiclos(worker, 2));
        // No request passed the handshake: no client secret, no token.
        EXPECT_TRUE(psp->received().isEmpty()) << caminhos().join(u' ').toStdString();
        EXPECT_EQ(historicos(t), 0);
        EXPECT_TRUE(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber "
                                         "where sequencial_titulo_receber = %1")
                              .arg(t))
                        .isNull());
        EXPECT_TRUE(consultas(t).contains(termino(QStringLiteral(" Status: "))));

        ASSERT_NO_FATAL_FAILURE(trocarPsp(real));
        ASSERT_TRUE(maisCiclos(worker, 2));
        // Lost: nothing.
        EXPECT_EQ(historicos(t), 1);
        EXPECT_EQ(liquidacoes(t), 1);
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}
