// The payment check cycle and the settlement, end to end: a worker of the
// real dispatcher against the stand-in ERP and the stand-in PSP over HTTPS
// with a client certificate, under the Brazilian locale.

#include "MonitorFixture.h"

#include "StandinErp.h"
#include "erp/ErpStatements.h"

namespace {

const QString Api = QStringLiteral("/pix_recebimentos/v2");
// Request line recorded for each token fetch; the client fetches one before every API call.
const QString Token = QStringLiteral("POST /as/token.oauth2");

// Adds the resource type and company 1's CNPJ with no separator, so callers pass text that starts
// with "|" when the log has one.
QString prefixed(const QString& text)
{
    return QStringLiteral("Retorno|11222333000181") + text;
}

} // namespace

using MonitorCycle = MonitorFixture;

TEST_F(MonitorCycle, ConcludedChargeIsSettledOnceWithItsHistoryAndLeavesTheQuery)
{
    // Makes the next history id 12345678. One insert logs Seq 12345678, and a second would log
    // 12345679, which is ruled out below.
    StandinErp::setHistorySequenceNext(erp.path, 12345678);
    titulo(1002, 12345678, QStringLiteral("10.50"), txid(1));
    pagar(txid(1), QStringLiteral("10.50"), QStringLiteral("E1234567820261210223000000000001"));

    ThreadPIX& worker = iniciar();
    // Two cycles are needed: the second shows that the settled title no longer appears among the
    // open titles.
    ASSERT_TRUE(aguardarCiclos(worker, 2));
    dispatcher->stopAll();

    const QStringList expected{
        prefixed(QStringLiteral("Thread Iniciada...")),
        prefixed(QStringLiteral("|Consultando Lotes Boletos...")),
        prefixed(QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:1002")),
        prefixed(QStringLiteral("|Consulta Location Termino... id Location: 12345678 Status: CONCLUIDA")),
        prefixed(QStringLiteral("|Inserindo o Historico")),
        prefixed(QStringLiteral("|Inserido o Historico Seq: 12345678")),
        prefixed(QStringLiteral("|Aguardando Próxima Consulta...")),
        // The settled title has left the open-titles query.
        prefixed(QStringLiteral("|Consultando Lotes Boletos...")),
    };
    // Only the first eight messages are compared; anything logged after the second query line is
    // ignored.
    EXPECT_EQ(mensagens().mid(0, expected.size()), expected);
    EXPECT_FALSE(mensagens().contains(prefixed(QStringLiteral("|Inserido o Historico Seq: 12345679"))));

    // Four requests: a token and the location, a token and the charge.
    EXPECT_EQ(caminhos(), (QStringList{Token, QStringLiteral("GET ") + Api + QStringLiteral("/loc/12345678"), Token,
                                       QStringLiteral("GET ") + Api + QStringLiteral("/cob/") + txid(1)}));

    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 1);
    // The history row stores the id, OK twice and the txid as the body sent.
    EXPECT_EQ(valor(QStringLiteral("select id_titulo_receber_histbolecode || '|' || resultado || '|' || mensagem || '|' "
                                   "|| json_envio from tavro_fin_titulo_receber_hist_bolecode"))
                  .toString(),
              QStringLiteral("12345678|OK|OK|") + txid(1));
    EXPECT_TRUE(valor(QStringLiteral("select json_retorno from tavro_fin_titulo_receber_hist_bolecode"))
                    .toString()
                    .contains(QStringLiteral("\"status\":\"CONCLUIDA\"")));

    // The amount under pt_BR stays 10.50; the credit date is the payment's
    // wall clock as the PSP wrote it; the receipt is the end-to-end id.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    // 10.50 comes back as 10.5 under pt_BR without a comma, and the credit time is the payment's
    // local digits with the offset dropped.
    EXPECT_EQ(valor(QStringLiteral("select id_titulo_receber_histbolecode || '|' || codigo_instrucao_cobranca || '|' "
                                   "|| sequencial_titulo_receber || '|' || numero_titulo || '|' "
                                   "|| sequencial_conta_corrente || '|' || data_credito || '|' || valor_pago || '|' "
                                   "|| numero_comprovante || '|' || valor_aberto "
                                   "from tavro_fin_titulo_receber_liquidacao"))
                  .toString(),
              QStringLiteral("12345678|9|1002|NF-1002|100|2026-12-10 22:30:00|10.5|"
                             "E1234567820261210223000000000001|10.5"));
    // Settling also stores the txid on the title and sets its settlement date.
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber")).toString(), txid(1));
    EXPECT_FALSE(valor(QStringLiteral("select data_baixa from tavro_fin_titulo_receber")).isNull());
}

// The digits before the offset are kept and nothing is converted between zones. A "Z" time stays
// 01:30, and milliseconds and a short "-03" offset are dropped.
TEST_F(MonitorCycle, PaymentTimeIsCreditedAsWrittenWhateverItsOffset)
{
    const struct {
        const char* horario;
        const char* credito;
    } cases[] = {
        {"2026-12-10T22:30:00-03:00", "2026-12-10 22:30:00"},
        {"2026-12-11T01:30:00Z", "2026-12-11 01:30:00"},
        {"2026-12-10T20:00:00.250-03", "2026-12-10 20:00:00"},
    };
    // Title n uses location 100 + n and txid(n), so the loop below can find each one by its
    // sequence number.
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        titulo(n, 100 + n, QStringLiteral("1.00"), txid(n));
        pagar(txid(n), QStringLiteral("1.00"), QStringLiteral("E%1").arg(n), QString::fromUtf8(c.horario));
    }
    // One cycle settles all three titles.
    ASSERT_TRUE(aguardarCiclos(iniciar(), 1));
    n = 0;
    for (const auto& c : cases) {
        ++n;
        EXPECT_EQ(valor(QStringLiteral("select data_credito from tavro_fin_titulo_receber_liquidacao "
                                       "where sequencial_titulo_receber = %1")
                            .arg(n))
                      .toString(),
                  QString::fromUtf8(c.credito))
            << c.horario;
    }
}

TEST_F(MonitorCycle, ActiveUnknownAndMissingChargesWriteOnlyWhatTheyKnow)
{
    titulo(1, 7, QStringLiteral("1.00"), txid(1));                       // active
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it must survive
    // unchanged in the log and in the request path.
    titulo(2, 9007199254740993, QStringLiteral("2.00"), txid(2));        // active, id above 2^53
    titulo(3, 404, QStringLiteral("3.00"));                              // the PSP has no such location
    // Title 1 starts with a stale txid, which the answer from the PSP must overwrite.
    erp.exec(QStringLiteral("update tavro_fin_titulo_receber set qr_code_id_tx = 'antigo' where sequencial_titulo_receber = 1"));

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 1));
    dispatcher->stopAll();

    const QStringList m = mensagens();
    EXPECT_TRUE(m.contains(prefixed(QStringLiteral("|Consulta Location Termino... id Location: 7 Status: ATIVA"))));
    EXPECT_TRUE(m.contains(
        prefixed(QStringLiteral("|Consulta Location Termino... id Location: 9007199254740993 Status: ATIVA"))));
    // Nothing came back for the unknown location: its id is not even echoed.
    EXPECT_TRUE(m.contains(prefixed(QStringLiteral("|Consulta Location Termino... id Location:  Status: "))));
    EXPECT_TRUE(caminhos().contains(QStringLiteral("GET ") + Api + QStringLiteral("/loc/9007199254740993")));
    EXPECT_TRUE(caminhos().contains(QStringLiteral("GET ") + Api + QStringLiteral("/loc/404")));

    // The txid is stored (replacing an old one), no history, no settlement.
    EXPECT_EQ(valor(QStringLiteral("select group_concat(coalesce(qr_code_id_tx, '-'), ',') from "
                                   "(select qr_code_id_tx from tavro_fin_titulo_receber order by 1)"))
                  .toString(),
              QStringLiteral("-,%1,%2").arg(txid(1), txid(2)));
    // ATIVA charges and unknown locations leave no history row and no settlement.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 0);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 0);
}

TEST_F(MonitorCycle, OnePaidTitleAmongOthersIsTheOnlyOneSettled)
{
    // The worker's one title object serves A, then B with no usable
    // location: nothing of A's charge may reach B.
    titulo(1, 11, QStringLiteral("5.00"), txid(1));
    // Title 2 has location 0 and title 3 has a location the PSP does not know, so neither may
    // inherit title 1's charge.
    titulo(2, 0, QStringLiteral("6.00"));
    titulo(3, 99999, QStringLiteral("7.00"));
    pagar(txid(1), QStringLiteral("5.00"), QStringLiteral("EA"));

    ASSERT_TRUE(aguardarCiclos(iniciar(), 2));
    dispatcher->stopAll();
    EXPECT_EQ(valor(QStringLiteral("select group_concat(sequencial_titulo_receber) from tavro_fin_titulo_receber_liquidacao"))
                  .toString(),
              QStringLiteral("1"));
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 1);
    // Only title 1 gets a txid stored.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber"), QStringLiteral("qr_code_id_tx is not null")), 1);
    EXPECT_TRUE(mensagens().contains(prefixed(QStringLiteral("|Consulta Location Termino... id Location:  Status: "))));
}

TEST_F(MonitorCycle, WhatTheSettlementSkipsOrRefusesLeavesTheRightTrace)
{
    // 1: no open amount; 2: concluded without an amount paid; 3: partly paid
    // (the ERP keeps it open, and refuses the same receipt next time).
    titulo(1, 21, QStringLiteral("0"), txid(1));
    titulo(2, 22, QStringLiteral("2.00"), txid(2));
    titulo(3, 23, QStringLiteral("10.50"), txid(3));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    pagar(txid(2), QStringLiteral("0.00"), QStringLiteral("E2"));
    pagar(txid(3), QStringLiteral("4.00"), QStringLiteral("E3"));

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 2));
    // Stopping before reading `ciclos()` fixes the count that the history and error totals are
    // compared against.
    parar(worker);
    const int ciclos = worker.ciclos();

    const auto historico = [this](int titulo) {
        return contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode"),
                      QStringLiteral("sequencial_titulo_receber = %1").arg(titulo));
    };
    EXPECT_EQ(historico(1), 0);
    // Title 2 reports 0.00 paid, so each cycle writes history but never a settlement.
    EXPECT_EQ(historico(2), ciclos); // a history row every cycle, never a settlement
    EXPECT_EQ(historico(3), ciclos);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    // Title 3's partial payment settles 4.00, leaving 10.50 − 4.00 = 6.50 open, so it stays in the
    // query.
    EXPECT_EQ(valor(QStringLiteral("select valor_pago from tavro_fin_titulo_receber_liquidacao")).toDouble(), 4.0);
    EXPECT_EQ(valor(QStringLiteral("select tavro_fin_valor_aberto.valor_aberto from tavro_fin_valor_aberto "
                                   "where sequencial_titulo_receber = 3"))
                  .toDouble(),
              6.5);
    // The first cycle settles title 3, and each later cycle is refused on the repeated receipt E3,
    // giving one error per cycle after the first.
    EXPECT_EQ(mensagens().count(prefixed(QStringLiteral("|Erro ao processar a liquidação"))), ciclos - 1);
    // A refused settlement does not end the worker.
    EXPECT_EQ(worker.terminouComErro(), false);
}

TEST_F(MonitorCycle, MissingCollectionInstructionIsSaidEveryCycleAndWritesNothing)
{
    // With no collection instruction configured, the cycle logs the missing setup for the paid
    // title on every cycle and writes no history.
    erp.exec(QStringLiteral("update tavro_fin_parametros_cobranca set id_instrucao_liquida_bolecode = null"));
    titulo(1, 31, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 2));
    parar(worker);
    EXPECT_EQ(mensagens().count(prefixed(
                  QStringLiteral("|Não esta cadastrado o instruçao de cobrança para pagamento com QR Code(PIX)"))),
              worker.ciclos());
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 0);
    // The txid is still stored even though nothing else is written.
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber")).toString(), txid(1));
}

TEST_F(MonitorCycle, FailingSettlementKeepsTheHistoryAndTheCycleGoesOn)
{
    titulo(1, 41, QStringLiteral("1.00"), txid(1));
    titulo(2, 42, QStringLiteral("2.00"), txid(2));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E-REUSADO"));
    pagar(txid(2), QStringLiteral("2.00"), QStringLiteral("E2"));
    // The receipt of title 1 is already registered: its settlement is refused.
    titulo(3, 43, QStringLiteral("9.00"));
    // Marks title 3 as already settled and gives its settlement row a history id. That row takes
    // the receipt E-REUSADO, which title 1 then presents.
    erp.exec(QStringLiteral("update tavro_fin_titulo_receber set data_baixa = '2026-01-01' where sequencial_titulo_receber = 3"));
    erp.exec(QStringLiteral("insert into tavro_fin_titulo_receber_hist_bolecode (id_titulo_receber_histbolecode, "
                            "sequencial_titulo_receber) values (900, 3)"));
    erp.exec(QStringLiteral("insert into tavro_fin_titulo_receber_liquidacao (id_titulo_receber_histbolecode, "
                            "sequencial_titulo_receber, valor_pago, numero_comprovante, registrado_em) "
                            "values (900, 3, 9, 'E-REUSADO', 'x')"));

    ASSERT_TRUE(aguardarCiclos(iniciar(), 1));
    dispatcher->stopAll();
    const QStringList m = mensagens();
    const qsizetype erro = m.indexOf(prefixed(QStringLiteral("|Erro ao processar a liquidação")));
    ASSERT_GE(erro, 0);
    // Only the fixed text: the database's own reason is not shown.
    EXPECT_EQ(m.at(erro + 1), prefixed(QStringLiteral("|Aguardando Próxima Consulta...")));
    // The cycle moves straight on to title 2 after the refusal.
    EXPECT_EQ(m.at(erro + 2), prefixed(QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:2")));
    // The refused settlement does not remove the history row written for title 1.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode"),
                     QStringLiteral("sequencial_titulo_receber = 1")),
              1);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao"), QStringLiteral("sequencial_titulo_receber = 2")),
              1);
}

TEST_F(MonitorCycle, PspThatIsDownLeavesTheStatusEmptyAndTheCycleGoesOn)
{
    titulo(1, 51, QStringLiteral("1.00"), txid(1));
    titulo(2, 52, QStringLiteral("1.00"), txid(2));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    // Stopped before the worker starts, so every location query fails and no status comes back.
    psp->stop();

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 1));
    parar(worker);
    // Each cycle logs one empty status per title, for example 3 cycles give 2 × 3 = 6 lines.
    EXPECT_EQ(mensagens().count(prefixed(QStringLiteral("|Consulta Location Termino... id Location:  Status: "))), 2 * worker.ciclos());
    EXPECT_FALSE(worker.terminouComErro());
    // Nothing came back, so no txid is stored and no history is written.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber"), QStringLiteral("qr_code_id_tx is not null")), 0);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 0);
}

TEST_F(MonitorCycle, FailingStatementIsRecordedOnTheResourceAndEndsTheWorker)
{
    titulo(1, 61, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    // The history insert fails in the first cycle, so the worker ends before completing any cycle.
    erp.exec(QStringLiteral("drop table tavro_fin_sq_titulo_receberhist_bolecode"));
    const QDateTime before = QDateTime::currentDateTime();

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardar([&] { return worker.isFinished(); }));
    EXPECT_TRUE(worker.terminouComErro());
    EXPECT_EQ(worker.ciclos(), 0);

    const QString motivo = valor(QStringLiteral("select ultima_mensagem from tavro_mat_integracao_recurso "
                                                "where id_integracao_recurso = 10"))
                               .toString();
    // The failure is recorded on resource 10 as "|EXCEPTION: " followed by the database's own
    // text.
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("|EXCEPTION: Erro ao criar a sequence: "))) << motivo.toStdString();
    EXPECT_TRUE(motivo.contains(QStringLiteral("no such table"))) << motivo.toStdString();
    // The database's text only, never the statement.
    EXPECT_FALSE(motivo.contains(QStringLiteral("insert into"), Qt::CaseInsensitive));
    // "|EXCEPTION: " is 12 characters, so `mid(12)` leaves the reason exactly as the log prints it
    // after "Erro Processo: ".
    EXPECT_EQ(mensagens().constLast(), prefixed(QStringLiteral("|Erro Processo: ")) + motivo.mid(12));

    // One hour ahead on the database's clock.
    const QDateTime ponteiro = QDateTime::fromString(
        valor(QStringLiteral("select ponteiro_integracao from tavro_mat_integracao_recurso where id_integracao_recurso = 10"))
            .toString(),
        QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A 2 s margin on each side of the run window covers the whole-second precision of the stored
    // pointer.
    EXPECT_GE(ponteiro, before.addSecs(3600 - 2));
    EXPECT_LE(ponteiro, QDateTime::currentDateTime().addSecs(3600 + 2));
    // What the cycle wrote before the failure stays.
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin_titulo_receber")).toString(), txid(1));
}

TEST_F(MonitorCycle, FailingErrorRecordEndsTheWorkerThroughItsOuterPathAndLeavesTheRowAlone)
{
    titulo(1, 71, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    erp.exec(QStringLiteral("drop table tavro_fin_sq_titulo_receberhist_bolecode"));
    // The trigger makes every update of the resource row abort, so recording the failure itself
    // fails and the worker leaves through its outer error path.
    erp.exec(QStringLiteral("create trigger bloqueia before update on tavro_mat_integracao_recurso "
                            "begin select raise(abort, 'recurso bloqueado'); end"));
    // Pointer and last message are captured together before the worker starts, so any change to
    // either shows up below.
    const QString antes = valor(QStringLiteral("select ponteiro_integracao || ultima_mensagem from "
                                               "tavro_mat_integracao_recurso where id_integracao_recurso = 10"))
                              .toString();

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardar([&] { return worker.isFinished(); }));
    EXPECT_TRUE(worker.terminouComErro());
    EXPECT_EQ(mensagens().constLast(), QStringLiteral("Erro na thread:  Tipo: Retorno - recurso bloqueado"));
    EXPECT_EQ(valor(QStringLiteral("select ponteiro_integracao || ultima_mensagem from tavro_mat_integracao_recurso "
                                   "where id_integracao_recurso = 10"))
                  .toString(),
              antes);
}

TEST_F(MonitorCycle, PayerNamesAndAmountsReachTheHistoryIntact)
{
    // The charge is added here with a payer name; `titulo` below gets no txid so it does not add a
    // second one.
    ASSERT_TRUE(psp->addCharge(81, txid(1), QStringLiteral("1234.56"), QStringLiteral("João – Açaí ’€")));
    titulo(1, 81, QStringLiteral("1234.56"));
    pagar(txid(1), QStringLiteral("1234.56"), QStringLiteral("E1"));

    ASSERT_TRUE(aguardarCiclos(iniciar(), 1));
    dispatcher->stopAll();
    // Non-ASCII letters, an en dash, a curly quote and the euro sign must come back unchanged in
    // the stored answer.
    EXPECT_TRUE(valor(QStringLiteral("select json_retorno from tavro_fin_titulo_receber_hist_bolecode"))
                    .toString()
                    .contains(QStringLiteral("\"nome\":\"João – Açaí ’€\"")));
    EXPECT_EQ(valor(QStringLiteral("select valor_pago from tavro_fin_titulo_receber_liquidacao")).toDouble(), 1234.56);
}

TEST_F(MonitorCycle, LostConnectionNeverRepeatsTheSettlementOrTheHistoryInsert)
{
    titulo(1, 91, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    // The settlement runs, then its answer is lost with the connection.
    dispatcher->workerSetup().lostAfterRun = [](const QString& statement) {
        return statement == ErpStatement::ProcessarLiquidacao;
    };

    ThreadPIX& worker = iniciar();
    // Three cycles give the reconnect a chance to retry the settlement or the history insert;
    // neither may happen.
    ASSERT_TRUE(aguardarCiclos(worker, 3));
    parar(worker);
    // Settled once: the reconnect did not repeat it, and the settled title
    // left the open-titles query; the worker carried on.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 1);
    // The lost answer shows up as exactly one settlement error.
    EXPECT_EQ(mensagens().count(prefixed(QStringLiteral("|Erro ao processar a liquidação"))), 1);
    EXPECT_FALSE(worker.terminouComErro());
}

TEST_F(MonitorCycle, LostConnectionAfterTheHistoryInsertEndsTheCycleWithOneRow)
{
    titulo(1, 92, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    // Here the loss follows the history insert, which ends the worker before a settlement is
    // attempted.
    dispatcher->workerSetup().lostAfterRun = [](const QString& statement) {
        return statement == ErpStatement::InsereHistorico;
    };

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardar([&] { return worker.isFinished(); }));
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 1);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 0);
    // The resource row records the lost connection as the reason the worker ended.
    EXPECT_TRUE(valor(QStringLiteral("select ultima_mensagem from tavro_mat_integracao_recurso where id_integracao_recurso = 10"))
                    .toString()
                    .startsWith(QStringLiteral("|EXCEPTION: A conexão com o banco de dados foi perdida durante o comando")));
}
