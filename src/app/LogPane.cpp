/*
 * Sets up the pane as read-only and unwrapped, capped at lineLimit blocks, and appends each line
 * as plain text.
 */
#include "app/LogPane.h"

LogPane::LogPane(int lineLimit, QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setMaximumBlockCount(lineLimit);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LogPane::appendLine(const QString& line)
{
    appendPlainText(line);
}
