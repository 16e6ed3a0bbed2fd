#pragma once

#include <QByteArray>
#include <QString>

class ErpConnection;

// The login check of the SQLite backend. A SQLite file has no users of its
// own, so an ERP database in SQLite keeps them in a table with salted
// password hashes; every connection to such a file (an alias pointing at a
// SQLite file) checks "USER_NAME"/"PASSWORD" against it when it connects,
// and refuses a wrong pair as a database server would.
namespace SqliteLogon {
inline constexpr int DefaultIterations = 20000;

// PBKDF2-HMAC-SHA256, hex encoded.
QByteArray hashPassword(const QString& password, const QByteArray& salt, int iterations);
QByteArray newSalt();

void check(ErpConnection& connection, const QString& user, const QString& password);
} // namespace SqliteLogon
