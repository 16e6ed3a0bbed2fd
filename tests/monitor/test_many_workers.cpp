// Twenty workers at once, one per company, against one stand-in ERP and one
// stand-in PSP, with a short poll. bench/monitor/bench_many_workers.cpp runs
// the same with 5,000 titles over 200 cycles and reports memory; here the
// companies carry a few titles each, so that the run stays short.

#include "MonitorFixture.h"
#include "pix/QStringPrinter.h"

#include <QDate>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

constexpr int Empresas = 20;
constexpr int TitulosPorEmpresa = 10;

// Paid before the workers start, paid while they run, or left active.
enum class Pagamento { Antes, Durante, Nenhum };

Pagamento pagamentoDe(qint64 sequencial)
{
    switch (sequencial % 4) {
    case 0:
        return Pagamento::Antes;
    case 1:
        return Pagamento::Durante;
    default:
        return Pagamento::Nenhum;
    }
}

} // namespace

class MonitorManyWorkers : public MonitorFixture {
protected:
    // (company, account); 1 and 2 come with the demo data.
    std::vector<std::pair<int, int>> contas{{1, 100}, {2, 200}};

    void SetUp() override
    {
        MonitorFixture::SetUp();
        const StandinErp::ClientePix cliente{QString::fromUtf8(ClientId), QString::fromUtf8(ClientSecret),
                                             pki.clientCertificate, pki.clientKey};
        for (const auto& conta : StandinErp::addPixCompanies(erp.path, Empresas - 2, cliente))
            contas.push_back(conta);
        resources = TCnpjs::fromRows(loadResources(*login), erp.dir.filePath(QStringLiteral("dados")));

        qint64 primeiro = 1;
        for (const auto& [empresa, conta] : contas) {
            StandinErp::addPixTitles(erp.path, empresa, conta, primeiro, TitulosPorEmpresa, 10.0, QDate::currentDate());
            for (qint64 n = primeiro; n < primeiro + TitulosPorEmpresa; ++n) {
                ASSERT_TRUE(psp->addCharge(n, txid(static_cast<int>(n)), QStringLiteral("10.00")));
                if (pagamentoDe(n) == Pagamento::Antes)
                    pagar(txid(static_cast<int>(n)), QStringLiteral("10.00"), QStringLiteral("E%1").arg(n));
            }
            primeiro += TitulosPorEmpresa;
        }
    }

    qint64 titulos() const { return static_cast<qint64>(contas.size()) * TitulosPorEmpresa; }

    // Waits until every worker has run `more` cycles from now.
    bool maisCiclos(int more)
    {
        std::vector<std::pair<const ThreadPIX*, int>> alvo;
        for (const auto& worker : dispatcher->FThreadList())
            alvo.emplace_back(worker.get(), worker->ciclos() + more);
        return aguardar(
            [&] {
                for (const auto& [worker, ciclos] : alvo) {
                    if (worker->ciclos() < ciclos && !worker->isFinished())
                        return false;
                }
                return true;
            },
            120000);
    }
};

TEST_F(MonitorManyWorkers, EveryPaidTitleIsSettledExactlyOnceAndEveryLineIsWhole)
{
    ASSERT_EQ(resources.items().size(), static_cast<std::size_t>(Empresas));
    for (const auto& resource : resources.items())
        dispatcher->startWorker(resource);
    ASSERT_TRUE(maisCiclos(1));
    for (qint64 n = 1; n <= titulos(); ++n) {
        if (pagamentoDe(n) == Pagamento::Durante)
            pagar(txid(static_cast<int>(n)), QStringLiteral("10.00"), QStringLiteral("E%1").arg(n));
    }
    ASSERT_TRUE(maisCiclos(3));
    for (const auto& worker : dispatcher->FThreadList())
        EXPECT_TRUE(worker->isRunning()) << worker->Cnpj().CNPJ().toStdString();
    dispatcher->stopAll();
    EXPECT_EQ(dispatcher->workersEndedOnError(), 0);

    // Lost: nothing. One history row and one settlement per paid title, none
    // for the others; every title carries its txid.
    QStringList errados;
    for (qint64 n = 1; n <= titulos(); ++n) {
        const int esperado = pagamentoDe(n) == Pagamento::Nenhum ? 0 : 1;
        const QString onde = QStringLiteral("sequencial_titulo_receber = %1").arg(n);
        const int historicos = contar(QStringLiteral("tavro_fin_titulo_receber_hist_bolecode"), onde);
        const int liquidacoes = contar(QStringLiteral("tavro_fin_titulo_receber_liquidacao"), onde);
        if (historicos != esperado || liquidacoes != esperado)
            errados << QStringLiteral("%1: %2 historicos, %3 liquidacoes").arg(n).arg(historicos).arg(liquidacoes);
    }
    EXPECT_TRUE(errados.isEmpty()) << errados.join(u'\n').toStdString();
    EXPECT_EQ(contar(QStringLiteral("tavro_fin_titulo_receber"), QStringLiteral("qr_code_id_tx is null")), 0);

    // Whole lines: each is one worker's message under that worker's CNPJ.
    static const QRegularExpression inteira(QStringLiteral(
        "^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} - CNPJ: (\\d{14}) - Retorno\\|\\1(\\|[^|]+|Thread Iniciada\\.\\.\\.)$"));
    QStringList partidas;
    for (const QString& line : lines) {
        if (!inteira.match(line).hasMatch() || line.contains(QLatin1String("Erro")))
            partidas << line;
    }
    EXPECT_TRUE(partidas.isEmpty()) << partidas.join(u'\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Thread Iniciada...")).size(), Empresas);
}
