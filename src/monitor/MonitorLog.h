#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Where the workers' log lines land: an object of the user-interface (or
// main) thread. A worker hands it each message and waits until the line has
// been made and passed on (ThreadPIX::ShowLogMsg), so lines never interleave.
class MonitorLog : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "DD/MM/YYYY HH:MM:SS - CNPJ: <cnpj> - <message>"
    static QString formatLine(const QDateTime& when, const QString& cnpj, const QString& message);

    // Stamps the line with the current local time and emits it.
    void append(const QString& cnpj, const QString& message);

signals:
    void lineAppended(const QString& line);
};
