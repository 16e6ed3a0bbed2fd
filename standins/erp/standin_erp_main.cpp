// quintrel-erp-standin: makes a stand-in ERP database with demo data.
//
//   quintrel-erp-standin <file> [--user NAME] [--alias NAME]
//
// The user's password comes from $QUINTREL_ERP_PASSWORD or, when that is not
// set, from the first line of standard input; it never goes on the command
// line. --alias adds NAME=sqlite:<file> to the connection settings file.
#include "StandinErp.h"

#include "common/Errors.h"
#include "erp/ErpPassword.h"
#include "erp/ErpSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "uso: quintrel-erp-standin <arquivo> [--user NOME] [--alias NOME]\n";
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
    file = QFileInfo(file).absoluteFilePath();

    const QString password = readErpPassword();
    if (password.isEmpty()) {
        QTextStream(stderr) << "Informe uma senha!\n";
        return 1;
    }
    try {
        StandinErp::createDatabase(file);
        StandinErp::addUser(file, user, password);
        StandinErp::addDemoData(file);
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
        settings.setValue(QStringLiteral("aliases/") + alias, QStringLiteral("sqlite:") + file);
        settings.sync();
        out << "Banco " << alias << " registrado em " << settingsPath << '\n';
    }
    return 0;
}
