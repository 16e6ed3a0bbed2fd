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
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StandinAdmin : public ::testing::Test {
protected:
    void SetUp() override
    {
        initPixProcess();
        pki = StandinPki::create(dir.filePath(QStringLiteral("pki")));
        config = StandinPspConfig::withPki(pki, "id", "segredo", false);
        config.dataFile = dir.filePath(QStringLiteral("cobrancas.json"));
        server = std::make_unique<StandinPsp>(config);
        ASSERT_TRUE(server->start());
    }

    int call(const QString& method, const QString& path, const QByteArray& body = {},
             const QString& token = {})
    {
        http.clear();
        http.caBundle = pki.caCertificate;
        http.body = body;
        http.contentType = body.isEmpty() ? QString() : QStringLiteral("application/json");
        if (!token.isEmpty())
            http.headers << QStringLiteral("Authorization: Bearer ") + token;
        http.perform(method, server->baseUrl() + path);
        return http.statusCode;
    }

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

    QTemporaryDir dir;
    StandinPki pki;
    StandinPspConfig config;
    std::unique_ptr<StandinPsp> server;
    HttpClient http;
};

const QString Api = QStringLiteral("/sandboxapi/pix_recebimentos_ext_v2/v2");
const QString Txid = QStringLiteral("PEDIDO0000000000000000000001");

} // namespace

TEST_F(StandinAdmin, ChargeLifecycleAndPayment)
{
    const QString tok = token();
    ASSERT_FALSE(tok.isEmpty());
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/cob/") + Txid, {}, tok), 404);
    EXPECT_EQ(call(QStringLiteral("PUT"), Api + QStringLiteral("/cob/") + Txid, R"({"chave":"a@b.com"})", tok), 400);
    ASSERT_EQ(call(QStringLiteral("PUT"), Api + QStringLiteral("/cob/") + Txid,
                   R"({"valor":{"original":"10.50"},"chave":"a@b.com"})", tok),
              201);
    TPixCobGerada gerada;
    gerada.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(gerada.status, stcATIVA);
    EXPECT_TRUE(gerada.pixCopiaECola.startsWith(QStringLiteral("000201010212")));

    ASSERT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/") + QString::number(gerada.loc.id), {}, tok), 200);
    TPixLocationCompleta loc;
    loc.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(loc.txid, Txid);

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
                   R"({"calendario":{"dataDeVencimento":"2026-12-20"},"valor":{"original":"5.00"},"chave":"a@b.com"})",
                   tok),
              201);
    ASSERT_EQ(call(QStringLiteral("PATCH"), Api + QStringLiteral("/cobv/") + Txid,
                   R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})", tok),
              200);
    TPixCobVGerada revisada;
    revisada.setAsJSONUtf8(http.responseBody);
    EXPECT_EQ(revisada.status, stcREMOVIDA_PELO_USUARIO_RECEBEDOR);
    EXPECT_EQ(revisada.revisao, 1);

    EXPECT_EQ(call(QStringLiteral("POST"), QStringLiteral("/admin/falhas"),
                   R"({"caminho":"/loc","vezes":2,"status":503,"corpo":"manutencao"})"),
              204);
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 503);
    EXPECT_EQ(http.responseBody, QByteArray("manutencao"));
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 503);
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, tok), 200);
    EXPECT_EQ(call(QStringLiteral("GET"), Api + QStringLiteral("/loc/1"), {}, QStringLiteral("invalido")), 401);
}

TEST_F(StandinAdmin, KeepsOnlyTheLatestRequests)
{
    config.maxReceived = 2;
    server = std::make_unique<StandinPsp>(config);
    ASSERT_TRUE(server->start());
    for (const char* id : {"1", "2", "3"})
        call(QStringLiteral("GET"), Api + QStringLiteral("/loc/") + QLatin1String(id));
    const QList<StandinRequest> kept = server->received();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].path, Api + QStringLiteral("/loc/2"));
    EXPECT_EQ(kept[1].path, Api + QStringLiteral("/loc/3"));
}
