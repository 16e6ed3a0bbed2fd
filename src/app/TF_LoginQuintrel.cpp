/*
 * Builds the frameless login dialog and drives its keyboard flow and submission. Enter walks the
 * fields from Banco to Senha, and Enter in Senha or the Login button submits. Submitting first
 * warns about empty fields, then hands all four texts to loginError with the connection. An empty
 * result accepts the dialog; any other text is shown and the dialog is rejected. The three text
 * fields are forced to upper case as they are typed, and the password is left as entered.
 */
#include "app/TF_LoginQuintrel.h"

#include "app/Palette.h"
#include "app/UiGuard.h"
#include "app/UserPrompts.h"
#include "erp/ErpConnection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// textEdited fires only for user edits and not for setText, so the setText below does not call
// this slot again. The cursor is put back because setText moves it to the end, which would break
// typing in the middle of the text.
QLineEdit* upperCaseEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace

TF_LoginQuintrel::TF_LoginQuintrel(ErpConnection& connection, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_connection(connection), m_prompts(prompts)
{
    setObjectName(QStringLiteral("TF_LoginQuintrel"));
    setWindowTitle(QStringLiteral("Varnek Quintrel"));
    // The layout margins and widths below assume this fixed 439 by 180 size.
    setFixedSize(439, 180);
    setStyleSheet(QStringLiteral("#TF_LoginQuintrel { background: white; border: 2px solid %1; }")
                      .arg(quintrelGreen().name()));

    auto* title = new QLabel(QStringLiteral("  Varnek Quintrel"), this);
    title->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold; padding: 4px;")
                             .arg(quintrelGreen().name()));

    edtBanco = upperCaseEdit(this);
    edtEmpresa = upperCaseEdit(this);
    edtEmpresa->setMaximumWidth(80);
    edtUsuario = upperCaseEdit(this);
    edtSenha = new QLineEdit(this);
    edtSenha->setEchoMode(QLineEdit::Password);
    b_login = new QPushButton(QStringLiteral("&Login"), this);
    b_cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    // Enter belongs to the fields: no button may take it as the default.
    for (QPushButton* button : {b_login, b_cancela}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->addRow(QStringLiteral("Banco"), edtBanco);
    form->addRow(QStringLiteral("Empresa"), edtEmpresa);
    form->addRow(QStringLiteral("Usuário"), edtUsuario);
    form->addRow(QStringLiteral("Senha"), edtSenha);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(b_login);
    buttons->addWidget(b_cancela);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 8);
    body->addLayout(form, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(body, 1);

    // Tab follows the same order as Enter: the four fields top to bottom, then Login and Cancela.
    setTabOrder(edtBanco, edtEmpresa);
    setTabOrder(edtEmpresa, edtUsuario);
    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, b_login);
    setTabOrder(b_login, b_cancela);

    // Each field's Enter moves focus to the next field, and Senha's Enter submits as if Login were
    // clicked.
    connect(edtBanco, &QLineEdit::returnPressed, edtEmpresa, qOverload<>(&QWidget::setFocus));
    connect(edtEmpresa, &QLineEdit::returnPressed, edtUsuario, qOverload<>(&QWidget::setFocus));
    connect(edtUsuario, &QLineEdit::returnPressed, edtSenha, qOverload<>(&QWidget::setFocus));
    connect(edtSenha, &QLineEdit::returnPressed, this, &TF_LoginQuintrel::b_loginClick);
    connect(b_login, &QPushButton::clicked, this, &TF_LoginQuintrel::b_loginClick);
    connect(b_cancela, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TF_LoginQuintrel::field(LoginField which) const
{
    switch (which) {
    case LoginField::Banco:
        return edtBanco;
    case LoginField::Empresa:
        return edtEmpresa;
    case LoginField::Usuario:
        return edtUsuario;
    case LoginField::Senha:
        return edtSenha;
    }
    // An out-of-range LoginField value falls back to the Banco field, so callers always get a
    // non-null edit.
    return edtBanco;
}

LoginFields TF_LoginQuintrel::fields() const
{
    return {edtBanco->text(), edtEmpresa->text(), edtUsuario->text(), edtSenha->text()};
}

bool TF_LoginQuintrel::ValidaCampos()
{
    // Every empty field gets its own warning in the order missingLoginFields returns them. Focus
    // ends on the last field warned about.
    const std::vector<LoginWarning> warnings = missingLoginFields(fields());
    for (const LoginWarning& warning : warnings) {
        m_prompts.warning(warning.message);
        field(warning.field)->setFocus();
    }
    return warnings.empty();
}

void TF_LoginQuintrel::b_loginClick()
{
    guarded(m_prompts, [this] {
        if (!ValidaCampos())
            return;
        // An empty message from loginError means the login succeeded.
        const QString failure = loginError(m_connection, fields());
        if (failure.isEmpty()) {
            accept();
            return;
        }
        m_prompts.message(failure);
        // A failed login closes the dialog instead of letting the user retry in it, so retrying
        // means showing a new dialog.
        reject();
    });
}

void TF_LoginQuintrel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A field has already handled its own Enter; elsewhere Enter moves on.
        if (!qobject_cast<QLineEdit*>(focusWidget()))
            focusNextChild();
        // Enter is accepted in both cases, so QDialog's own Enter handling never runs for it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_LoginQuintrel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set after the base class has shown the dialog, so every showing starts at Banco.
    edtBanco->setFocus();
}
