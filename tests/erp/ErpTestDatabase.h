#pragma once

#include "StandinErp.h"
#include "StandinPgCluster.h"
#include "erp/ErpConnection.h"
#include "erp/ConnectionSetup.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// The throwaway PostgreSQL cluster of the tests: the one the test run
// started for every test program (its folder, port and password in the file
// $QUINTREL_TEST_PG), or one of this program's own, started on first use and
// stopped when the program ends; null (with the reason) when PostgreSQL is
// not installed or cannot start.
inline StandinPgCluster* testPgCluster(QString* why)
{
    static QString failure;
    static std::unique_ptr<StandinPgCluster> cluster = [] {
        auto made = std::make_unique<StandinPgCluster>();
        const QString shared = qEnvironmentVariable("QUINTREL_TEST_PG");
        if (!shared.isEmpty() && QFile::exists(shared)) {
            QSettings info(shared, QSettings::IniFormat);
            made->attach(info.value(QStringLiteral("folder")).toString(), info.value(QStringLiteral("port")).toInt(),
                         info.value(QStringLiteral("password")).toString());
            return made;
        }
        if (!made->start(&failure))
            made.reset();
        return made;
    }();
    if (why)
        *why = failure;
    return cluster.get();
}

// Skips the test when there is no PostgreSQL to run it on, saying why.
#define SKIP_WITHOUT_POSTGRES()                                                                   \
    do {                                                                                          \
        QString why;                                                                              \
        if (!testPgCluster(&why))                                                                 \
            GTEST_SKIP() << "PostgreSQL indisponível: " << why.toStdString();                    \
    } while (false)

// A fresh stand-in ERP with demo data, reachable through the alias "DEMO":
// a SQLite file, or a database of its own on the test cluster.
struct ErpTestDatabase {
    static inline const QString User = QStringLiteral("OPERADOR");
    static inline const QString Password = QStringLiteral("Senha-de-teste 1");

    enum class Backend { Sqlite, Postgres };

    QTemporaryDir dir;
    QString path;
    StandinErp::Destino destino{QString()};
    ErpSettings settings;

    explicit ErpTestDatabase(Backend backend = Backend::Sqlite)
    {
        m_user = User;
        if (backend == Backend::Sqlite) {
            path = dir.filePath(QStringLiteral("erp.db"));
            destino = StandinErp::Destino(path);
            settings.setAlias(QStringLiteral("DEMO"), QStringLiteral("sqlite:") + path);
        } else {
            static QAtomicInteger<int> counter;
            StandinPgCluster* cluster = testPgCluster(nullptr);
            if (!cluster)
                return; // the test skips itself: see SKIP_WITHOUT_POSTGRES
            StandinErp::ServidorPg servidor;
            servidor.port = cluster->port();
            servidor.adminUser = StandinPgCluster::AdminUser;
            servidor.adminPassword = cluster->adminPassword();
            const QString suffix =
                QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
            const QString database = QStringLiteral("erp_") + suffix;
            m_user = User + QLatin1Char('_') + suffix;
            destino = StandinErp::Destino::postgres(servidor, database);
            settings.setAlias(QStringLiteral("DEMO"),
                              QStringLiteral("postgresql://127.0.0.1:%1/%2").arg(servidor.port).arg(database));
        }
        StandinErp::createDatabase(destino);
        StandinErp::addUser(destino, m_user, Password);
        StandinErp::addDemoData(destino);
    }

    bool postgres() const { return destino.isPostgres(); }
    // The login this database knows (PostgreSQL roles are cluster-wide, so
    // each database has a user of its own there).
    const QString& user() const { return m_user; }
    QString t(const char* table) const { return destino.tabela(QString::fromLatin1(table)); }

    // A connection with the login's parameters and the connection set-up.
    std::unique_ptr<ErpConnection> connection(const QString& company = QStringLiteral("1"),
                                              const QString& password = Password) const
    {
        auto connection = std::make_unique<ErpConnection>(settings);
        connection->Params().setValue(ErpParameters::DriverID, QStringLiteral("Ora"));
        connection->Params().setValue(ErpParameters::Database, QStringLiteral("DEMO"));
        connection->Params().setValue(ErpParameters::UserName, m_user);
        connection->Params().setValue(ErpParameters::Password, password);
        connection->Params().setValue(ErpParameters::DefaultCompany, company);
        connection->setAfterConnect(runConnectionSetup);
        return connection;
    }

    void exec(const QString& sql) const { StandinErp::execute(destino, sql); }

    // A single value read straight from the database, beside the layer under test.
    QVariant scalar(const QString& sql) const
    {
        static QAtomicInteger<int> counter;
        const QString name = QStringLiteral("erp-test-scalar-%1").arg(counter.fetchAndAddRelaxed(1));
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
            if (postgres()) {
                db.setHostName(destino.servidor.host);
                db.setPort(destino.servidor.port);
                db.setUserName(destino.servidor.adminUser);
                db.setPassword(destino.servidor.adminPassword);
                db.setDatabaseName(destino.database);
            } else {
                db.setDatabaseName(path);
            }
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
            if (query.next())
                result = query.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

private:
    QString m_user;
};
