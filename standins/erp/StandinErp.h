#pragma once

#include <QDateTime>
#include <QString>

// Makes stand-in ERP databases (SQLite files) for the tests and the demo.
// Every function throws Error with a Portuguese message on failure.
namespace StandinErp {

// A new database file with the schema and procedures; refuses an existing file.
void createDatabase(const QString& path);
// A user whose password is kept as a salted hash.
void addUser(const QString& path, const QString& name, const QString& password);
// The next value the history sequence gives.
void setHistorySequenceNext(const QString& path, qint64 next);
// Runs one statement of administration or test set-up on the file.
void execute(const QString& path, const QString& sql);

// Demo data relative to `now`: two companies configured for the "Boleto
// Hibrido" integration (each with a "Retorno" resource), a third company
// sharing the first one's CNPJ under a higher code, a company of another
// integration, and open, settled and long-overdue titles with Pix locations.
void addDemoData(const QString& path, const QDateTime& now = QDateTime::currentDateTime());

// The certificate password stored for company 1 in the demo data.
inline const QString DemoCertificatePassword = QStringLiteral("senha-do-certificado-1");

} // namespace StandinErp
