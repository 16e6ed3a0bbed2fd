#pragma once

#include <QByteArray>
#include <QString>

class ErpConnection;

// The stand-in ERP keeps its users with salted password hashes; a SQLite
// connection checks "USER_NAME"/"PASSWORD" against them when it connects,
// and refuses a wrong pair as a database server would.
namespace StandinLogon {
inline constexpr int DefaultIterations = 20000;

// PBKDF2-HMAC-SHA256, hex encoded.
QByteArray hashPassword(const QString& password, const QByteArray& salt, int iterations);
QByteArray newSalt();

void check(ErpConnection& connection, const QString& user, const QString& password);
} // namespace StandinLogon
