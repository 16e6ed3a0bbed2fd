#pragma once

// A stand-in ERP (SQLite, demo companies and accounts, no titles) and a
// stand-in PSP in production mode (client certificate required) on
// 127.0.0.1, wired together as an installation would be: the accounts carry
// the PSP's client credentials and absolute certificate paths, and the PSP
// settings point the bank's hosts at the stand-in and trust its CA.

#include "erp/ErpTestDatabase.h"

#include "erp/TGlobal_Library.h"
#include "monitor/MonitorDispatcher.h"
#include "monitor/MonitorLog.h"

#include "StandinPki.h"
#include "StandinPsp.h"

#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MonitorFixture : public ::testing::Test {
protected:
    static inline const QByteArray ClientId = "cliente-341";
    static inline const QByteArray ClientSecret = "segredo-do-cliente-42";
    static inline const QString CnpjUm = QStringLiteral("11222333000181");
    static inline const QString CnpjDois = QStringLiteral("44555666000172");

    explicit MonitorFixture(ErpTestDatabase::Backend backend = ErpTestDatabase::Backend::Sqlite) : erp(backend) {}

    ErpTestDatabase erp;
    QTemporaryDir pspDir;
    StandinPki pki;
    std::unique_ptr<StandinPsp> psp;
    std::unique_ptr<ErpConnection> login;
    MonitorLog log;
    QStringList lines;
    std::unique_ptr<MonitorDispatcher> dispatcher;
    TCnpjs resources;

    void SetUp() override
    {
        if (erp.destino.isPostgres())
            SKIP_WITHOUT_POSTGRES();
        pki = StandinPki::create(pspDir.filePath(QStringLiteral("pki")));
        psp = std::make_unique<StandinPsp>(StandinPspConfig::withPki(pki, ClientId, ClientSecret, true));
        ASSERT_TRUE(psp->start());

        erp.exec(QStringLiteral("delete from ") + erp.t("tavro_fin.titulo_receber"));
        erp.exec(QStringLiteral("update %1 set qr_code_client_id = '%2', qr_code_client_secret = '%3', "
                                "qr_code_caminho_certificado = '%4', qr_code_caminho_arq_key = '%5'")
                     .arg(erp.t("tavro_fin.parametros_cobranca"), QString::fromUtf8(ClientId),
                          QString::fromUtf8(ClientSecret), pki.clientCertificate, pki.clientKey));
        login = erp.connection();
        login->Open();
        QObject::connect(&log, &MonitorLog::lineAppended, &log, [this](const QString& line) { lines << line; });
        PspSettings settings;
        settings.hosts = TItauHosts{psp->baseUrl(), psp->baseUrl(), psp->baseUrl()};
        settings.caBundle = pki.caCertificate;
        dispatcher = std::make_unique<MonitorDispatcher>(*login, log, settings, 20, 5000);
        resources = TCnpjs::fromRows(loadResources(*login), erp.dir.filePath(QStringLiteral("dados")));
    }

    void TearDown() override
    {
        if (dispatcher)
            dispatcher->stopAll();
        if (psp)
            psp->stop();
    }

    // An open title of company 1 on account 100 (bank 341), due today, whose
    // charge sits at the stand-in PSP under `txid`.
    void titulo(qint64 sequencial, qint64 idLocation, const QString& valor, const QString& txid = {},
                int empresa = 1, int conta = 100)
    {
        erp.exec(QStringLiteral("insert into %7 (sequencial_titulo_receber, numero_titulo, "
                                "codigo_empresa, codigo_banco, sequencial_conta_corrente, id_especie_cobranca, "
                                "valor_titulo, data_vencimento, qr_code_id_location) values "
                                "(%1, 'NF-%1', %2, 341, %3, 1, %4, '%5', %6)")
                     .arg(sequencial)
                     .arg(empresa)
                     .arg(conta)
                     .arg(valor, QDate::currentDate().toString(Qt::ISODate))
                     .arg(idLocation)
                     .arg(erp.t("tavro_fin.titulo_receber")));
        if (!txid.isEmpty()) {
            ASSERT_TRUE(psp->addCharge(idLocation, txid, valor));
        }
    }

    static QString txid(int n) { return QStringLiteral("TXID%1").arg(n, 28, 10, QLatin1Char('0')); }

    // The PSP takes its time over every charge query.
    void atrasarCobrancas(int ms)
    {
        StandinFault slow;
        slow.pathContains = QStringLiteral("/cob/");
        slow.delayMs = ms;
        psp->addFault(slow);
    }

    void pagar(const QString& txid, const QString& valor, const QString& endToEnd,
               const QString& horario = QStringLiteral("2026-12-10T22:30:00-03:00"))
    {
        ASSERT_TRUE(psp->markPaid(txid, valor, endToEnd, horario));
    }

    std::shared_ptr<const TCnpj> recurso(const QString& id) const
    {
        for (const auto& resource : resources.items()) {
            if (resource->IdIntegracaoRecurso() == id)
                return resource;
        }
        ADD_FAILURE() << "no resource " << id.toStdString();
        return resources.items().front();
    }

    // Starts the worker of a resource (10: company 1, 11: company 2).
    ThreadPIX& iniciar(const QString& id = QStringLiteral("10"))
    {
        dispatcher->startWorker(recurso(id));
        return *dispatcher->FThreadList().back();
    }

    // Serves events until `done` holds or the time is up.
    static bool aguardar(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    // Stops one worker and waits for its end, keeping it for inspection.
    static void parar(ThreadPIX& worker)
    {
        worker.StopThread();
        worker.aguardarTermino();
    }

    bool aguardarCiclos(const ThreadPIX& worker, int ciclos)
    {
        return aguardar([&] { return worker.ciclos() >= ciclos || worker.isFinished(); });
    }

    // The message part of every line of a CNPJ, each line checked against
    // "DD/MM/YYYY HH:MM:SS - CNPJ: <cnpj> - <message>".
    QStringList mensagens(const QString& cnpj = CnpjUm) const
    {
        static const QRegularExpression format(
            QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2} - CNPJ: ([^ ]+) - (.*)$"));
        QStringList out;
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = format.match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            if (match.captured(1) == cnpj)
                out << match.captured(2);
        }
        return out;
    }

    QVariant valor(const QString& sql) const { return erp.scalar(sql); }
    int contar(const QString& table, const QString& where = QStringLiteral("1 = 1")) const
    {
        return valor(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

    // The API requests (token, location, charge) the stand-in received.
    QStringList caminhos() const
    {
        QStringList out;
        for (const StandinRequest& request : psp->received())
            out << request.method + QLatin1Char(' ') + request.path;
        return out;
    }
};
