// quintrel-erp-standin: makes a stand-in ERP database with demo data.
//
//   quintrel-erp-standin <file | postgresql://host:port/database> [--user NAME] [--alias NAME]
//
// The user's password comes from $QUINTREL_ERP_PASSWORD or, when that is not
// set, from the first line of standard input; it never goes on the command
// line. On PostgreSQL the database is created by the superuser named by
// $PGUSER with the password $PGPASSWORD, and the role the connection set-up
// enables takes the role password of the connection settings file. --alias
// adds NAME=<target> to the connection settings file.
#include "StandinErp.h"

#include "common/Errors.h"
#include "erp/ErpPassword.h"
#include "erp/ErpSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QUrl>

namespace {

int usage()
{
    QTextStream(stderr) << "uso: quintrel-erp-standin <arquivo | postgresql://host:porta/banco> [--user NOME] "
                           "[--alias NOME]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString file;
    QString user = QStringLiteral("DEMO");
    QString alias;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user") && i + 1 < args.size())
            user = args[++i].toUpper();
        else if (args[i] == QLatin1String("--alias") && i + 1 < args.size())
            alias = args[++i].toUpper();
        else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            file = args[i];
        else
            return usage();
    }
    if (file.isEmpty())
        return usage();
    const QUrl url(file, QUrl::StrictMode);
    const bool postgres = url.isValid() && url.scheme() == QLatin1String("postgresql");
    StandinErp::Destino destino(QString{});
    if (postgres) {
        StandinErp::ServidorPg servidor;
        servidor.host = url.host();
        servidor.port = url.port(5432);
        servidor.adminUser = qEnvironmentVariable("PGUSER");
        servidor.adminPassword = qEnvironmentVariable("PGPASSWORD");
        destino = StandinErp::Destino::postgres(servidor, url.path().mid(1));
        if (destino.database.isEmpty() || servidor.adminUser.isEmpty())
            return usage();
    } else {
        file = QFileInfo(file).absoluteFilePath();
        destino = StandinErp::Destino(file);
    }

    const QString password = readErpPassword();
    if (password.isEmpty()) {
        QTextStream(stderr) << "Informe uma senha!\n";
        return 1;
    }
    try {
        StandinErp::createDatabase(destino);
        StandinErp::setRolePassword(destino, ErpSettings::fromFile(ErpSettings::defaultFilePath()).rolePassword());
        StandinErp::addUser(destino, user, password);
        StandinErp::addDemoData(destino);
    } catch (const Error& error) {
        QTextStream(stderr) << error.message() << '\n';
        return 1;
    }
    QTextStream out(stdout);
    out << "Banco de demonstração criado: " << file << '\n' << "Usuário: " << user << '\n';
    if (!alias.isEmpty()) {
        const QString settingsPath = ErpSettings::defaultFilePath();
        QDir().mkpath(QFileInfo(settingsPath).absolutePath());
        QSettings settings(settingsPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("aliases/") + alias, postgres ? file : QStringLiteral("sqlite:") + file);
        settings.sync();
        out << "Banco " << alias << " registrado em " << settingsPath << '\n';
    }
    return 0;
}
