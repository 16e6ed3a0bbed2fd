/*
 * Hashes and checks passwords for ERP databases kept in SQLite. newSalt and hashPassword produce
 * the hex texts stored per user. check looks the user up with the logon statement, rehashes the
 * given password with that row's salt and iteration count, and throws an ErpError unless the two
 * hashes match.
 */
#include "erp/SqliteLogon.h"

#include "erp/ErpConnection.h"
#include "erp/ErpError.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace SqliteLogon {

QByteArray hashPassword(const QString& password, const QByteArray& salt, int iterations)
{
    // The key is 32 bytes, so the hex result is 64 characters.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, 32)
        .toHex();
}

QByteArray newSalt()
{
    QByteArray salt(16, '\0');
    // The 16 bytes are filled as four 32-bit words and hex encoded into a 32-character salt; check
    // passes the stored salt to the hash in that hex text form.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return salt.toHex();
}

void check(ErpConnection& connection, const QString& user, const QString& password)
{
    const ErpRows rows = connection.query(QStringLiteral("logon"), {ErpBind::text(QStringLiteral("nome"), user)});
    bool accepted = false;
    // Zero rows (an unknown user) and duplicate rows both fall through to the same refusal as a
    // wrong password.
    if (rows.size() == 1) {
        const ErpRow& row = rows.front();
        const QByteArray expected = row.text(QStringLiteral("hash")).toLatin1();
        const QByteArray actual = hashPassword(password, row.text(QStringLiteral("sal")).toLatin1(),
                                               static_cast<int>(row.integer(QStringLiteral("iteracoes"))));
        // Compare every byte, so the time taken does not tell how much matched.
        accepted = expected.size() == actual.size();
        unsigned char difference = 0;
        for (qsizetype i = 0; accepted && i < actual.size(); ++i)
            difference |= static_cast<unsigned char>(expected[i] ^ actual[i]);
        accepted = accepted && difference == 0;
    }
    if (!accepted)
        throw ErpError(QStringLiteral("nome do usuário/senha inválido; logon negado"));
}

} // namespace SqliteLogon
