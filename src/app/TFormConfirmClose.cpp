/*
 * Builds a small, fixed-size modal dialog with two radio buttons and an Aplicar button, and turns
 * its state into a CloseChoice. askCloseChoice blocks in exec() and then reads only the radio
 * buttons, whatever the dialog's result. Enter and the Aplicar button both go through
 * actCloseForm, which accepts the dialog.
 */
#include "app/TFormConfirmClose.h"

#include "app/Palette.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormConfirmClose::TFormConfirmClose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Confirmação"));
    setFixedSize(283, 153);
    setModal(true);

    auto* stripe = new QFrame(this);
    stripe->setFixedHeight(4);
    stripe->setStyleSheet(QStringLiteral("background: %1;").arg(quintrelGreen().name()));

    rbMinimizar = new QRadioButton(QStringLiteral("Minimizar para bandeja"), this);
    rbFechar = new QRadioButton(QStringLiteral("Sair do programa"), this);
    // Radio buttons that share a parent are auto-exclusive, so one of the two stays checked;
    // choice() returns None only if both are unchecked from outside.
    rbMinimizar->setChecked(true);

    actCloseForm = new QAction(QStringLiteral("Aplicar"), this);
    connect(actCloseForm, &QAction::triggered, this, &QDialog::accept);
    auto* aplicar = new QPushButton(actCloseForm->text(), this);
    // Kept from being the default button, so Return and Enter are handled only by keyPressEvent,
    // which triggers the action once.
    aplicar->setAutoDefault(false);
    connect(aplicar, &QPushButton::clicked, actCloseForm, &QAction::trigger);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 10);
    body->addWidget(new QLabel(QStringLiteral("  O que deseja fazer?"), this));
    body->addWidget(rbMinimizar);
    body->addWidget(rbFechar);
    body->addWidget(aplicar, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stripe);
    layout->addLayout(body, 1);
}

CloseChoice TFormConfirmClose::choice() const
{
    if (rbMinimizar->isChecked())
        return CloseChoice::MinimizeToTray;
    if (rbFechar->isChecked())
        return CloseChoice::Quit;
    return CloseChoice::None;
}

CloseChoice TFormConfirmClose::askCloseChoice()
{
    // The result code is dropped: Escape rejects the dialog, yet the choice shown still applies.
    exec();
    return choice();
}

void TFormConfirmClose::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        actCloseForm->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}
