/*
 * Checks the catalogue of ERP statements. The Oracle texts must equal the golden copies, every
 * dialect's resource folder must hold the same statements with the same bind names, and only the
 * two money-writing statements may be marked non-repeatable. Binds are found by stripping quoted
 * literals and matching colon-prefixed names in what remains.
 */
#include "erp/ErpStatements.h"
#include "golden_oracle.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Golden lines are joined with '\n' and no trailing newline, so a catalogue text ending in a
// newline would not match. string_view is not null-terminated, hence data plus size.
QString joined(const std::vector<std::string_view>& lines)
{
    QStringList parts;
    for (std::string_view line : lines)
        parts << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    return parts.join(QLatin1Char('\n'));
}

// Placeholder names outside quoted literals ("hh24:mi:ss" is no bind).
QSet<QString> bindNames(const QString& sql)
{
    QString outsideQuotes;
    bool quoted = false;
    // Each apostrophe flips the state and is itself dropped, so a doubled '' inside a literal
    // flips twice and leaves the state as it was. Example: "to_char(d,'hh24:mi') = :p" leaves
    // "to_char(d,) = :p", giving {p}.
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            outsideQuotes.append(c);
    }
    QSet<QString> names;
    // A name must start with a letter or underscore after the colon, so "::" alone matches
    // nothing, though "x::int" would count "int" as a bind.
    static const QRegularExpression bind(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (const QRegularExpressionMatch& match : bind.globalMatch(outsideQuotes))
        names.insert(match.captured(1));
    return names;
}

} // namespace

TEST(ErpStatements, OracleTextsAreTheErpContractByteForByte)
{
    for (const GoldenStatement& golden : goldenOracleStatements()) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(ErpStatement::text(ErpDialect::Oracle, QString::fromLatin1(golden.name)), joined(golden.lines));
    }
}

TEST(ErpStatements, RoleStatementWithTheDefaultPasswordIsTheErpText)
{
    // The Oracle role statement ends before the password, which is appended to the text as is
    // rather than bound.
    EXPECT_EQ(ErpStatement::text(ErpDialect::Oracle, ErpStatement::SetRole) + ErpSettings().rolePassword(),
              QStringLiteral("SET ROLE TAVRO_USER IDENTIFIED BY MWZ280394057R3PLK9907BY835560"));
}

TEST(ErpStatements, EveryDialectHasTheSameStatementsWithTheSameBinds)
{
    // completeBaseName drops only the last suffix, so each file in the dialect's resource folder
    // maps to the statement name before its extension.
    const auto files = [](ErpDialect dialect) {
        QSet<QString> names;
        for (const QString& file : QDir(QStringLiteral(":/erp/sql/") + ErpStatement::dialectFolder(dialect)).entryList())
            names.insert(QFileInfo(file).completeBaseName());
        return names;
    };
    // SetRole has no golden entry, its text being checked on its own above, so it is added to the
    // expected set by hand.
    QSet<QString> oracle{ErpStatement::SetRole};
    for (const GoldenStatement& golden : goldenOracleStatements())
        oracle.insert(QString::fromLatin1(golden.name));
    EXPECT_EQ(files(ErpDialect::Oracle), oracle);
    EXPECT_EQ(files(ErpDialect::Postgresql), oracle);
    // SQLite has no roles, so no look-alike of the role statement (it would
    // carry the password), and it checks its users itself.
    QSet<QString> sqlite = oracle;
    sqlite.remove(ErpStatement::SetRole);
    // "logon" exists only for SQLite.
    sqlite.insert(QStringLiteral("logon"));
    EXPECT_EQ(files(ErpDialect::Sqlite), sqlite);

    for (const QString& name : oracle) {
        SCOPED_TRACE(name.toStdString());
        // Oracle's bind set is the reference. Names are compared as sets, so how often a name
        // occurs in a text is not checked.
        const QSet<QString> binds = bindNames(ErpStatement::text(ErpDialect::Oracle, name));
        if (name == ErpStatement::SetRole) {
            // Oracle's role statement takes no binds, its password is pasted
            // after it; PostgreSQL's takes the password as a bind.
            EXPECT_TRUE(binds.isEmpty());
            EXPECT_EQ(bindNames(ErpStatement::text(ErpDialect::Postgresql, name)), QSet<QString>{QStringLiteral("senha")});
            continue;
        }
        EXPECT_EQ(bindNames(ErpStatement::text(ErpDialect::Postgresql, name)), binds);
        EXPECT_EQ(bindNames(ErpStatement::text(ErpDialect::Sqlite, name)), binds);
    }
}

TEST(ErpStatements, OnlyTheHistoryInsertAndTheSettlementAreNotRepeated)
{
    for (const GoldenStatement& golden : goldenOracleStatements()) {
        const QString name = QString::fromLatin1(golden.name);
        // Every golden statement except these two must be repeatable, and a name outside the
        // catalogue counts as not repeatable.
        const bool writesMoney = name == ErpStatement::InsereHistorico || name == ErpStatement::ProcessarLiquidacao;
        EXPECT_EQ(ErpStatement::isRepeatable(name), !writesMoney) << golden.name;
    }
    EXPECT_FALSE(ErpStatement::isRepeatable(QStringLiteral("desconhecido")));
}
