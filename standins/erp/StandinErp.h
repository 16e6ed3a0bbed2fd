#pragma once

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

// Makes stand-in ERP databases for the tests and the demo: a SQLite file, or
// a database of a PostgreSQL server reached as a superuser. Every function
// throws Error with a Portuguese message on failure.
namespace StandinErp {

struct ServidorPg {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString adminUser;
    QString adminPassword;
};

// Where a stand-in ERP lives. A text is a SQLite file.
struct Destino {
    QString sqlite;        // the SQLite file, or empty for PostgreSQL
    ServidorPg servidor;   // PostgreSQL
    QString database;      // PostgreSQL

    Destino(const QString& sqliteFile) : sqlite(sqliteFile) {} // NOLINT(google-explicit-constructor)
    Destino(const char* sqliteFile) : sqlite(QString::fromUtf8(sqliteFile)) {} // NOLINT
    static Destino postgres(const ServidorPg& servidor, const QString& database);
    bool isPostgres() const { return sqlite.isEmpty(); }
    // A table by its ERP name ("tavro_fin.titulo_receber"): SQLite has no
    // schemas, so there the schema is a prefix ("tavro_fin_titulo_receber").
    QString tabela(const QString& nome) const;
};

// A new database with the schema and procedures; refuses an existing one.
// On PostgreSQL the role the set-up enables gets the default role password.
void createDatabase(const Destino& destino);
// A user: in SQLite kept with a salted password hash, in PostgreSQL a login
// role that holds the ERP's privileges only once the set-up enables them.
void addUser(const Destino& destino, const QString& name, const QString& password);
// The password of the role the connection set-up enables (PostgreSQL only;
// SQLite has no roles).
void setRolePassword(const Destino& destino, const QString& password);
// The next value the history sequence gives.
void setHistorySequenceNext(const Destino& destino, qint64 next);
// Runs one statement of administration or test set-up.
void execute(const Destino& destino, const QString& sql);

// Demo data relative to `now`: two companies configured for the "Boleto
// Hibrido" integration (each with a "Retorno" resource), a third company
// sharing the first one's CNPJ under a higher code, a company of another
// integration, and open, settled and long-overdue titles with Pix locations.
void addDemoData(const Destino& destino, const QDateTime& now = QDateTime::currentDateTime());

// The PSP client an account collects through: its credentials and the
// paths of its certificate and key.
struct ClientePix {
    QString clientId;
    QString clientSecret;
    QString certificado;
    QString chavePrivada;
};

// `count` further companies served by the "Boleto Hibrido" integration, as
// an installation sets one up: each with its "Retorno" resource (due now),
// one bank account and that account's Pix collection parameters, all through
// the same PSP client. Codes and resources count from 101, accounts from
// 1001, CNPJ texts from 90000000000001. Their (company, account) pairs.
std::vector<std::pair<int, int>> addPixCompanies(const Destino& destino, int count, const ClientePix& cliente,
                                                 const QDateTime& now = QDateTime::currentDateTime());

// `count` open titles of a company on one of its accounts at bank 341, due
// on `vencimento`: title sequence and location id `first`, `first` + 1, ...,
// each of `valor`.
void addPixTitles(const Destino& destino, int empresa, int conta, qint64 first, int count, double valor,
                  const QDate& vencimento);

// The certificate password stored for company 1 in the demo data.
inline const QString DemoCertificatePassword = QStringLiteral("senha-do-certificado-1");

} // namespace StandinErp
