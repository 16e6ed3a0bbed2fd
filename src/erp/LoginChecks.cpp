/*
 * Validates the login form and runs the login against an ErpConnection. missingLoginFields only
 * inspects the fields. loginError drives connectLogin, which resets the connection's parameters,
 * reconnects and selects the company, and turns any exception into the text shown to the user.
 */
#include "erp/LoginChecks.h"

#include "erp/ErpConnection.h"
#include "erp/ErpStatements.h"

#include "common/Errors.h"

std::vector<LoginWarning> missingLoginFields(const LoginFields& fields)
{
    // The text members are references into fields, so the table is valid only while fields lives;
    // its order sets the order of the warnings.
    const struct {
        LoginField field;
        const QString& text;
        QString message;
    } checks[] = {
        {LoginField::Banco, fields.banco, QStringLiteral("Informe um banco!")},
        {LoginField::Empresa, fields.empresa, QStringLiteral("Informe a empresa!")},
        {LoginField::Usuario, fields.usuario, QStringLiteral("Informe um usuário!")},
        {LoginField::Senha, fields.senha, QStringLiteral("Informe uma senha!")},
    };
    std::vector<LoginWarning> warnings;
    for (const auto& check : checks) {
        if (check.text.isEmpty())
            warnings.push_back({check.field, check.message});
    }
    return warnings;
}

void connectLogin(ErpConnection& connection, const LoginFields& fields)
{
    // Closing first makes the new parameters apply on the following Open, even when an earlier
    // login left the connection open.
    connection.Close();
    connection.Params().setValue(ErpParameters::Database, fields.banco);
    connection.Params().setValue(ErpParameters::UserName, fields.usuario);
    connection.Params().setValue(ErpParameters::Password, fields.senha);
    connection.Params().setValue(ErpParameters::DefaultCompany, fields.empresa);
    connection.Open();
    // The company is bound from the value read back out of the parameters, which is the empresa
    // field set just above.
    connection.execute(ErpStatement::ConectaEmpresa,
                       {ErpBind::text(QStringLiteral("EMPRESA"), connection.Params().value(ErpParameters::DefaultCompany))});
}

QString connectionErrorMessage(const QString& reason)
{
    return QStringLiteral("Erro ao conectar ao banco de dados: ") + reason;
}

QString loginError(ErpConnection& connection, const LoginFields& fields)
{
    try {
        connectLogin(connection, fields);
        return {};
    } catch (...) {
        return connectionErrorMessage(messageOf(std::current_exception()));
    }
}
