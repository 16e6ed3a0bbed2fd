// The workers' life: start in their own thread, the poll loop, escaped
// errors, the dispatcher's first failure, stopping during a cycle, several
// workers at once, their folders and TLS sessions.

#include "MonitorFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {

// Expected log line of company 1: "Retorno|", the digits 11222333000181 and the text with nothing
// between them, so prefixed("Thread Iniciada...") is "Retorno|11222333000181Thread Iniciada..."
// and any text that needs a bar carries its own leading "|".
QString prefixed(const QString& text)
{
    return QStringLiteral("Retorno|11222333000181") + text;
}

// Formats a time the way ponteiro_integracao is stored, day first with a 24-hour clock; 5 March
// 2027 at 14:07:09 becomes "05/03/2027 14:07:09".
QString pointer(const QDateTime& when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Collects Qt's warnings while alive.
struct WarningTrap {
    // Static because the handler is a capture-less lambda passed as a plain function pointer and
    // can reach no instance; every trap shares this one list, and each constructor empties it.
    static inline QStringList caught;
    QtMessageHandler previous;
    WarningTrap()
    {
        caught.clear();
        // The previous handler is kept so the destructor puts it back; while the trap lives,
        // messages go only into caught and are not passed on. Debug and info messages are dropped.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                caught << text;
        });
    }
    ~WarningTrap() { qInstallMessageHandler(previous); }
};

} // namespace

// Adds to the shared fixture a helper that moves company 1 to another CNPJ text before its worker
// starts.
class MonitorWorker : public MonitorFixture {
protected:
    // Company 1 and its resource under another CNPJ text; the resources are
    // read again with their folders under the returned base.
    QString comCnpjUm(const QString& cgc)
    {
        // %1 takes cgc and %2 takes CnpjUm, so both tables change exactly the rows still holding
        // CnpjUm; a second call in the same test finds none left.
        erp.exec(QStringLiteral("update tavro_fis_empresa set cgc = '%1' where cgc = '%2'").arg(cgc, CnpjUm));
        erp.exec(QStringLiteral("update tavro_mat_integracao_recurso set stored_procedure = '%1' "
                                "where stored_procedure = '%2'")
                     .arg(cgc, CnpjUm));
        const QString base = erp.dir.filePath(QStringLiteral("base"));
        resources = TCnpjs::fromRows(loadResources(*login), base);
        return base;
    }
};

TEST_F(MonitorWorker, NextQueryTimeInTheFutureRunsNoCycleAndLogsNothingMore)
{
    // The pointer is one hour ahead, so the next query time has not come and the worker should
    // only wait.
    erp.exec(QStringLiteral("update tavro_mat_integracao_recurso set ponteiro_integracao = '%1' "
                            "where id_integracao_recurso = 10")
                 .arg(pointer(QDateTime::currentDateTime().addSecs(3600))));
    titulo(1, 7, QStringLiteral("1.00"), txid(1));
    ThreadPIX& worker = iniciar();
    // The predicate never holds, so this waits the whole 300 for a cycle that must not happen.
    aguardar([] { return false; }, 300);
    EXPECT_EQ(mensagens(), QStringList{prefixed(QStringLiteral("Thread Iniciada..."))});
    // No cycle ran and the PSP got no request, though title 1 was there to be queried.
    EXPECT_EQ(worker.ciclos(), 0);
    EXPECT_TRUE(psp->received().isEmpty());
}

TEST_F(MonitorWorker, EmptyPointerEndsTheWorkerWithTheThreadErrorLine)
{
    // An empty pointer cannot be read as a date and ends the worker's thread.
    erp.exec(QStringLiteral("update tavro_mat_integracao_recurso set ponteiro_integracao = '' where id_integracao_recurso = 10"));
    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardar([&] { return worker.isFinished(); }));
    // The error line has no "Retorno|" prefix and two spaces after the colon; it is the last line,
    // so nothing ran after it.
    EXPECT_EQ(mensagens(), (QStringList{prefixed(QStringLiteral("Thread Iniciada...")),
                                        QStringLiteral("Erro na thread:  Tipo: Retorno - '' não é uma data e hora válida")}));
    EXPECT_TRUE(worker.terminouComErro());
    // Nothing was written to the ERP.
    EXPECT_TRUE(valor(QStringLiteral("select ultima_mensagem from tavro_mat_integracao_recurso where id_integracao_recurso = 10"))
                    .toString()
                    .startsWith(QStringLiteral("Retorno|")));
}

TEST_F(MonitorWorker, DispatcherStopsAtTheFirstFailureAndKeepsTheWorkersStartedBefore)
{
    ThreadPIX& first = iniciar(QStringLiteral("10"));
    // The database now refuses the login: the next worker cannot connect.
    erp.exec(QStringLiteral("delete from tavro_usuario"));
    try {
        // The connection error reaches the test as an Error thrown from iniciar().
        iniciar(QStringLiteral("11"));
        FAIL() << "the second worker started";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nome do usuário/senha inválido; logon negado")))
            << error.message().toStdString();
    }
    // The failed worker was not added to the dispatcher's list; only first is there.
    ASSERT_EQ(dispatcher->FThreadList().size(), 1u);
    // first keeps cycling on its own connection after the other login failed.
    ASSERT_TRUE(aguardarCiclos(first, 2));
    EXPECT_TRUE(first.isRunning());
    EXPECT_TRUE(mensagens(CnpjDois).isEmpty());
}

TEST_F(MonitorWorker, StopDuringACycleLetsTheSettlementLandThenEndsTheWorker)
{
    titulo(1, 7, QStringLiteral("3.00"), txid(1));
    pagar(txid(1), QStringLiteral("3.00"), QStringLiteral("E1"));
    // Slows the PSP's charge answers by 800, leaving time to stop the worker in the middle of the
    // cycle.
    atrasarCobrancas(800);

    ThreadPIX& worker = iniciar();
    // This line shows the cycle has reached title 1's location query at the PSP.
    ASSERT_TRUE(aguardar([&] { return mensagens().contains(prefixed(QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:1"))); }));
    EXPECT_TRUE(worker.isRunning());
    // stopAll() must block until the worker has ended, since the checks below run right after it.
    dispatcher->stopAll();
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    // The cycle finished and logged its waiting line before the worker ended, rather than being
    // cut off mid-title.
    EXPECT_EQ(mensagens().constLast(), prefixed(QStringLiteral("|Aguardando Próxima Consulta...")));
    EXPECT_TRUE(dispatcher->FThreadList().empty());
}

TEST_F(MonitorWorker, TwoWorkersLogWholeLinesAndReleaseTheirConnectionsOnTheirOwnThreads)
{
    WarningTrap warnings;
    for (int i = 1; i <= 6; ++i) {
        // Company 1's titles 1 to 6 stay unpaid and company 2's titles 11 to 16 are paid, so only
        // the second worker settles anything; the trailing pairs are 1, 100 and 2, 200.
        titulo(i, 100 + i, QStringLiteral("1.00"), txid(i), 1, 100);
        titulo(10 + i, 200 + i, QStringLiteral("2.00"), txid(10 + i), 2, 200);
        pagar(txid(10 + i), QStringLiteral("2.00"), QStringLiteral("E%1").arg(10 + i));
    }
    ThreadPIX& um = iniciar(QStringLiteral("10"));
    ThreadPIX& dois = iniciar(QStringLiteral("11"));
    ASSERT_TRUE(aguardarCiclos(um, 2));
    ASSERT_TRUE(aguardarCiclos(dois, 2));
    // Taken while both workers are running and hold their connections, to compare with after the
    // stop.
    const QStringList connections = QSqlDatabase::connectionNames();
    dispatcher->stopAll();

    // mensagens() checks every line's form; each worker logs its own.
    EXPECT_GE(mensagens(CnpjUm).count(prefixed(QStringLiteral("|Consultando Lotes Boletos..."))), 2);
    EXPECT_EQ(mensagens(CnpjDois).value(0), QStringLiteral("Retorno|44555666000172Thread Iniciada..."));
    EXPECT_EQ(mensagens(CnpjDois).count(QStringLiteral("Retorno|44555666000172|Inserindo o Historico")), 6);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 6);
    // All six settlements belong to company 2's titles, 11 to 16.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao"), QStringLiteral("sequencial_titulo_receber > 10")), 6);
    // Each worker's connection was made and removed on its own thread.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections.size() - 2);
    // Any Qt warning raised during the test fails it, and the caught text is printed.
    EXPECT_TRUE(warnings.caught.isEmpty()) << warnings.caught.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MonitorWorker, FolderFromAPunctuatedCnpjStaysUnderTheBaseAndAFolderThatCannotBeMadeIsHarmless)
{
    // A punctuated CNPJ; its folder must use only the digits.
    const QString base = comCnpjUm(QStringLiteral("11.222.333/0001-81"));
    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 1));
    EXPECT_TRUE(QDir(base).exists(QStringLiteral("Quintrel/11222333000181/Log/BoletoHibrido")));
    QStringList made;
    // Walks every file and folder under base at any depth, as paths relative to base.
    for (QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        made << QDir(base).relativeFilePath(it.next());
    // Sorted because the iterator's order is not fixed.
    made.sort();
    // Exactly the four folders of the one path: no file and nothing beside it, so nothing landed
    // outside the base.
    EXPECT_EQ(made, (QStringList{QStringLiteral("Quintrel"), QStringLiteral("Quintrel/11222333000181"),
                                 QStringLiteral("Quintrel/11222333000181/Log"),
                                 QStringLiteral("Quintrel/11222333000181/Log/BoletoHibrido")}));

    // A base under a plain file: no folder can be made, the worker runs.
    QFile blocker(erp.dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    resources = TCnpjs::fromRows(loadResources(*login), blocker.fileName());
    // Drops the lines logged so far, so mensagens() sees only what the second worker logs.
    lines.clear();
    ThreadPIX& other = iniciar(QStringLiteral("11"));
    ASSERT_TRUE(aguardarCiclos(other, 1));
    EXPECT_EQ(mensagens(CnpjDois).value(0), QStringLiteral("Retorno|44555666000172Thread Iniciada..."));
    // Failing to create the folder did not end the worker with an error.
    EXPECT_FALSE(other.terminouComErro());
}

TEST_F(MonitorWorker, AlphanumericCnpjNamesTheLogLinesAndTheFolderAndItsTitleIsSettled)
{
    const QString cnpj = QStringLiteral("12ABC34501DE35");
    const QString base = comCnpjUm(cnpj);
    titulo(1, 7, QStringLiteral("10.50"), txid(1));
    // pagar() checks with gtest assertions; this stops the test at once if paying failed, instead
    // of waiting for a settlement that cannot come.
    ASSERT_NO_FATAL_FAILURE(pagar(txid(1), QStringLiteral("10.50"), QStringLiteral("E1234567820261210223000000000001")));

    ThreadPIX& worker = iniciar();
    ASSERT_TRUE(aguardarCiclos(worker, 1));
    parar(worker);
    const QString prefixo = QStringLiteral("Retorno|") + cnpj;
    const QStringList linhas = mensagens(cnpj);
    EXPECT_EQ(linhas.value(0), prefixo + QStringLiteral("Thread Iniciada..."));
    EXPECT_TRUE(linhas.contains(prefixo + QStringLiteral("|Inserindo o Historico"))) << linhas.join(u'\n').toStdString();
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    // The folder keeps the letters as the CNPJ holds them.
    EXPECT_TRUE(QDir(base).exists(QStringLiteral("Quintrel/12ABC34501DE35/Log/BoletoHibrido")));
}

TEST_F(MonitorWorker, ResumedTlsSessionsNeverCrossClientIdentities)
{
    // Company 1 collects on two accounts with their own client certificates.
    const auto [certificate, key] = pki.issueClient(pspDir.filePath(QStringLiteral("pki")), QStringLiteral("conta-300"));
    erp.exec(QStringLiteral("insert into tavro_fin_conta_corrente values (300, 'Conta Três', 'Recife', '50000000', 'PE')"));
    // Billing parameters for account 300 of company 1: the same client id and secret, but this
    // certificate and key.
    erp.exec(QStringLiteral("insert into tavro_fin_parametros_cobranca values (300, 1, 1, '%1', '%2', '%3', '%4', "
                            "'pix-300@exemplo.com.br', 9)")
                 .arg(QString::fromUtf8(ClientId), QString::fromUtf8(ClientSecret), certificate, key));
    // Odd titles go to account 100 and even ones to 300, so each title switches identity from the
    // one before.
    for (int i = 1; i <= 6; ++i)
        titulo(i, 300 + i, QStringLiteral("1.00"), txid(i), 1, i % 2 ? 100 : 300);

    const auto subjectsPerTitle = [this] {
        // A worker asks for one title at a time: token, location, token, charge.
        QStringList out;
        const QList<StandinRequest> requests = psp->received();
        // Cuts the requests into groups of four, one per title; a trailing group of fewer than
        // four is skipped.
        for (qsizetype i = 0; i + 4 <= requests.size(); i += 4) {
            QSet<QString> subjects;
            for (qsizetype j = i; j < i + 4; ++j)
                subjects.insert(requests[j].clientSubject.section(QStringLiteral("CN="), 1));
            out << QStringList(subjects.begin(), subjects.end()).join(QLatin1Char('+'));
        }
        return out;
    };
    const auto resumed = [this] {
        int count = 0;
        for (const StandinRequest& request : psp->received())
            count += request.sessionResumed ? 1 : 0;
        return count;
    };
    const QStringList expected{QStringLiteral("cliente-teste"), QStringLiteral("conta-300"),
                               QStringLiteral("cliente-teste"), QStringLiteral("conta-300"),
                               QStringLiteral("cliente-teste"), QStringLiteral("conta-300")};

    // The same run with resumption on and then off; the setting is written before iniciar() so the
    // new worker starts with it.
    for (const bool resumption : {true, false}) {
        dispatcher->workerSetup().psp.tlsSessionResumption = resumption;
        psp->clearReceived();
        ThreadPIX& worker = iniciar();
        ASSERT_TRUE(aguardarCiclos(worker, 1));
        dispatcher->stopAll();
        const QStringList subjects = subjectsPerTitle();
        // Only the first six groups are compared, one per title, in case more requests arrived
        // before the stop.
        EXPECT_EQ(subjects.mid(0, 6), expected) << "resumption " << resumption;
        // With resumption on, at least half the requests must resume: 24 requests need 12.
        if (resumption)
            EXPECT_GE(resumed(), psp->received().size() / 2) << "sessions were not resumed";
        else
            EXPECT_EQ(resumed(), 0);
    }
}
