/*
 * Loads connection settings from an INI file and turns a connect alias into an ErpBackend.
 * Unlisted aliases go to the Oracle driver unchanged; listed ones are parsed as sqlite: file
 * targets or postgresql URLs. Aliases are stored upper-cased so lookups ignore case, and relative
 * SQLite files are resolved against the folder of the file read.
 */
#include "erp/ErpSettings.h"

#include "erp/ErpError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString kDefaultRolePassword = QStringLiteral("MWO348540672N9GCD4519KI738164");

ErpError badTarget(const QString& alias)
{
    return ErpError(QStringLiteral("Destino do banco de dados \"%1\" inválido no arquivo de configuração.").arg(alias));
}

} // namespace

ErpSettings::ErpSettings() : m_rolePassword(kDefaultRolePassword) {}

QString ErpSettings::defaultFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable(qPrintable(ConfigEnvironmentVariable));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("quintrel/erp.ini"));
}

ErpSettings ErpSettings::fromFile(const QString& path)
{
    ErpSettings settings;
    // A missing file leaves m_baseDir empty, so SQLite files in aliases added later with setAlias
    // stay as given.
    if (!QFileInfo::exists(path))
        return settings;
    settings.m_baseDir = QFileInfo(path).absolutePath();

    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("aliases"));
    for (const QString& key : file.childKeys()) {
        // A comma makes QSettings split the value into a list.
        settings.setAlias(key, file.value(key).toStringList().join(QLatin1Char(',')));
    }
    file.endGroup();
    // An absent or empty role_password keeps the constructor's default.
    const QString password = file.value(QStringLiteral("connection/role_password")).toString();
    if (!password.isEmpty())
        settings.m_rolePassword = password;
    return settings;
}

void ErpSettings::setAlias(const QString& alias, const QString& target)
{
    // Upper-casing on insert and lookup makes "demo" and "DEMO" one key; setting it again replaces
    // the earlier target.
    m_aliases.insert(alias.toUpper(), target);
}

ErpBackend ErpSettings::backendFor(const QString& alias) const
{
    ErpBackend backend;
    const auto found = m_aliases.constFind(alias.toUpper());
    if (found == m_aliases.constEnd()) {
        backend.dialect = ErpDialect::Oracle;
        backend.driver = QStringLiteral("QOCI");
        backend.databaseName = alias;
        return backend;
    }
    const QString& target = found.value();
    static const QString sqlitePrefix = QStringLiteral("sqlite:");
    if (target.startsWith(sqlitePrefix, Qt::CaseInsensitive)) {
        const QString file = target.mid(sqlitePrefix.size());
        if (file.isEmpty())
            throw badTarget(alias);
        backend.dialect = ErpDialect::Sqlite;
        backend.driver = QStringLiteral("QSQLITE");
        // For example "sqlite:demo.db" in a file read from folder F gives F/demo.db; an absolute
        // file name is kept as it is.
        backend.databaseName = m_baseDir.isEmpty() ? file : QDir(m_baseDir).absoluteFilePath(file);
        return backend;
    }
    // StrictMode makes a malformed target invalid instead of repairing it, so it ends at the error
    // below.
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("postgresql") || url.scheme() == QLatin1String("postgres"))) {
        backend.dialect = ErpDialect::Postgresql;
        backend.driver = QStringLiteral("QPSQL");
        backend.host = url.host();
        // Without a port the PostgreSQL default 5432 is used; dropping the path's leading slash
        // makes "/erp" the database erp.
        backend.port = url.port(5432);
        backend.databaseName = url.path().mid(1);
        if (backend.databaseName.isEmpty())
            throw badTarget(alias);
        return backend;
    }
    throw badTarget(alias);
}

void ErpSettings::checkRolePassword(const QString& password)
{
    // Either identifier characters only, or one double-quoted run with no inner quote; spaces,
    // semicolons or stray quotes are refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    static const QRegularExpression quoted(QStringLiteral("^\"[^\"]+\"$"));
    if (plain.match(password).hasMatch() || quoted.match(password).hasMatch())
        return;
    throw ErpError(QStringLiteral("A senha do papel do banco de dados configurada é inválida."));
}
