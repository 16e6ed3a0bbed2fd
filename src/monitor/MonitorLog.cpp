/*
 * Formats worker log lines as a day-first date, a 24-hour time, the CNPJ and the message, and
 * emits each line as a signal.
 */
#include "monitor/MonitorLog.h"

QString MonitorLog::formatLine(const QDateTime& when, const QString& cnpj, const QString& message)
{
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - CNPJ: ") + cnpj
           + QStringLiteral(" - ") + message;
}

void MonitorLog::append(const QString& cnpj, const QString& message)
{
    emit lineAppended(formatLine(QDateTime::currentDateTime(), cnpj, message));
}
