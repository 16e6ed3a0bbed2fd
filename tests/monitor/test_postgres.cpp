// The monitor against the stand-in ERP on a real PostgreSQL server, under
// real faults: a session killed during the settlement and right after the
// history insert, the server restarted in the middle of a cycle, and a wrong
// role password. Nothing is lost and nothing is settled twice.

#include "MonitorFixture.h"

#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Builds a message as mensagens() returns it: the fixed "Retorno|" prefix and digits the worker
// writes first, then the given text, which must itself begin with "|".
QString prefixed(const QString& text)
{
    return QStringLiteral("Retorno|11222333000181") + text;
}

} // namespace

class MonitorPostgres : public MonitorFixture {
protected:
    MonitorPostgres() : MonitorFixture(ErpTestDatabase::Backend::Postgres) {}

    // Ends every session of the ERP user but the fixture's own login.
    void killWorkerSessions() const
    {
        QSqlQuery own(QSqlDatabase::database(login->connectionName(), false));
        // The pid of the fixture's own session is read so that session survives. If the query
        // fails, keep is 0, which no backend has, so every session of the user is ended, the
        // fixture's included.
        const qlonglong keep = own.exec(QStringLiteral("select pg_backend_pid()")) && own.next() ? own.value(0).toLongLong() : 0;
        // Requiring at least one session means the worker must hold a connection at the moment of
        // the kill; if it had none, the fault would not have been injected and the test fails
        // here.
        EXPECT_GE(valor(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                       "where usename = '%1' and pid <> %2")
                            .arg(erp.user())
                            .arg(keep))
                      .toInt(),
                  1);
    }

    int attempts() const
    {
        // The sequence is advanced once per settlement call that reaches the server. While
        // is_called is false, nextval has never run and last_value is only the start value, so 0
        // is reported; after the first call it reads 1.
        return valor(QStringLiteral("select case when is_called then last_value else 0 end "
                                    "from tavro_fin.tentativas_liquidacao"))
            .toInt();
    }

    // Counts every row of the table, with the name passed through erp.t first.
    int rows(const char* table) const { return contar(erp.t(table)); }
};

TEST_F(MonitorPostgres, ConcludedChargeIsSettledAndActiveOneKeepsItsTxid)
{
    titulo(1, 12345678, QStringLiteral("10.50"), txid(1));
    // The location id is 2^53 + 1, which a double cannot hold exactly; the expected "Termino" line
    // below shows it reaches the log unrounded.
    titulo(2, 9007199254740993, QStringLiteral("2.00"), txid(2));
    pagar(txid(1), QStringLiteral("10.50"), QStringLiteral("E1"), QStringLiteral("2026-12-11T01:30:00Z"));

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 2));
    parar(worker);
    EXPECT_FALSE(worker.terminouComErro());
    EXPECT_EQ(rows("tavro_fin.titulo_receber_liquidacao"), 1);
    EXPECT_EQ(rows("tavro_fin.titulo_receber_hist_bolecode"), 1);
    // The credit date comes from the payment time given to pagar, and the paid value keeps its two
    // decimals.
    EXPECT_EQ(valor(QStringLiteral("select data_credito::text || ' ' || valor_pago::text from tavro_fin.titulo_receber_liquidacao"))
                  .toString(),
              QStringLiteral("2026-12-11 01:30:00 10.50"));
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin.titulo_receber where sequencial_titulo_receber = 2"))
                  .toString(),
              txid(2));
    EXPECT_TRUE(mensagens().contains(
        prefixed(QStringLiteral("|Consulta Location Termino... id Location: 9007199254740993 Status: ATIVA"))));
}

TEST_F(MonitorPostgres, SessionKilledDuringTheSettlementIsNeverSettledTwice)
{
    titulo(1, 7, QStringLiteral("3.00"), txid(1));
    pagar(txid(1), QStringLiteral("3.00"), QStringLiteral("E1"));
    // This row makes the server hold the settlement of title 1 in a sleep, which the wait below
    // sees as the PgSleep event.
    erp.exec(QStringLiteral("insert into tavro_fin.espera_liquidacao values (1, 30)"));

    ThreadPIX& worker = iniciar();
    // The settlement has reached the server and waits there.
    ASSERT_TRUE(aguardar([&] {
        return valor(QStringLiteral("select count(*) from pg_stat_activity where wait_event = 'PgSleep' "
                                    "and usename = '%1'")
                         .arg(erp.user()))
                   .toInt()
               == 1;
    }));
    EXPECT_EQ(attempts(), 1);
    // The hold is removed before the kill, so the settlement on the next cycle does not sleep
    // again.
    erp.exec(QStringLiteral("delete from tavro_fin.espera_liquidacao"));
    killWorkerSessions();

    // The killed call is not repeated on the new session; the next cycle
    // settles the title, which then leaves the open-titles query.
    ASSERT_TRUE(aguardarCiclos(worker, 3));
    parar(worker);
    EXPECT_FALSE(worker.terminouComErro());
    EXPECT_EQ(mensagens().count(prefixed(QStringLiteral("|Erro ao processar a liquidação"))), 1);
    // Two calls reached the server: the killed one and the one in the next cycle.
    EXPECT_EQ(attempts(), 2);
    // Only one settlement stands, so the killed call left none behind.
    EXPECT_EQ(rows("tavro_fin.titulo_receber_liquidacao"), 1);
    // Each attempt commits a history row before it settles, so two attempts leave two rows.
    EXPECT_EQ(rows("tavro_fin.titulo_receber_hist_bolecode"), 2);
}

TEST_F(MonitorPostgres, SessionKilledRightAfterTheHistoryInsertLosesNothing)
{
    titulo(1, 7, QStringLiteral("3.00"), txid(1));
    pagar(txid(1), QStringLiteral("3.00"), QStringLiteral("E1"));
    // The worker waits in its log hand-off while this runs: the session dies
    // between the committed history row and the settlement call.
    bool killed = false;
    // The handler runs on each appended log line while the worker waits in its hand-off. The flag
    // limits the kill to the first history line, so the retry in the next cycle is left alone.
    QObject::connect(&log, &MonitorLog::lineAppended, &log, [&](const QString& line) {
        if (!killed && line.contains(QStringLiteral("|Inserido o Historico Seq: "))) {
            killed = true;
            killWorkerSessions();
        }
    });

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 3));
    parar(worker);
    ASSERT_TRUE(killed);
    EXPECT_FALSE(worker.terminouComErro());
    EXPECT_EQ(mensagens().count(prefixed(QStringLiteral("|Erro ao processar a liquidação"))), 1);
    EXPECT_EQ(attempts(), 1); // the lost call never reached the server
    EXPECT_EQ(rows("tavro_fin.titulo_receber_liquidacao"), 1);
    EXPECT_EQ(rows("tavro_fin.titulo_receber_hist_bolecode"), 2);
}

TEST_F(MonitorPostgres, ServerRestartedInTheMiddleOfACycleIsReconnectedWithTheSetUp)
{
    titulo(1, 7, QStringLiteral("3.00"), txid(1));
    pagar(txid(1), QStringLiteral("3.00"), QStringLiteral("E1"));
    // The cluster the fixture's database runs on, restarted below from the log handler.
    StandinPgCluster* cluster = testPgCluster(nullptr);
    bool restarted = false;
    QObject::connect(&log, &MonitorLog::lineAppended, &log, [&](const QString& line) {
        // Restarting on the first location query puts the restart in the middle of a cycle, after
        // the worker has opened its session and before it settles the title.
        if (!restarted && line.contains(QStringLiteral("|Consulta Location Inicio..."))) {
            QString error;
            restarted = cluster->restart(&error);
            EXPECT_TRUE(restarted) << error.toStdString();
        }
    });

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 2));
    parar(worker);
    ASSERT_TRUE(restarted);
    EXPECT_FALSE(worker.terminouComErro());
    // No error line means the cycle finished on a reconnected session without a failed settlement.
    EXPECT_FALSE(mensagens().contains(prefixed(QStringLiteral("|Erro ao processar a liquidação"))));
    EXPECT_EQ(rows("tavro_fin.titulo_receber_liquidacao"), 1);
    EXPECT_EQ(rows("tavro_fin.titulo_receber_hist_bolecode"), 1);
    // The new session has the role and the company again.
    EXPECT_EQ(valor(QStringLiteral("select qr_code_id_tx from tavro_fin.titulo_receber")).toString(), txid(1));
}

TEST_F(MonitorPostgres, WrongRolePasswordStopsTheLoginAndIsNeverShown)
{
    const QString wrong = QStringLiteral("PapelErrado#42");
    const QString config = erp.dir.filePath(QStringLiteral("erp.ini"));
    {
        QSettings ini(config, QSettings::IniFormat);
        ini.setValue(QStringLiteral("aliases/PG"),
                     QStringLiteral("postgresql://127.0.0.1:%1/%2").arg(erp.destino.servidor.port).arg(erp.destino.database));
        ini.setValue(QStringLiteral("connection/role_password"), wrong);
    }
    QProcess monitor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUINTREL_ERP_CONFIG"), config);
    env.insert(QStringLiteral("QUINTREL_ERP_PASSWORD"), ErpTestDatabase::Password);
    monitor.setProcessEnvironment(env);
    // The monitor runs as its own process for a single cycle, so the login failure is seen through
    // its exit code and its streams.
    monitor.start(QStringLiteral(QUINTREL_MONITOR_BIN), {QStringLiteral("--banco"), QStringLiteral("pg"),
                                                         QStringLiteral("--empresa"), QStringLiteral("1"),
                                                         QStringLiteral("--usuario"), erp.user(),
                                                         QStringLiteral("--ciclos"), QStringLiteral("1")});
    ASSERT_TRUE(monitor.waitForFinished(30000));
    const QString out = QString::fromUtf8(monitor.readAllStandardOutput());
    const QString err = QString::fromUtf8(monitor.readAllStandardError());
    EXPECT_EQ(monitor.exitCode(), 1);
    // The message names the role but not the password, and nothing is written to standard output.
    EXPECT_EQ(err, QStringLiteral("Erro ao conectar ao banco de dados: senha inválida para o papel TAVRO_USER\n"));
    EXPECT_EQ(out, QString());
    EXPECT_FALSE(err.contains(wrong));
    // Nothing ran: no cycle wrote anything.
    EXPECT_TRUE(valor(QStringLiteral("select ultima_mensagem from tavro_mat.integracao_recurso where id_integracao_recurso = 11"))
                    .isNull());
}
