/*
 * Checks that database values turn into exact text and numbers whatever the locale; the test
 * program runs under the Brazilian one. It also checks that ErpSettings resolves connection
 * aliases from an ini file and refuses role passwords that could alter the role statement.
 */
#include "common/Errors.h"
#include "erp/ErpError.h"
#include "erp/ErpSettings.h"
#include "erp/ErpValues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ErpValue, IntegralColumnsBecomeExactText)
{
    // integralText accepts integers, whole doubles, digit strings with surrounding blanks or
    // leading zeros, a comma with a zero fraction, and a sign. A null QVariant gives empty text,
    // not "0".
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QVariant(qlonglong(7)), "7"},
        {QVariant(12345678.0), "12345678"},
        {QVariant(qlonglong(9007199254740993LL)), "9007199254740993"},
        {QVariant(QStringLiteral("9007199254740993")), "9007199254740993"},
        {QVariant(QStringLiteral("12345678,0")), "12345678"},
        {QVariant(QStringLiteral(" 0042 ")), "42"},
        {QVariant(QStringLiteral("-5")), "-5"},
        {QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErpValue::integralText(c.value), QString::fromLatin1(c.text)) << c.text;

    // Refused with ConversionError: a fraction, a double as large as 1e17 even though it has no
    // fraction, exponent notation, fractional text and non-digits.
    for (const QVariant& bad : {QVariant(1.5), QVariant(1e17), QVariant(QStringLiteral("1e5")),
                                QVariant(QStringLiteral("12.5")), QVariant(QStringLiteral("abc"))})
        EXPECT_THROW(ErpValue::integralText(bad), ConversionError) << bad.toString().toStdString();
}

TEST(ErpValue, DecimalColumnsIgnoreTheLocale)
{
    // Either a dot or a comma is taken as the decimal separator, but a thousands-grouped value is
    // refused rather than guessed.
    EXPECT_DOUBLE_EQ(ErpValue::toDouble(QVariant(QStringLiteral("10.50"))), 10.5);
    EXPECT_DOUBLE_EQ(ErpValue::toDouble(QVariant(QStringLiteral("10,50"))), 10.5);
    EXPECT_DOUBLE_EQ(ErpValue::toDouble(QVariant(1234.5)), 1234.5);
    EXPECT_THROW(ErpValue::toDouble(QVariant(QStringLiteral("1.234,50"))), ConversionError);
    // Text is written with a dot even under the Brazilian locale.
    EXPECT_EQ(ErpValue::toText(QVariant(10.5)), QStringLiteral("10.5"));
}

TEST(ErpSettings, AliasesResolveCaseInsensitivelyAndUnknownOnesGoToOracle)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("erp.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Alias keys are written in mixed case and looked up in another case below, so matching
    // ignores case.
    file.write("[aliases]\nDemo=sqlite:dados/demo.db\nLOCAL=postgresql://127.0.0.1:5433/erp\n"
               "[connection]\nrole_password=OUTRA_SENHA\n");
    file.close();

    const ErpSettings settings = ErpSettings::fromFile(ini);
    const ErpBackend demo = settings.backendFor(QStringLiteral("DEMO"));
    EXPECT_EQ(demo.dialect, ErpDialect::Sqlite);
    EXPECT_EQ(demo.driver, QStringLiteral("QSQLITE"));
    // A relative SQLite path is resolved against the ini file's folder, not the working directory.
    EXPECT_EQ(demo.databaseName, QDir(dir.path()).filePath(QStringLiteral("dados/demo.db")));

    const ErpBackend local = settings.backendFor(QStringLiteral("local"));
    EXPECT_EQ(local.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(local.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(local.port, 5433);
    EXPECT_EQ(local.databaseName, QStringLiteral("erp"));

    // A name with no alias falls through to Oracle, and the name itself becomes the database name.
    const ErpBackend oracle = settings.backendFor(QStringLiteral("PRODUCAO.EMPRESA"));
    EXPECT_EQ(oracle.driver, QStringLiteral("QOCI"));
    EXPECT_EQ(oracle.databaseName, QStringLiteral("PRODUCAO.EMPRESA"));

    EXPECT_EQ(settings.rolePassword(), QStringLiteral("OUTRA_SENHA"));
    // A missing file gives the default settings rather than an error.
    EXPECT_EQ(ErpSettings::fromFile(dir.filePath(QStringLiteral("nao-existe.ini"))).rolePassword(),
              ErpSettings().rolePassword());
}

TEST(ErpSettings, RolePasswordThatCouldChangeTheStatementIsRefusedWithoutEchoingIt)
{
    // Accepted: letters, digits, symbols such as $ and #, and a double-quoted value that contains
    // a space.
    for (const char* good : {"MWZ280394057R3PLK9907BY835560", "senha_1$#", "\"Senha com espaço\""})
        EXPECT_NO_THROW(ErpSettings::checkRolePassword(QString::fromUtf8(good))) << good;
    // Refused: a semicolon, empty text, an unquoted space, a stray inner quote, and an apostrophe
    // with a comment marker.
    for (const char* bad : {"x; drop table t", "", "a b", "\"a\"b\"", "abc'--"}) {
        try {
            ErpSettings::checkRolePassword(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const ErpError& error) {
            // Skipped for the empty input, since any message contains the empty string.
            if (*bad) {
                EXPECT_FALSE(error.message().contains(QString::fromUtf8(bad))) << bad;
            }
        }
    }
}
