#include "ErpTestDatabase.h"

#include "erp/ErpError.h"
#include "erp/ErpStatements.h"
#include "erp/TCnpj.h"

#include <QDateTime>
#include <QSqlError>

#include <algorithm>

namespace {

// Formats in the day/month/year pattern of the pointer column, so expected values compare as text
// with what loadResources returns in proximaConsulta.
QString pointer(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Linear search by integration id. The pointer aims into `rows`, so it is valid only while that
// vector lives unchanged. Returns nullptr when no row has the id.
const ResourceRow* findResource(const std::vector<ResourceRow>& rows, const QString& id)
{
    for (const ResourceRow& row : rows) {
        if (row.idIntegracaoRecurso == id)
            return &row;
    }
    return nullptr;
}

// The stand-in ERP's contract, the same on SQLite and on PostgreSQL.
class StandinErpContract : public ::testing::TestWithParam<ErpTestDatabase::Backend> {
protected:
    // The server check comes before the database is built, so an instance without PostgreSQL never
    // reaches construction. SQLite instances always proceed. Opening here means every test body
    // starts connected.
    void SetUp() override
    {
        if (GetParam() == ErpTestDatabase::Backend::Postgres)
            SKIP_WITHOUT_POSTGRES();
        erp = std::make_unique<ErpTestDatabase>(GetParam());
        connection = erp->connection();
        connection->Open();
    }

    // Owns the test database.
    std::unique_ptr<ErpTestDatabase> erp;
    // Declared after `erp`, so it is destroyed first and the connection is gone before its
    // database is torn down.
    std::unique_ptr<ErpConnection> connection;
};

} // namespace

// The name lambda gives each instance a readable suffix, so a test shows as
// Bancos/StandinErpContract.Name/SQLite or /PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Bancos, StandinErpContract,
                         ::testing::Values(ErpTestDatabase::Backend::Sqlite, ErpTestDatabase::Backend::Postgres),
                         [](const auto& nome) {
                             return nome.param == ErpTestDatabase::Backend::Sqlite ? "SQLite" : "PostgreSQL";
                         });

TEST_P(StandinErpContract, ResourceQueryTakesTheLowestCompanyOfEachCnpjOfTheIntegration)
{
    // Exactly two rows come back, one per CNPJ of the integration, even though a CNPJ can belong
    // to several companies.
    std::vector<ResourceRow> rows = loadResources(*connection);
    ASSERT_EQ(rows.size(), 2u);
    // Sorted by id because the test does not depend on the order the query returns.
    std::sort(rows.begin(), rows.end(),
              [](const ResourceRow& a, const ResourceRow& b) { return a.idIntegracaoRecurso < b.idIntegracaoRecurso; });
    EXPECT_EQ(rows[0].idIntegracaoRecurso, QStringLiteral("10"));
    // Resource 10 comes back with company "1", the lowest of the companies that share its CNPJ.
    EXPECT_EQ(rows[0].codigoEmpresa, QStringLiteral("1"));
    // The CNPJ arrives in the storedProcedure field. That field becomes the folder name and CNPJ()
    // below.
    EXPECT_EQ(rows[0].storedProcedure, QStringLiteral("11222333000181"));
    EXPECT_EQ(rows[0].nomeRecurso, QStringLiteral("Retorno"));
    EXPECT_EQ(rows[0].fusoHorario, QStringLiteral("-03:00"));
    EXPECT_EQ(rows[1].codigoEmpresa, QStringLiteral("2"));

    // Builds one resource object per row, with every destination folder placed under the given
    // base directory.
    const TCnpjs list = TCnpjs::fromRows(rows, QStringLiteral("/base"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items()[0]->BaseDirDestinadas(), QStringLiteral("/base/Quintrel/11222333000181/"));
    EXPECT_EQ(list.items()[0]->TipoModelo(), QStringLiteral("Retorno"));
    // The resource's UltNSU starts empty.
    EXPECT_TRUE(list.items()[0]->UltNSU().isEmpty());

    // A punctuated CNPJ must not nest folders; an alphanumeric one keeps its
    // letters, and the record its text unchanged.
    const struct {
        const char* cgc;
        const char* folder;
    } cases[] = {
        {"11.222.333/0001-81", "/base/Quintrel/11222333000181/"},
        {"12ABC34501DE35", "/base/Quintrel/12ABC34501DE35/"},
        {"12.ABC.345/01DE-35", "/base/Quintrel/12ABC34501DE35/"},
        {"../..", "/base/Quintrel/_/"},
    };
    for (const auto& c : cases) {
        // A copy of the first row with only the CNPJ replaced, so the folder depends on the CNPJ
        // text alone. Dots, slashes and dashes are dropped, and a text left with no characters
        // becomes "_", as the "../.." case shows.
        std::vector<ResourceRow> other{rows[0]};
        other[0].storedProcedure = QString::fromLatin1(c.cgc);
        const TCnpjs resources = TCnpjs::fromRows(other, QStringLiteral("/base"));
        EXPECT_EQ(resources.items()[0]->BaseDirDestinadas(), QString::fromLatin1(c.folder));
        EXPECT_EQ(resources.items()[0]->CNPJ(), QString::fromLatin1(c.cgc));
    }
}

TEST_P(StandinErpContract, NextQueryTimeIsThePointerItselfAfterTheMessagesThatMeanWait)
{
    // The stored pointer is 08:00 and the frequency 5 minutes. A message that means "wait" yields
    // 08:00 itself; any other yields 08:05.
    const QDateTime stored(QDate(2026, 12, 1), QTime(8, 0, 0));
    const QString atPointer = pointer(stored);
    const QString afterFrequency = pointer(stored.addSecs(5 * 60));
    // The table shows the matching is case-sensitive. A bare "EXCEPTION" keeps the pointer, but
    // lowercase and the "|EXCEPTION:" prefixed form fall through to pointer plus frequency, like
    // an empty message.
    const struct {
        const char* message;
        QString expected;
    } cases[] = {
        {"Lote 12: Rejeição 215", atPointer},
        {"Retorno|x|137|Nenhum documento localizado para o CNPJ", atPointer},
        {"EXCEPTION", atPointer},
        {"|EXCEPTION: falha de rede", afterFrequency},
        {"exception", afterFrequency},
        {"Aguardando Próxima Consulta...", afterFrequency},
        {"", afterFrequency},
    };
    for (const auto& c : cases) {
        // Rewrites the same row on every pass, so each case starts from the same pointer and
        // frequency and sees only its own message.
        erp->exec(QStringLiteral("update %3 set ponteiro_integracao = '%1', frequencia = 5, "
                                 "ultima_mensagem = '%2' where id_integracao_recurso = 10")
                      .arg(atPointer, QString::fromUtf8(c.message), erp->t("tavro_mat.integracao_recurso")));
        const std::vector<ResourceRow> rows = loadResources(*connection);
        const ResourceRow* row = findResource(rows, QStringLiteral("10"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->proximaConsulta, c.expected) << c.message;
    }
}

TEST_P(StandinErpContract, OpenTitlesAreUnsettledRecentPixTitlesWithExactLocationIds)
{
    // The location id is 2^53 + 1, the first integer a double cannot hold. Reading it through
    // integralText must keep every digit.
    erp->exec(QStringLiteral("update %1 set qr_code_id_location = 9007199254740993 "
                             "where sequencial_titulo_receber = 1001")
                  .arg(erp->t("tavro_fin.titulo_receber")));
    // Only the unsettled recent Pix titles of company "1" come back; the fixture leaves two of
    // them.
    ErpRows rows = connection->query(ErpStatement::BuscaTitulosPix,
                                     {ErpBind::text(QStringLiteral("codigo_empresa"), QStringLiteral("1"))});
    ASSERT_EQ(rows.size(), 2u);
    // Sorted by title number because the query's order is not relied on.
    std::sort(rows.begin(), rows.end(), [](const ErpRow& a, const ErpRow& b) {
        return a.integer(QStringLiteral("sequencial_titulo_receber")) < b.integer(QStringLiteral("sequencial_titulo_receber"));
    });
    EXPECT_EQ(rows[0].integralText(QStringLiteral("sequencial_titulo_receber")), QStringLiteral("1001"));
    EXPECT_EQ(rows[0].integralText(QStringLiteral("qr_code_id_location")), QStringLiteral("9007199254740993"));
    EXPECT_EQ(rows[1].integralText(QStringLiteral("qr_code_id_location")), QStringLiteral("12345678"));
    // The accented city name checks that the backend's text survives the round trip intact.
    EXPECT_EQ(rows[1].text(QStringLiteral("cidade_cedente")), QStringLiteral("São Paulo"));
    EXPECT_EQ(rows[1].integer(QStringLiteral("id_instrucao_liquida_bolecode")), 9);
}

TEST_P(StandinErpContract, SettlementRecordsThePaymentSetsTheSettlementDateAndRefusesRepeats)
{
    // Fixes the next value of the history sequence, so SequenciaHistorico's result is known in
    // advance.
    StandinErp::setHistorySequenceNext(erp->destino, 12345678);

    const ErpRows sequence = connection->query(ErpStatement::SequenciaHistorico);
    ASSERT_EQ(sequence.size(), 1u);
    const QString historyId = sequence.front().integralText(QStringLiteral("id"));
    EXPECT_EQ(historyId, QStringLiteral("12345678"));

    // Before settlement title 1002 is open for 10.50.
    const ErpRows open = connection->query(ErpStatement::ValorAberto,
                                           {ErpBind::number(QStringLiteral("pSequencialTitulo"), 1002)});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_DOUBLE_EQ(open.front().number(QStringLiteral("valor_aberto")), 10.5);
    EXPECT_EQ(open.front().text(QStringLiteral("numero_titulo")), QStringLiteral("NF-1002"));

    // The non-ASCII characters and the largeText bind let the check further down prove the stored
    // JSON comes back byte for byte.
    const QString payload = QStringLiteral("{\"pagador\":\"João – Açaí\",\"valor\":\"10.50\"}");
    EXPECT_EQ(connection->execute(ErpStatement::InsereHistorico,
                                  {ErpBind::text(QStringLiteral("id_titulo_receber_histbolecode"), historyId),
                                   ErpBind::number(QStringLiteral("sequencial_titulo_receber"), 1002),
                                   ErpBind::text(QStringLiteral("resultado"), QStringLiteral("OK")),
                                   ErpBind::text(QStringLiteral("mensagem"), QStringLiteral("OK")),
                                   ErpBind::largeText(QStringLiteral("json_envio"), QStringLiteral("txid1002")),
                                   ErpBind::largeText(QStringLiteral("json_retorno"), payload)}),
              1);

    // The history id travels as a double. This is exact here, since 12345678 is far below 2^53.
    auto settle = [&](double title, const QString& receipt) {
        connection->execute(ErpStatement::ProcessarLiquidacao,
                            {ErpBind::number(QStringLiteral("p_id_tit_receber_histbolecode"), historyId.toDouble()),
                             ErpBind::number(QStringLiteral("p_codigo_instrucao_cobranca"), 9),
                             ErpBind::number(QStringLiteral("p_sequencial_titulo_receber"), title),
                             ErpBind::text(QStringLiteral("p_numero_titulo"), QStringLiteral("NF-1002")),
                             ErpBind::number(QStringLiteral("p_sequencial_conta_corrente"), 100),
                             ErpBind::date(QStringLiteral("p_data_credito"), QDateTime(QDate(2026, 12, 11), QTime(1, 30))),
                             ErpBind::number(QStringLiteral("p_valor_pago"), 10.5),
                             ErpBind::text(QStringLiteral("p_numero_comprovante"), receipt),
                             ErpBind::number(QStringLiteral("p_valor_aberto"), 10.5)});
    };
    // The first settlement is accepted. It sets the settlement date to the credit date's day and
    // closes the title, so ValorAberto then returns nothing.
    settle(1002, QStringLiteral("E2E-1"));
    EXPECT_TRUE(erp->scalar(QStringLiteral("select data_baixa from %1 where sequencial_titulo_receber = 1002")
                                .arg(erp->t("tavro_fin.titulo_receber")))
                    .toString()
                    .startsWith(QStringLiteral("2026-12-11")));
    // Reads without a filter, so it relies on the inserted history row being the one returned.
    EXPECT_EQ(erp->scalar(QStringLiteral("select json_retorno from ") + erp->t("tavro_fin.titulo_receber_hist_bolecode"))
                  .toString(),
              payload);
    EXPECT_TRUE(connection->query(ErpStatement::ValorAberto, {ErpBind::number(QStringLiteral("pSequencialTitulo"), 1002)}).empty());

    // Each refusal has its own cause: a repeat on the settled title, a receipt already used (even
    // on another title), and a title that does not exist.
    const struct {
        double title;
        const char* receipt;
        const char* refusal;
    } refused[] = {
        {1002, "E2E-2", "Título a receber já baixado"},
        {1001, "E2E-1", "Comprovante de pagamento já registrado"},
        {9999, "E2E-3", "Título a receber não encontrado"},
    };
    // The procedure raises each refusal as an ErpError. The test only checks that the message
    // contains the expected reason, so extra context around it is allowed.
    for (const auto& r : refused) {
        try {
            settle(r.title, QString::fromLatin1(r.receipt));
            ADD_FAILURE() << "accepted " << r.receipt;
        } catch (const ErpError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(r.refusal))) << error.message().toStdString();
        }
    }
    // One settlement row after four calls, so none of the refused calls wrote anything.
    EXPECT_EQ(erp->scalar(QStringLiteral("select count(*) from ") + erp->t("tavro_fin.titulo_receber_liquidacao")).toInt(), 1);
}

TEST_P(StandinErpContract, ErrorRecordMovesThePointerOneHourAhead)
{
    // Taken before the call, so the pointer should be about 3600 s later. The 5 s margin absorbs
    // the run time and any clock step between here and the statement.
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_EQ(connection->execute(ErpStatement::RegistraErro,
                                  {ErpBind::text(QStringLiteral("xMotivo"), QStringLiteral("|EXCEPTION: falhou")),
                                   ErpBind::integer(QStringLiteral("id"), 10)}),
              1);
    const QString stored = erp->scalar(QStringLiteral("select ponteiro_integracao from %1 where id_integracao_recurso = 10")
                                           .arg(erp->t("tavro_mat.integracao_recurso")))
                               .toString();
    // The pointer is stored as text in the same pattern as pointer(); an unparsable value stops
    // the test at the assertion.
    const QDateTime pointerTime = QDateTime::fromString(stored, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    ASSERT_TRUE(pointerTime.isValid()) << stored.toStdString();
    EXPECT_NEAR(static_cast<double>(before.secsTo(pointerTime)), 3600.0, 5.0);
}

TEST_P(StandinErpContract, TransactionIdUpdateBindsEveryOccurrenceOfItsPlaceholder)
{
    // The txid placeholder occurs more than once in UpdateTxid and is bound by name, so a single
    // bind must reach each occurrence.
    auto update = [&](const QString& txid) {
        return connection->execute(ErpStatement::UpdateTxid, {ErpBind::text(QStringLiteral("qr_code_id_tx"), txid),
                                                              ErpBind::number(QStringLiteral("sequencial"), 1001)});
    };
    EXPECT_EQ(update(QStringLiteral("A")), 1);
    EXPECT_EQ(update(QStringLiteral("B")), 1);
    // Repeating the same txid changes no row. This shows the statement compares the stored value
    // with the bound one, which works only if that occurrence received the value too.
    EXPECT_EQ(update(QStringLiteral("B")), 0);
    EXPECT_EQ(erp->scalar(QStringLiteral("select qr_code_id_tx from %1 where sequencial_titulo_receber = 1001")
                              .arg(erp->t("tavro_fin.titulo_receber")))
                  .toString(),
              QStringLiteral("B"));
}
