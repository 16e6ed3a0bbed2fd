#pragma once

#include <QString>

#include <vector>

class ErpConnection;

enum class LoginField { Banco, Empresa, Usuario, Senha };

struct LoginFields {
    QString banco;
    QString empresa;
    QString usuario;
    QString senha;
};

struct LoginWarning {
    LoginField field;
    QString message;
};

// One warning per empty field, in field order; blanks count as text.
std::vector<LoginWarning> missingLoginFields(const LoginFields& fields);

// The login's database steps: disconnect, set the parameters from the
// fields, connect (the set-up runs), then select the company by its text.
// Throws on any failure.
void connectLogin(ErpConnection& connection, const LoginFields& fields);

QString connectionErrorMessage(const QString& reason);

// Runs connectLogin; empty when it succeeded, otherwise the message shown
// to the user: "Erro ao conectar ao banco de dados: " and the reason.
QString loginError(ErpConnection& connection, const LoginFields& fields);
