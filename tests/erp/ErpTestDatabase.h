#pragma once

#include "StandinErp.h"
#include "erp/ErpConnection.h"
#include "erp/ConnectionSetup.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A fresh stand-in ERP with demo data, reachable through the alias "DEMO".
struct ErpTestDatabase {
    static inline const QString User = QStringLiteral("OPERADOR");
    static inline const QString Password = QStringLiteral("Senha-de-teste 1");

    QTemporaryDir dir;
    QString path;
    ErpSettings settings;

    ErpTestDatabase()
    {
        path = dir.filePath(QStringLiteral("erp.db"));
        StandinErp::createDatabase(path);
        StandinErp::addUser(path, User, Password);
        StandinErp::addDemoData(path);
        settings.setAlias(QStringLiteral("DEMO"), QStringLiteral("sqlite:") + path);
    }

    // A connection with the login's parameters and the connection set-up.
    std::unique_ptr<ErpConnection> connection(const QString& company = QStringLiteral("1"),
                                              const QString& password = Password) const
    {
        auto connection = std::make_unique<ErpConnection>(settings);
        connection->Params().setValue(ErpParameters::DriverID, QStringLiteral("Ora"));
        connection->Params().setValue(ErpParameters::Database, QStringLiteral("DEMO"));
        connection->Params().setValue(ErpParameters::UserName, User);
        connection->Params().setValue(ErpParameters::Password, password);
        connection->Params().setValue(ErpParameters::DefaultCompany, company);
        connection->setAfterConnect(runConnectionSetup);
        return connection;
    }

    void exec(const QString& sql) const { StandinErp::execute(path, sql); }

    // A single value read straight from the file, beside the layer under test.
    QVariant scalar(const QString& sql) const
    {
        const QString name = QStringLiteral("erp-test-scalar");
        QVariant result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open());
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql));
            if (query.next())
                result = query.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }
};
