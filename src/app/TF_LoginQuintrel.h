#pragma once

#include "erp/LoginChecks.h"

#include <QDialog>

class ErpConnection;
class QLineEdit;
class QPushButton;
class UserPrompts;

// The login dialog: database alias, company, user and password. A
// successful login leaves the connection open and the dialog accepted; a
// failed one shows the connection message and rejects it.
class TF_LoginQuintrel : public QDialog {
    Q_OBJECT
public:
    TF_LoginQuintrel(ErpConnection& connection, UserPrompts& prompts, QWidget* parent = nullptr);

    // True when all four fields hold text; warns about each empty one.
    bool ValidaCampos();
    void b_loginClick();

    QLineEdit* edtBanco;
    QLineEdit* edtEmpresa;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QPushButton* b_login;
    QPushButton* b_cancela;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field(LoginField which) const;
    LoginFields fields() const;

    ErpConnection& m_connection;
    UserPrompts& m_prompts;
};
