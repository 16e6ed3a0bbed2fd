#include "app/UserPrompts.h"

#include <QApplication>
#include <QMessageBox>

void QtUserPrompts::warning(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Atenção"), text);
}

void QtUserPrompts::message(const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Quintrel"), text);
}

void QtUserPrompts::error(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Erro"), text);
}
