// quintrel-monitor as a process: the same login, resources and workers
// without windows, log lines on standard output, SIGTERM, --ciclos and the
// exit status.

#include "MonitorFixture.h"

#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <csignal>

namespace {

// Result of one finished run of the monitor: the exit code, which stays -1 unless set, and both
// output streams decoded as UTF-8.
struct Execucao {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class MonitorCli : public MonitorFixture {
protected:
    QString configFile;

    // The base SetUp must run first: it creates `psp` and `pki`, which are dereferenced below, and
    // it empties the titles table and writes the client credentials that the child process will
    // read.
    void SetUp() override
    {
        MonitorFixture::SetUp();
        configFile = erp.dir.filePath(QStringLiteral("erp.ini"));
        QSettings ini(configFile, QSettings::IniFormat);
        ini.setValue(QStringLiteral("aliases/DEMO"), QStringLiteral("sqlite:") + erp.path);
        ini.setValue(QStringLiteral("psp/auth_host"), psp->baseUrl());
        ini.setValue(QStringLiteral("psp/api_host"), psp->baseUrl());
        ini.setValue(QStringLiteral("psp/sandbox_host"), psp->baseUrl());
        ini.setValue(QStringLiteral("psp/ca_bundle"), pki.caCertificate);
        // Flushes the INI to disk before any test starts the process that reads it.
        ini.sync();
    }

    // The password goes through the environment rather than the argument list. XDG_DATA_HOME is
    // set to the same "dados" directory the fixture gives `TCnpjs::fromRows`. A failed ASSERT here
    // only returns from `start`, so the caller carries on with a process that never started.
    void start(QProcess& process, const QStringList& args, const QString& password = ErpTestDatabase::Password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUINTREL_ERP_CONFIG"), configFile);
        env.insert(QStringLiteral("QUINTREL_ERP_PASSWORD"), password);
        env.insert(QStringLiteral("XDG_DATA_HOME"), erp.dir.filePath(QStringLiteral("dados")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUINTREL_MONITOR_BIN), args);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Uses EXPECT rather than ASSERT on the 30 s wait, so a hung run still reports whatever exit
    // code and output it produced.
    Execucao run(const QStringList& args, const QString& password = ErpTestDatabase::Password)
    {
        QProcess process;
        start(process, args, password);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Returned by value so that each test can append its own options with `<<` on the temporary.
    static QStringList login() { return {QStringLiteral("-b"), QStringLiteral("demo"), QStringLiteral("-e"),
                                         QStringLiteral("1"), QStringLiteral("-u"), ErpTestDatabase::User.toLower()}; }
};

// Company 1 has a paid title and company 2 has none. One cycle must still visit both CNPJs, settle
// the one title, exit 0 and write nothing to stderr.
TEST_F(MonitorCli, OneCycleOfEveryResourceSettlesAndLogsOneLinePerRecord)
{
    titulo(1, 7, QStringLiteral("10.50"), txid(1));
    pagar(txid(1), QStringLiteral("10.50"), QStringLiteral("E1"));
    const Execucao r = run(login() << QStringLiteral("--ciclos") << QStringLiteral("1") << QStringLiteral("--pausa-ms")
                              << QStringLiteral("50"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    const QStringList out = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Handing stdout to `lines` makes `mensagens()` check every printed line against the log
    // format, not only the lines it returns.
    lines = out;
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Retorno|11222333000181|Inserido o Historico Seq: 1")));
    EXPECT_TRUE(mensagens(CnpjDois).contains(QStringLiteral("Retorno|44555666000172|Consultando Lotes Boletos...")));
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
}

TEST_F(MonitorCli, SigtermDuringACycleStopsLikeParar)
{
    titulo(1, 7, QStringLiteral("3.00"), txid(1));
    pagar(txid(1), QStringLiteral("3.00"), QStringLiteral("E1"));
    // Each charge query is held for 1 s, so the signal below lands after the location line but
    // while the charge query of title 1 is still pending.
    atrasarCobrancas(1000);

    QProcess process;
    start(process, login() << QStringLiteral("--pausa-ms") << QStringLiteral("50"));
    QString out;
    // Polls in 10 ms reads and accumulates stdout until the location query of title 1 has been
    // logged, which proves a cycle is under way.
    ASSERT_TRUE(aguardar([&] {
        process.waitForReadyRead(10);
        out += QString::fromUtf8(process.readAllStandardOutput());
        return out.contains(QStringLiteral("|Consulta Location Inicio...Sequecial Titulo:1"));
    }));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000));
    out += QString::fromUtf8(process.readAllStandardOutput());
    // NormalExit means the process caught SIGTERM and returned on its own instead of being killed
    // by the signal.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The cycle ran to its end: the title was settled.
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 1);
    lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The last message being the wait line shows the stop took effect between cycles and not in
    // the middle of one.
    EXPECT_EQ(mensagens().constLast(), QStringLiteral("Retorno|11222333000181|Aguardando Próxima Consulta..."));
}

// Usage errors exit with 2 and a refused database login exits with 1. In every case stdout stays
// empty and stderr holds exactly one line.
TEST_F(MonitorCli, ExitStatusSaysWhatWentWrong)
{
    const struct {
        QStringList args;
        QString password;
        int exitCode;
        const char* err;
    } cases[] = {
        {{}, ErpTestDatabase::Password, 2, "quintrel-monitor: informe --banco, --empresa e --usuario\n"},
        {login() << QStringLiteral("--ciclos") << QStringLiteral("zero"), ErpTestDatabase::Password, 2,
         "quintrel-monitor: valor inválido para --ciclos: zero\n"},
        {login() << QStringLiteral("--senha"), ErpTestDatabase::Password, 2,
         "quintrel-monitor: opção desconhecida: senha\n"},
        {login() << QStringLiteral("--ciclos"), ErpTestDatabase::Password, 2,
         "quintrel-monitor: opção sem valor (veja --help)\n"},
        {login(), QStringLiteral("senha-errada-123"), 1,
         "Erro ao conectar ao banco de dados: nome do usuário/senha inválido; logon negado\n"},
    };
    for (const auto& c : cases) {
        const Execucao r = run(c.args, c.password);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
        EXPECT_EQ(r.err, QString::fromUtf8(c.err));
        EXPECT_EQ(r.out, QString());
        // The password must never be echoed, not even in the connection error.
        EXPECT_FALSE(r.err.contains(c.password));
    }
    // Help goes to stdout with status 0 and lists the options.
    const Execucao help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--ciclos")));

    // A worker that ends on an error makes the whole run fail.
    titulo(1, 7, QStringLiteral("1.00"), txid(1));
    pagar(txid(1), QStringLiteral("1.00"), QStringLiteral("E1"));
    // Without this table, creating the history id fails. The worker ends on that error, and that
    // turns the whole one-cycle run into exit 1.
    erp.exec(QStringLiteral("drop table tavro_fin_sq_titulo_receberhist_bolecode"));
    const Execucao failing = run(login() << QStringLiteral("--ciclos") << QStringLiteral("1") << QStringLiteral("--pausa-ms")
                                    << QStringLiteral("50"));
    EXPECT_EQ(failing.exitCode, 1);
    EXPECT_TRUE(failing.out.contains(QStringLiteral("|Erro Processo: Erro ao criar a sequence: ")));
}

TEST_F(MonitorCli, TwoPartitionsShareTheCompaniesAndSettleEveryPaidTitleOnce)
{
    // Six companies of the integration, resources 10, 11 and 14 to 17, one
    // paid title each.
    QStringList cnpjs{CnpjUm, CnpjDois};
    for (int n = 5; n <= 8; ++n) {
        // Builds a 14-digit CNPJ, for example n = 5 gives 5 × 1111111 = 5555555, padded to
        // "05555555" and followed by "000100", giving "05555555000100".
        const QString cnpj = QStringLiteral("%1000100").arg(n * 1111111, 8, 10, QLatin1Char('0'));
        cnpjs << cnpj;
        erp.exec(QStringLiteral("insert into tavro_fis_empresa values (%1, '%2', 'SP')").arg(n).arg(cnpj));
        // Resource ids are n + 9, that is 14 to 17, all of type Retorno, one per new company.
        erp.exec(QStringLiteral("insert into tavro_mat_integracao_recurso values (%1, 1, '%2', 'Retorno', "
                                "'01/01/2026 00:00:00', 5, null)")
                     .arg(n + 9)
                     .arg(cnpj));
        erp.exec(QStringLiteral("insert into tavro_fin_conta_corrente values (%1, 'Empresa %2', 'São Paulo', "
                                "'01310100', 'SP')")
                     .arg(n * 100)
                     .arg(n));
        erp.exec(QStringLiteral("insert into tavro_fin_parametros_cobranca values (%1, 1, 1, '%2', '%3', '%4', '%5', "
                                "'pix@exemplo.com.br', 9)")
                     .arg(n * 100)
                     .arg(QString::fromUtf8(ClientId), QString::fromUtf8(ClientSecret), pki.clientCertificate,
                          pki.clientKey));
    }
    const int empresas[] = {1, 2, 5, 6, 7, 8};
    for (int i = 0; i < 6; ++i) {
        const int empresa = empresas[i];
        // Company 1 keeps the fixture's account 100, and each other company uses company × 100.
        // For example, i = 2 gives company 5, account 500, location 72 and txid(3).
        const int conta = empresa == 1 ? 100 : empresa * 100;
        titulo(i + 1, 70 + i, QStringLiteral("1.00"), txid(i + 1), empresa, conta);
        pagar(txid(i + 1), QStringLiteral("1.00"), QStringLiteral("E%1").arg(i + 1));
    }

    // Both halves run at the same time against the same database, with `--particao 0/2` and `1/2`.
    QProcess metade[2];
    for (int k = 0; k < 2; ++k)
        start(metade[k], login() << QStringLiteral("--ciclos") << QStringLiteral("1") << QStringLiteral("--pausa-ms")
                                 << QStringLiteral("50") << QStringLiteral("--particao") << QStringLiteral("%1/2").arg(k));
    QStringList servidas[2];
    // A CNPJ counts as served by a half when that half logged at least one line for it.
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(metade[k].waitForFinished(60000));
        EXPECT_EQ(metade[k].exitCode(), 0) << metade[k].readAllStandardError().toStdString();
        lines = QString::fromUtf8(metade[k].readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& cnpj : cnpjs) {
            if (!mensagens(cnpj).isEmpty())
                servidas[k] << cnpj;
        }
    }
    // Resources 10, 14, 16 (even ids) and 11, 15, 17 (odd ids).
    EXPECT_EQ(servidas[0], (QStringList{cnpjs[0], cnpjs[2], cnpjs[4]}));
    // The split follows resource id parity: 10, 14 and 16 are even, and 11, 15 and 17 are odd.
    EXPECT_EQ(servidas[1], (QStringList{cnpjs[1], cnpjs[3], cnpjs[5]}));
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao")), 6);
    // Six distinct titles across six settlement rows means no title was settled by both halves.
    EXPECT_EQ(valor(QStringLiteral("select count(distinct sequencial_titulo_receber) from tavro_fin_titulo_receber_liquidacao"))
                  .toInt(),
              6);
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode")), 6);
}
