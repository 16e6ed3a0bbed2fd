#include "erp/ErpStatements.h"
#include "golden_oracle.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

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
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            outsideQuotes.append(c);
    }
    QSet<QString> names;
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
    EXPECT_EQ(ErpStatement::text(ErpDialect::Oracle, ErpStatement::SetRole) + ErpSettings().rolePassword(),
              QStringLiteral("SET ROLE TAVRO_USER IDENTIFIED BY MWZ280394057R3PLK9907BY835560"));
}

TEST(ErpStatements, StandInDialectHasEveryStatementWithTheSameBinds)
{
    for (const GoldenStatement& golden : goldenOracleStatements()) {
        const QString name = QString::fromLatin1(golden.name);
        SCOPED_TRACE(golden.name);
        ASSERT_TRUE(ErpStatement::exists(ErpDialect::Sqlite, name));
        EXPECT_EQ(bindNames(ErpStatement::text(ErpDialect::Sqlite, name)),
                  bindNames(ErpStatement::text(ErpDialect::Oracle, name)));
    }
    // No look-alike of the role statement: it would carry the password.
    EXPECT_FALSE(ErpStatement::exists(ErpDialect::Sqlite, ErpStatement::SetRole));
}

TEST(ErpStatements, OnlyTheHistoryInsertAndTheSettlementAreNotRepeated)
{
    for (const GoldenStatement& golden : goldenOracleStatements()) {
        const QString name = QString::fromLatin1(golden.name);
        const bool writesMoney = name == ErpStatement::InsereHistorico || name == ErpStatement::ProcessarLiquidacao;
        EXPECT_EQ(ErpStatement::isRepeatable(name), !writesMoney) << golden.name;
    }
    EXPECT_FALSE(ErpStatement::isRepeatable(QStringLiteral("desconhecido")));
}
