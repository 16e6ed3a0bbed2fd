/*
 * Implements the three prompts with QMessageBox, each modal over the active window, or with no
 * parent when no window is active.
 */
#include "app/UserPrompts.h"

#include <QApplication>
#include <QMessageBox>

void QtUserPrompts::warning(const QString& text)
{
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Atenção"), text);
}

void QtUserPrompts::message(const QString& text)
{
    // The box is built directly to get one with no icon.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quintrel"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtUserPrompts::error(const QString& text)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Erro"), text);
}
