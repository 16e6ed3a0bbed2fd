#include "ErpTestDatabase.h"

#include "erp/ErpError.h"
#include "erp/ErpStatements.h"
#include "erp/SqliteLogon.h"

#include <QSqlDatabase>

#include <thread>

namespace {

// The company the connection's session has selected; fails when the
// set-up has not run on the connection as it is now.
QVariant sessionCompany(const ErpConnection& connection)
{
    // Passing false keeps Qt from reopening a closed connection, so the check sees the session as
    // it stands.
    QSqlQuery query(QSqlDatabase::database(connection.connectionName(), false));
    // The table lives in the session's temp schema, so a session without the set-up, or a closed
    // one, gives an invalid QVariant.
    if (!query.exec(QStringLiteral("select codigo_empresa from temp.tavro_sessao")) || !query.next())
        return {};
    return query.value(0);
}

void loseConnection(const ErpConnection& connection)
{
    // Closing the Qt handle directly, without telling ErpConnection, stands for a link that
    // dropped.
    QSqlDatabase::database(connection.connectionName(), false).close();
}

ErpBinds historyBinds(const QString& id)
{
    // The returned JSON holds non-ASCII text, so it must reach the database intact through the
    // large-text bind.
    return {ErpBind::text(QStringLiteral("id_titulo_receber_histbolecode"), id),
            ErpBind::number(QStringLiteral("sequencial_titulo_receber"), 1001),
            ErpBind::text(QStringLiteral("resultado"), QStringLiteral("OK")),
            ErpBind::text(QStringLiteral("mensagem"), QStringLiteral("OK")),
            ErpBind::largeText(QStringLiteral("json_envio"), QStringLiteral("txid")),
            ErpBind::largeText(QStringLiteral("json_retorno"), QStringLiteral("{\"pagador\":\"João – Açaí\"}"))};
}

} // namespace

TEST(ErpConnection, ConnectRunsTheSetUpWithTheDefaultCompany)
{
    ErpTestDatabase erp;
    auto connection = erp.connection(QStringLiteral("2"));
    connection->Open();
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(connection->dialect(), ErpDialect::Sqlite);
    EXPECT_EQ(sessionCompany(*connection).toLongLong(), 2);
    // One connect so far: the set-up ran once, with company 2.
    EXPECT_EQ(connection->connectCount(), 1);
}

TEST(SqliteLogon, PasswordsAreStoredAsHexPbkdf2Sha256)
{
    // Published PBKDF2-HMAC-SHA256 vectors: users already stored in SQLite
    // files keep logging in only while the hash stays this one.
    EXPECT_EQ(SqliteLogon::hashPassword(QStringLiteral("password"), "salt", 1),
              QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"));
    // A different iteration count must give a different digest.
    EXPECT_EQ(SqliteLogon::hashPassword(QStringLiteral("password"), "salt", 2),
              QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"));
    const QByteArray salt = SqliteLogon::newSalt();
    // Each call gives a 32-byte salt, and two calls must not agree.
    EXPECT_EQ(salt.size(), 32);
    EXPECT_NE(salt, SqliteLogon::newSalt());
}

TEST(ErpConnection, RefusedLogonAndFailingSetUpLeaveTheConnectionClosed)
{
    ErpTestDatabase erp;
    const struct {
        QString company;
        QString password;
        QString message;
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("senha errada"), QStringLiteral("nome do usuário/senha inválido; logon negado")},
        {QStringLiteral("1"), QString(), QStringLiteral("nome do usuário/senha inválido; logon negado")},
        // An unknown company, as the letters' 0 is: the stand-in refuses to select it.
        {QStringLiteral("ABC"), ErpTestDatabase::Password, QStringLiteral("NOT NULL constraint failed")},
    };
    for (const auto& c : cases) {
        auto connection = erp.connection(c.company, c.password);
        try {
            connection->Open();
            ADD_FAILURE() << "connected with " << c.password.toStdString();
        } catch (const ErpError& error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
            // The error must not carry the text of the statement that failed.
            EXPECT_FALSE(error.message().contains(QStringLiteral("select "))) << "statement text in the message";
        }
        EXPECT_FALSE(connection->Connected());
        // After the failure the named Qt connection is removed, not left half open.
        EXPECT_FALSE(QSqlDatabase::contains(connection->connectionName()));
    }
}

TEST(ErpConnection, MissingDriverIsSaidInPortuguese)
{
    ErpTestDatabase erp;
    auto connection = erp.connection();
    // A database other than the DEMO alias needs the Oracle driver, so opening fails with the
    // Portuguese message.
    connection->Params().setValue(ErpParameters::Database, QStringLiteral("PRODUCAO"));
    try {
        connection->Open();
        FAIL() << "an Oracle driver is not expected on this machine";
    } catch (const ErpError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("O driver de banco de dados Oracle (QOCI) não está instalado neste computador."));
    }
}

TEST(ErpConnection, LostConnectionReconnectsWithTheSetUpAndRepeatsOnlySafeStatements)
{
    ErpTestDatabase erp;
    auto connection = erp.connection(QStringLiteral("1"));
    connection->Open();

    loseConnection(*connection);
    EXPECT_FALSE(sessionCompany(*connection).isValid());
    // A read is safe to repeat, so it reconnects, reruns the set-up and returns the rows, which
    // makes connectCount 2.
    const ErpRows resources = connection->query(ErpStatement::BuscaCnpj);
    EXPECT_EQ(resources.size(), 2u);
    EXPECT_EQ(connection->connectCount(), 2);
    EXPECT_EQ(sessionCompany(*connection).toLongLong(), 1);

    loseConnection(*connection);
    try {
        // The history insert is not repeated. The connection reconnects (count 3), but the call
        // still fails as a lost connection, and the table stays empty.
        connection->execute(ErpStatement::InsereHistorico, historyBinds(QStringLiteral("1")));
        FAIL() << "the history insert must not be repeated";
    } catch (const ErpError& error) {
        EXPECT_TRUE(error.connectionLost());
    }
    EXPECT_EQ(erp.scalar(QStringLiteral("select count(*) from tavro_fin_titulo_receber_hist_bolecode")).toInt(), 0);
    EXPECT_EQ(connection->connectCount(), 3);
    // The same insert then succeeds on the new session.
    EXPECT_EQ(connection->execute(ErpStatement::InsereHistorico, historyBinds(QStringLiteral("1"))), 1);
}

TEST(ErpConnection, ReconnectThatFailsReachesTheCallerAndIsTriedAgainByTheNextStatement)
{
    ErpTestDatabase erp;
    auto connection = erp.connection();
    connection->Open();
    // With no users, the reconnect's logon is refused.
    erp.exec(QStringLiteral("delete from tavro_usuario"));
    loseConnection(*connection);
    EXPECT_THROW(connection->query(ErpStatement::BuscaCnpj), ErpError);
    EXPECT_FALSE(connection->Connected());
    // A failed reconnect is not final: each new statement tries again.
    EXPECT_THROW(connection->query(ErpStatement::BuscaCnpj), ErpError);

    // The database is back: the next statement reconnects, with the set-up.
    StandinErp::addUser(erp.path, ErpTestDatabase::User, ErpTestDatabase::Password);
    EXPECT_EQ(connection->query(ErpStatement::BuscaCnpj).size(), 2u);
    EXPECT_TRUE(connection->Connected());
    // Failed attempts leave connectCount alone; only the successful reconnect counts.
    EXPECT_EQ(connection->connectCount(), 2);
    EXPECT_EQ(sessionCompany(*connection).toLongLong(), 1);

    connection->Close();
    // After an explicit Close, statements fail instead of reconnecting.
    EXPECT_THROW(connection->query(ErpStatement::BuscaCnpj), ErpError);
    EXPECT_FALSE(connection->Connected());
}

TEST(ErpConnection, RefusesUseFromAnotherThreadWithoutReconnecting)
{
    ErpTestDatabase erp;
    auto connection = erp.connection();
    connection->Open();
    QString message;
    bool lost = true;
    std::thread other([&] {
        try {
            connection->query(ErpStatement::BuscaCnpj);
        } catch (const ErpError& error) {
            message = error.message();
            // A statement from another thread must fail without counting as a lost connection, or
            // it would trigger a reconnect.
            lost = error.connectionLost();
        }
    });
    other.join();
    EXPECT_EQ(message,
              QStringLiteral("A conexão com o banco de dados pertence a outra thread e não pode ser usada nesta."));
    EXPECT_FALSE(lost);
    // No reconnect happened, and the owning thread can still use the connection.
    EXPECT_EQ(connection->connectCount(), 1);
    EXPECT_EQ(connection->query(ErpStatement::BuscaCnpj).size(), 2u);
}
