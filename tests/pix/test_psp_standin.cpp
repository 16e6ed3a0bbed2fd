// The stand-in PSP's charge handling and admin interface, spoken to over
// HTTPS as the demo does.

#include "pix/PixHttpClient.h"
#include "pix/PixProcess.h"
#include "pix/PixSchemas.h"

#include "StandinPki.h"
#include "StandinPsp.h"

#include "QStringPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Starts a StandinPsp over HTTPS for each test, with a fresh PKI and data file in a temporary
// directory. call and token share one HttpClient, so once either returns, http holds that
// exchange's status, headers and body for the test to inspect.
class StandinAdmin : public ::testing::Test {
protected:
    void SetUp() override
    {
        initPixProcess();
        // The PKI is made under dir, so each test gets its own CA and server certificate.
        pki = StandinPki::create(dir.filePath(QStringLiteral("pki")));
        // The client id "id" and secret "segredo" here must match the form body that token()
        // posts.
        config = StandinPspConfig::withPki(pki, "id", "segredo", false);
        // The server saves charges to this file at stop and loads them at start, which the restart
        // in ChargeLifecycleAndPayment relies on.
        config.dataFile = dir.filePath(QStringLiteral("cobrancas.json"));
        server = std::make_unique<StandinPsp>(config);
        ASSERT_TRUE(server->start());
    }

    // Returns the HTTP status code, while the body and headers stay in http. clear() comes first
    // so that headers from the previous call, such as its Authorization line, are not sent again.
    int call(const QString& method, const QString& path, const QByteArray& body = {},
             const QString& token = {})
    {
        http.clear();
        // The client trusts the fixture's own CA, so the server certificate verifies.
        http.caBundle = pki.caCertificate;
        http.body = body;
        // A content type is set only when there is a body, so GET requests carry none.
        http.contentType = body.isEmpty() ? QString() : QStringLiteral("application/json");
        if (!token.isEmpty())
            http.headers << QStringLiteral("Authorization: Bearer ") + token;
        http.perform(method, server->baseUrl() + path);
        return http.statusCode;
    }

    // Posts a client-credentials form to /api/jwt and returns the access_token field of the
    // answer. Afterwards http still holds this exchange, which one test checks directly.
    QString token()
    {
        http.clear();
        http.caBundle = pki.caCertificate;
        http.body = "grant_type=client_credentials&client_id=id&client_secret=segredo";
        http.contentType = QStringLiteral("application/x-www-form-urlencoded");
        http.perform(QStringLiteral("POST"), server->baseUrl() + QStringLiteral("/api/jwt"));
        TPixTokenResposta answer;
        answer.setAsJSONUtf8(http.responseBody);
        return answer.access_token;
    }

    // Declared first, so it is destroyed last, after the server that writes its data file into it.
    QTemporaryDir dir;
    StandinPki pki;
    StandinPspConfig config;
    std::unique_ptr<StandinPsp> server;
    HttpClient http;
};

// Base path of the charge API. Admin paths such as /admin/pagar lie outside it, and the tests call
// them without a token.
const QString Api = QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2");
const QString Txid = QStringLiteral("PEDIDO0000000000000000000001");

} // namespace

TEST_F(StandinAdmin, ChargeLifecycleAndPayment)
{
    const QString tok = token();
    ASSERT_FALSE(tok.isEmpty());
    // One charge goes from absent (404) to refused without calendario and valor (400) to created
    // (201). It is then located, paid through the admin path, read as paid, and read again after a
    // restart.
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/cob/") + Txid, {}, tok), 404);
    EXPECT_EQ(call(QStringLiteral("PUT"), Api + QStringLiteral("/cob/") + Txid, R"({"chave":"a@b.com"})", tok), 400);
    ASSERT_EQ(call(QStringLiteral("PUT"), Api + QStringLiteral("/cob/") + Txid,
                   R"({"calendario":{},"valor":{"original":"10.50"},"chave":"a@b.com"})", tok),
              201);
    TPixCobGerada gerada;
    gerada.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(gerada.status, stcATIVA);
    // pixCopiaECola is checked by its prefix only.
    EXPECT_TRUE(gerada.pixCopiaECola.startsWith(QStringLiteral("000201010212")));

    // The location is fetched by the numeric id the create answer returned, and it points back to
    // the txid.
    ASSERT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/") + QString::number(gerada.loc.id), {}, tok), 200);
    TPixLocationCompleta loc;
    loc.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(loc.txid, Txid);

    // The admin payment needs no token and answers 204.
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/admin/pagar"),
                   R"({"txid":"PEDIDO0000000000000000000001","endToEndId":"E2E1","horario":"2026-12-01T10:00:00-03:00"})"),
              204);
    ASSERT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/cob/") + Txid, {}, tok), 200);
    TPixCobCompleta completa;
    completa.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(completa.status, stcCONCLUIDA);
    ASSERT_EQ(completa.pix.size(), 1);
    EXPECT_EQ(completa.pix[0].valor, Money::fromCents(1050));
    EXPECT_EQ(completa.pix[0].endToEndId, QStringLiteral("E2E1"));

    ASSERT_EQ(call(QStringLiteral("GET"), QStringLiteral("/admin/recebidos")), 200);
    const QJsonArray received = QJsonDocument::fromJson(http.responseBody).array();
    EXPECT_EQ(received.size(), 6); // token, 2 PUT, 3 GET; admin calls are not listed

    // Saved at stop, loaded at the next start.
    server->stop();
    // A new server built from the same config reads the same dataFile. A new token is fetched from
    // this server before the read.
    server = std::make_unique<StandinPsp>(config);
    ASSERT_TRUE(server->start());
    ASSERT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/cob/") + Txid, {}, token()), 200);
    completa.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(completa.status, stcCONCLUIDA);
}

TEST_F(StandinAdmin, DueDateChargeRevisionAndFaultsOverHttp)
{
    const QString tok = token();
    ASSERT_EQ(call(QStringLiteral("PUT"), Api + QStringLiteral("/cobv/") + Txid,
                   R"({"calendario":{"dataDeVencimento":"2026-12-20"},"devedor":{"cnpj":"11222333000181","nome":"Empresa"},
                       "valor":{"original":"5.00"},"chave":"a@b.com"})",
                   tok),
              201);
    // A status PATCH revises the due-date charge. The answer carries the new status, with revisao
    // at 1 after this first revision.
    ASSERT_EQ(call(QStringLiteral("PATCH"), Api + QStringLiteral("/cobv/") + Txid,
                   R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})", tok),
              200);
    TPixCobVGerada revisada;
    revisada.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(revisada.status, stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
    EXPECT_EQ(revisada.revisao, 1);

    // The rule posted to /admin/falhas makes the next two location requests answer 503 with the
    // given body. The third request goes through normally.
    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/admin/falhas"),
                   R"({"caminho":"/loc","vezes":2,"status":503,"corpo":"manutencao"})"),
              204);
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 503);
    EXPECT_EQ(http.responseBody, QByteArray("manutencao"));
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 503);
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 200);
    // A token the server did not issue gets 401, after the failure rule has run out.
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, QStringLiteral("invalido")), 401);
}

TEST_F(StandinAdmin, RefusesWhatThePixApiRefusesWithItsProblemAnswer)
{
    // Each case breaks one rule of an otherwise valid cob, cobv or loc request. It expects 400
    // with a problem+json body whose type ends in the case's error name and whose violacoes list
    // names exactly one property.
    const QString tok = token();
    const QJsonObject devedor{{QStringLiteral("cpf"), QStringLiteral("52998224725")},
                              {QStringLiteral("nome"), QStringLiteral("Fulano")}};
    const QJsonObject cob{{QStringLiteral("calendario"), QJsonObject()},
                          {QStringLiteral("devedor"), devedor},
                          {QStringLiteral("valor"), QJsonObject{{QStringLiteral("original"), QStringLiteral("10.50")}}},
                          {QStringLiteral("chave"), QStringLiteral("a@b.com")}};
    QJsonObject cobv = cob;
    cobv.insert(QStringLiteral("calendario"), QJsonObject{{QStringLiteral("dataDeVencimento"), QStringLiteral("2026-12-31")}});
    // Sets a dotted path of a body (objects on the way are made).
    const auto with = [](QJsonObject body, const QString& path, const QJsonValue& value) {
        // A std::function lets the lambda call itself once per level of the dotted path.
        const std::function<void(QJsonObject&, QStringList)> set = [&](QJsonObject& o, QStringList parts) {
            const QString key = parts.takeFirst();
            if (parts.isEmpty()) {
                // An Undefined value removes the key, which is how cases drop a required field.
                if (value.isUndefined())
                    o.remove(key);
                else
                    o.insert(key, value);
                return;
            }
            // QJsonObject holds nested objects by value, so the changed inner object must be
            // inserted back, or the change is lost.
            QJsonObject inner = o.value(key).toObject();
            set(inner, parts);
            o.insert(key, inner);
        };
        set(body, path.split(QLatin1Char('.')));
        return body;
    };
    const QJsonValue absent(QJsonValue::Undefined);
    // Each fine has only one of its two halves, so the violation must name the missing one.
    const QJsonObject multaSemValor{{QStringLiteral("modalidade"), 1}};
    const QJsonObject multaSemModalidade{{QStringLiteral("valorPerc"), QStringLiteral("2.00")}};

    const struct {
        const char* method;
        QString kind; // "cob", "cobv" or "loc"
        // Empty for loc, which is created by a POST to the collection path with no id.
        QString txid;
        QJsonObject body;
        QString errorType;
        QString property;
    } cases[] = {
        {"PUT", u"cob"_s, Txid, with(cob, u"calendario"_s, absent), u"CobOperacaoInvalida"_s, u"cob.calendario"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"calendario.expiracao"_s, 0), u"CobOperacaoInvalida"_s,
         u"cob.calendario.expiracao"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"valor.original"_s, u"10.5"_s), u"CobOperacaoInvalida"_s,
         u"cob.valor.original"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"valor.original"_s, 10.5), u"CobOperacaoInvalida"_s,
         u"cob.valor.original"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"chave"_s, absent), u"CobOperacaoInvalida"_s, u"cob.chave"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"devedor.nome"_s, absent), u"CobOperacaoInvalida"_s,
         u"cob.devedor.nome"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"devedor.cpf"_s, absent), u"CobOperacaoInvalida"_s, u"cob.devedor"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"devedor.cnpj"_s, u"11222333000181"_s), u"CobOperacaoInvalida"_s,
         u"cob.devedor"_s},
        {"PUT", u"cob"_s, Txid, with(cob, u"devedor.cpf"_s, u"529.982.247-25"_s), u"CobOperacaoInvalida"_s,
         u"cob.devedor.cpf"_s},
        {"PUT", u"cob"_s, Txid, with(with(cob, u"devedor.cpf"_s, absent), u"devedor.cnpj"_s, u"12abc34501de35"_s),
         u"CobOperacaoInvalida"_s, u"cob.devedor.cnpj"_s},
        {"PUT", u"cob"_s, u"CURTO123"_s, cob, u"CobOperacaoInvalida"_s, u"txid"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"devedor"_s, absent), u"CobVOperacaoInvalida"_s, u"cobv.devedor"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"calendario.dataDeVencimento"_s, u"31/12/2026"_s),
         u"CobVOperacaoInvalida"_s, u"cobv.calendario.dataDeVencimento"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"valor.multa"_s, multaSemValor), u"CobVOperacaoInvalida"_s,
         u"cobv.valor.multa.valorPerc"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"valor.multa"_s, multaSemModalidade), u"CobVOperacaoInvalida"_s,
         u"cobv.valor.multa.modalidade"_s},
        {"PUT", u"cobv"_s, Txid, with(with(cobv, u"valor.juros.modalidade"_s, 9), u"valor.juros.valorPerc"_s, u"1.00"_s),
         u"CobVOperacaoInvalida"_s, u"cobv.valor.juros.modalidade"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"valor.desconto.modalidade"_s, 1), u"CobVOperacaoInvalida"_s,
         u"cobv.valor.desconto.descontoDataFixa"_s},
        {"PUT", u"cobv"_s, Txid, with(cobv, u"valor.desconto.modalidade"_s, 3), u"CobVOperacaoInvalida"_s,
         u"cobv.valor.desconto.valorPerc"_s},
        {"PATCH", u"cobv"_s, Txid, QJsonObject{{u"status"_s, u"ATIVA"_s}}, u"CobVOperacaoInvalida"_s,
         u"cobv.status"_s},
        {"POST", u"loc"_s, {}, QJsonObject{{u"tipoCob"_s, u"cobx"_s}}, u"PayloadLocationOperacaoInvalida"_s,
         u"loc.tipoCob"_s},
    };
    // The bases are accepted: each case breaks one rule only.
    ASSERT_EQ(call(u"PUT"_s, Api + u"/cob/"_s + Txid, QJsonDocument(cob).toJson(), tok), 201);
    ASSERT_EQ(call(u"PUT"_s, Api + u"/cobv/"_s + u"VENCIMENTO000000000000000001"_s, QJsonDocument(cobv).toJson(), tok),
              201);
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.property));
        // Builds Api/kind/txid, or only Api/kind when txid is empty.
        const QString path = Api + u'/' + c.kind + (c.txid.isEmpty() ? QString() : u'/' + c.txid);
        ASSERT_EQ(call(QString::fromLatin1(c.method), path, QJsonDocument(c.body).toJson(), tok), 400);
        // Header lines are joined and searched case-insensitively, so the header name's case does
        // not matter.
        EXPECT_TRUE(http.responseHeaders.join(u'\n').contains(u"application/problem+json"_s, Qt::CaseInsensitive));
        const QJsonObject problem = QJsonDocument::fromJson(http.responseBody).object();
        EXPECT_EQ(problem.value(u"type"_s).toString(), u"https://pix.bcb.gov.br/api/v2/error/"_s + c.errorType);
        EXPECT_EQ(problem.value(u"status"_s).toInt(), 400);
        EXPECT_FALSE(problem.value(u"title"_s).toString().isEmpty());
        EXPECT_FALSE(problem.value(u"detail"_s).toString().isEmpty());
        QStringList properties;
        for (const QJsonValue& v : problem.value(u"violacoes"_s).toArray()) {
            properties << v.toObject().value(u"propriedade"_s).toString();
            EXPECT_FALSE(v.toObject().value(u"razao"_s).toString().isEmpty());
        }
        // Comparing the whole list checks that each case reports only the rule it broke, with no
        // extra violations.
        EXPECT_EQ(properties, QStringList{c.property});
    }
}

TEST_F(StandinAdmin, FinalChargesDoNotChangeAndAnswersCarryWhatTheApiGives)
{
    const QString tok = token();
    // http still holds the token exchange here, so the token answer itself is checked for status
    // 200 and Cache-Control: no-store.
    EXPECT_EQ(http.statusCode, 200);
    EXPECT_TRUE(http.responseHeaders.join(u'\n').contains(u"Cache-Control: no-store"_s, Qt::CaseInsensitive));

    const QByteArray cobv = R"({"calendario":{"dataDeVencimento":"2026-12-31"},
        "devedor":{"cnpj":"11222333000181","nome":"Empresa"},"valor":{"original":"5.00"},"chave":"a@b.com"})";
    const QByteArray remover = R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})";
    const QString removida = u"REMOVIDA000000000000000000001"_s;
    const QString paga = u"PAGA00000000000000000000001"_s;
    // Both charges are created the same way. The answer echoes the txid inside loc and the
    // configured merchantName as recebedor.nome, and it gives validadeAposVencimento 30 although
    // the request left it out.
    for (const QString& txid : {removida, paga}) {
        ASSERT_EQ(call(u"PUT"_s, Api + u"/cobv/"_s + txid, cobv, tok), 201);
        const QJsonObject gerada = QJsonDocument::fromJson(http.responseBody).object();
        EXPECT_EQ(gerada.value(u"loc"_s).toObject().value(u"txid"_s).toString(), txid);
        EXPECT_EQ(gerada.value(u"recebedor"_s).toObject().value(u"nome"_s).toString(), config.merchantName);
        EXPECT_EQ(gerada.value(u"calendario"_s).toObject().value(u"validadeAposVencimento"_s).toInt(), 30);
    }
    ASSERT_EQ(call(u"PATCH"_s, Api + u"/cobv/"_s + removida, remover, tok), 200);
    // markPaid is called on the server directly with empty arguments, so no end-to-end id is
    // supplied; the check at the end relies on this.
    ASSERT_TRUE(server->markPaid(paga, {}, {}, {}));
    // A removed charge and a paid one both refuse a further status change with
    // CobVOperacaoInvalida naming cobv.status. An unknown txid instead gives 404 with
    // CobVNaoEncontrada.
    for (const QString& txid : {removida, paga}) {
        SCOPED_TRACE(qPrintable(txid));
        EXPECT_EQ(call(u"PATCH"_s, Api + u"/cobv/"_s + txid, remover, tok), 400);
        const QJsonObject problem = QJsonDocument::fromJson(http.responseBody).object();
        EXPECT_EQ(problem.value(u"type"_s).toString(), u"https://pix.bcb.gov.br/api/v2/error/CobVOperacaoInvalida"_s);
        EXPECT_EQ(problem.value(u"violacoes"_s).toArray().first().toObject().value(u"propriedade"_s).toString(),
                  u"cobv.status"_s);
    }
    EXPECT_EQ(call(u"PATCH"_s, Api + u"/cobv/"_s + u"NAOEXISTE0000000000000000001"_s, remover, tok), 404);
    EXPECT_EQ(QJsonDocument::fromJson(http.responseBody).object().value(u"type"_s).toString(),
              u"https://pix.bcb.gov.br/api/v2/error/CobVNaoEncontrada"_s);

    // A payment recorded without an end-to-end id gets one of the API's form.
    ASSERT_EQ(call(u"GET"_s, Api + u"/cobv/"_s + paga, {}, tok), 200);
    const QJsonObject pix = QJsonDocument::fromJson(http.responseBody).object().value(u"pix"_s).toArray().first().toObject();
    // The id must be E followed by 20 digits and 11 letters or digits, 32 characters in all.
    EXPECT_TRUE(QRegularExpression(u"^E\\d{20}[A-Za-z0-9]{11}$"_s).match(pix.value(u"endToEndId"_s).toString()).hasMatch())
        << pix.value(u"endToEndId"_s).toString().toStdString();
}

TEST_F(StandinAdmin, KeepsOnlyTheLatestRequests)
{
    // With maxReceived at 2, the third request pushes out the first, and the list keeps arrival
    // order.
    config.maxReceived = 2;
    // Replaces the server started in SetUp with one built from the changed config.
    server = std::make_unique<StandinPsp>(config);
    ASSERT_TRUE(server->start());
    // No token is fetched or sent, so these three requests are the only ones logged; their answers
    // are not checked.
    for (const char* id : {"1", "2", "3"})
        call(QStringLiteral("GET"), Api + QStringLiteral("/loc/") + QLatin1String(id));
    const QList<StandinRequest> kept = server->received();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].path, Api + QStringLiteral("/loc/2"));
    EXPECT_EQ(kept[1].path, Api + QStringLiteral("/loc/3"));
}
