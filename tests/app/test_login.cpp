/*
 * Drives the login dialog against a test ERP database. It checks which warnings the dialog shows,
 * where focus ends, what it does to typed text, and which connection it opens or refuses. Each
 * test builds a fresh LoginFixture, whose RecordingPrompts captures the boxes instead of showing
 * them, and reads the outcome from the dialog's fields, its result and the shared connection.
 */
#include "RecordingPrompts.h"
#include "erp/ErpTestDatabase.h"

#include "app/TF_LoginQuintrel.h"
#include "erp/TGlobal_Library.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Takes the settings by value, so the fixture's database settings stay untouched while the role
// password is replaced.
ErpSettings withRolePassword(ErpSettings settings, const QString& rolePassword)
{
    settings.setRolePassword(rolePassword);
    return settings;
}

// Members are built in declaration order: the database, then the global library from its settings,
// then the dialog over that library's connection and the prompts. Reordering them would hand an
// unbuilt member to a constructor.
struct LoginFixture {
    ErpTestDatabase erp;
    RecordingPrompts prompts;
    TGlobal_Library global;
    TF_LoginQuintrel dialog;

    // The default keeps the role password of a default ErpSettings, so only a test that passes its
    // own changes it.
    explicit LoginFixture(const QString& rolePassword = ErpSettings().rolePassword())
        : global(withRolePassword(erp.settings, rolePassword)), dialog(global.DBXConnection(), prompts)
    {
    }

    void fill(const char* banco, const char* empresa, const char* usuario, const QString& senha)
    {
        dialog.edtBanco->setText(QString::fromUtf8(banco));
        dialog.edtEmpresa->setText(QString::fromUtf8(empresa));
        dialog.edtUsuario->setText(QString::fromUtf8(usuario));
        dialog.edtSenha->setText(senha);
    }
};

} // namespace

TEST(Login, EmptyFieldsAreWarnedInFieldOrderAndFocusEndsOnTheLastOne)
{
    // Each case lists its warnings in field order, and the expected focus is the last empty field:
    // all four empty give four warnings and end on senha.
    const struct {
        const char* banco;
        const char* empresa;
        const char* usuario;
        const char* senha;
        QStringList warnings;
        const char* focus;
    } cases[] = {
        {"", "", "", "",
         {QStringLiteral("Informe um banco!"), QStringLiteral("Informe a empresa!"), QStringLiteral("Informe um usuário!"),
          QStringLiteral("Informe uma senha!")},
         "senha"},
        {"DEMO", "", "OPERADOR", "x", {QStringLiteral("Informe a empresa!")}, "empresa"},
        {"", "1", "OPERADOR", "x", {QStringLiteral("Informe um banco!")}, "banco"},
    };
    for (const auto& c : cases) {
        LoginFixture f;
        f.fill(c.banco, c.empresa, c.usuario, QString::fromUtf8(c.senha));
        f.dialog.b_loginClick();
        EXPECT_EQ(f.prompts.texts(), c.warnings);
        for (const auto& shown : f.prompts.shown)
            EXPECT_EQ(shown.kind, QStringLiteral("warning"));
        // usuario is not in the map because no case ends with focus there.
        const std::map<std::string, QLineEdit*> fields{{"banco", f.dialog.edtBanco}, {"empresa", f.dialog.edtEmpresa},
                                                       {"senha", f.dialog.edtSenha}};
        EXPECT_EQ(f.dialog.focusWidget(), fields.at(c.focus)) << c.focus;
        // Failed validation must stop before any connection attempt, so the shared connection
        // stays closed.
        EXPECT_FALSE(f.global.DBXConnection().Connected());
        EXPECT_NE(f.dialog.result(), QDialog::Accepted);
    }
}

TEST(Login, BlanksCountAsText)
{
    LoginFixture f;
    f.fill(" ", " ", " ", QStringLiteral(" "));
    // A single blank counts as filled in: no warning is shown and validation passes.
    EXPECT_TRUE(f.dialog.ValidaCampos());
    EXPECT_TRUE(f.prompts.shown.empty());
}

TEST(Login, TypedTextIsUpperCasedExceptThePassword)
{
    LoginFixture f;
    QTest::keyClicks(f.dialog.edtBanco, QStringLiteral("demo"));
    QTest::keyClicks(f.dialog.edtEmpresa, QStringLiteral("1a"));
    QTest::keyClicks(f.dialog.edtUsuario, QStringLiteral("opera"));
    // The accented letters are sent as key events that carry only their text, with Key_unknown,
    // and must be upper-cased like the rest (ç to Ç, ã to Ã).
    for (const QString& letter : {QStringLiteral("ç"), QStringLiteral("ã"), QStringLiteral("o")})
        QTest::sendKeyEvent(QTest::Click, f.dialog.edtUsuario, Qt::Key_unknown, letter, Qt::NoModifier);
    QTest::keyClicks(f.dialog.edtSenha, QStringLiteral("Senha-de-teste 1"));
    EXPECT_EQ(f.dialog.edtBanco->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(f.dialog.edtEmpresa->text(), QStringLiteral("1A"));
    EXPECT_EQ(f.dialog.edtUsuario->text(), QStringLiteral("OPERAÇÃO"));
    EXPECT_EQ(f.dialog.edtSenha->text(), QStringLiteral("Senha-de-teste 1"));
    EXPECT_EQ(f.dialog.edtSenha->echoMode(), QLineEdit::Password);
}

TEST(Login, EnterMovesThroughTheFieldsAndLogsInFromThePassword)
{
    LoginFixture f;
    f.dialog.show();
    EXPECT_EQ(f.dialog.focusWidget(), f.dialog.edtBanco);
    QTest::keyClicks(f.dialog.edtBanco, QStringLiteral("demo"));
    // Return and Enter both move focus to the next field, and no box may appear before the
    // password.
    QTest::keyClick(f.dialog.edtBanco, Qt::Key_Return);
    EXPECT_EQ(f.dialog.focusWidget(), f.dialog.edtEmpresa);
    QTest::keyClicks(f.dialog.edtEmpresa, QStringLiteral("1"));
    QTest::keyClick(f.dialog.edtEmpresa, Qt::Key_Enter);
    EXPECT_EQ(f.dialog.focusWidget(), f.dialog.edtUsuario);
    QTest::keyClicks(f.dialog.edtUsuario, QStringLiteral("operador"));
    QTest::keyClick(f.dialog.edtUsuario, Qt::Key_Return);
    EXPECT_EQ(f.dialog.focusWidget(), f.dialog.edtSenha);
    EXPECT_TRUE(f.prompts.shown.empty());

    QTest::keyClicks(f.dialog.edtSenha, ErpTestDatabase::Password);
    // Return in the password field logs in; if a box appears, its text is printed to explain the
    // failure.
    QTest::keyClick(f.dialog.edtSenha, Qt::Key_Return);
    EXPECT_TRUE(f.prompts.shown.empty()) << f.prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    ErpConnection& connection = f.global.DBXConnection();
    ASSERT_TRUE(connection.Connected());
    EXPECT_EQ(connection.Params().value(ErpParameters::Database), QStringLiteral("DEMO"));
    EXPECT_EQ(connection.Params().value(ErpParameters::UserName), QStringLiteral("OPERADOR"));
    EXPECT_EQ(connection.Params().value(ErpParameters::Password), ErpTestDatabase::Password);
    EXPECT_EQ(connection.Params().value(ErpParameters::DefaultCompany), QStringLiteral("1"));
    // The connection parameters carry the typed values and the driver ID Ora.
    EXPECT_EQ(connection.Params().value(ErpParameters::DriverID), QStringLiteral("Ora"));
}

TEST(Login, RefusedLoginShowsOneConnectionMessageAndCancels)
{
    // The first case fails on the credentials; the second uses the PRODUCAO alias, whose driver is
    // not installed here. Both must give a single message box, not a warning, with the same
    // prefix.
    const struct {
        const char* banco;
        const char* empresa;
        QString senha;
        QString reason;
    } cases[] = {
        {"DEMO", "1", QStringLiteral("senha errada"), QStringLiteral("nome do usuário/senha inválido; logon negado")},
        {"PRODUCAO", "1", ErpTestDatabase::Password,
         QStringLiteral("O driver de banco de dados Oracle (QOCI) não está instalado neste computador.")},
    };
    for (const auto& c : cases) {
        LoginFixture f;
        f.fill(c.banco, c.empresa, "OPERADOR", c.senha);
        f.dialog.b_loginClick();
        // ASSERT ends the case before shown[0] is read when no box was recorded.
        ASSERT_EQ(f.prompts.shown.size(), 1u);
        EXPECT_EQ(f.prompts.shown[0].kind, QStringLiteral("message"));
        EXPECT_EQ(f.prompts.shown[0].text, QStringLiteral("Erro ao conectar ao banco de dados: ") + c.reason);
        EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(f.global.DBXConnection().Connected());
    }
}

TEST(Login, CompanyWithLettersEndsWithTheConnectionMessage)
{
    LoginFixture f;
    // 1A passes field validation and fails only at the connection, with the usual prefix.
    f.fill("DEMO", "1A", "OPERADOR", ErpTestDatabase::Password);
    f.dialog.b_loginClick();
    ASSERT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_TRUE(f.prompts.shown[0].text.startsWith(QStringLiteral("Erro ao conectar ao banco de dados: ")));
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
}

TEST(Login, RolePasswordSettingThatCouldChangeTheStatementIsRefusedWithoutShowingIt)
{
    // A role password containing a statement separator is refused before connecting, and the
    // message must not repeat the configured value.
    LoginFixture f(QStringLiteral("x; drop table t"));
    f.fill("DEMO", "1", "OPERADOR", ErpTestDatabase::Password);
    f.dialog.b_loginClick();
    ASSERT_EQ(f.prompts.shown.size(), 1u);
    EXPECT_EQ(f.prompts.shown[0].text, QStringLiteral("Erro ao conectar ao banco de dados: "
                                                      "A senha do papel do banco de dados configurada é inválida."));
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(f.global.DBXConnection().Connected());
}
