/*
 * Loads statement texts from compiled-in resources under :/erp/sql/<dialect>/<name>.sql and caches
 * each after its first read. Also says which named statements may run again after a lost
 * connection. One mutex guards the cache shared by all threads.
 */
#include "erp/ErpStatements.h"

#include "erp/ErpError.h"

#include <QFile>
#include <QHash>

#include <array>
#include <mutex>

namespace {

struct StatementSafety {
    // Refers to an ErpStatement name constant instead of holding a copy.
    const QString& name;
    bool repeatable;
};

// The history insert and the settlement call change money-related state in
// a way a second run would double.
const std::array<StatementSafety, 13> kStatements{{
    {ErpStatement::SetRole, true},
    {ErpStatement::SetNlsParameters, true},
    {ErpStatement::SetEmpresa, true},
    {ErpStatement::ConectaEmpresa, true},
    {ErpStatement::BuscaCnpj, true},
    {ErpStatement::BuscaCnpjRecurso, true},
    {ErpStatement::BuscaTitulosPix, true},
    {ErpStatement::UpdateTxid, true},
    {ErpStatement::RegistraErro, true},
    {ErpStatement::ValorAberto, true},
    {ErpStatement::SequenciaHistorico, true},
    {ErpStatement::InsereHistorico, false},
    {ErpStatement::ProcessarLiquidacao, false},
}};

QString resourcePath(ErpDialect dialect, const QString& name)
{
    return QStringLiteral(":/erp/sql/%1/%2.sql").arg(ErpStatement::dialectFolder(dialect), name);
}

} // namespace

namespace ErpStatement {

QString dialectFolder(ErpDialect dialect)
{
    switch (dialect) {
    case ErpDialect::Oracle:
        return QStringLiteral("oracle");
    case ErpDialect::Sqlite:
        return QStringLiteral("sqlite");
    case ErpDialect::Postgresql:
        return QStringLiteral("postgresql");
    }
    // Reached only for a value outside the enum, which gives an empty folder in the resource path.
    return {};
}

bool exists(ErpDialect dialect, const QString& name)
{
    return QFile::exists(resourcePath(dialect, name));
}

QString text(ErpDialect dialect, const QString& name)
{
    // The texts are compiled in and never change: each is read once.
    static std::mutex mutex;
    static QHash<QString, QString> texts;
    const QString path = resourcePath(dialect, name);
    // The lock spans lookup and insert, so two threads asking for the same new text read the file
    // once.
    std::lock_guard guard(mutex);
    const auto found = texts.constFind(path);
    if (found != texts.constEnd())
        return *found;
    QFile file(path);
    // A failed open is not cached: each later call tries the file again and throws again.
    if (!file.open(QIODevice::ReadOnly))
        throw ErpError(QStringLiteral("Comando \"%1\" não disponível para o banco de dados \"%2\".")
                           .arg(name, dialectFolder(dialect)));
    return *texts.insert(path, QString::fromUtf8(file.readAll()));
}

bool isRepeatable(const QString& name)
{
    for (const StatementSafety& statement : kStatements) {
        if (statement.name == name)
            return statement.repeatable;
    }
    // A name missing from the table counts as not repeatable, so a new statement is never retried
    // until it is listed.
    return false;
}

} // namespace ErpStatement
