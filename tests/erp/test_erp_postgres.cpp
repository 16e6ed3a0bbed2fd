// The ERP layer on PostgreSQL: a throwaway cluster on 127.0.0.1, a database
// per test with the stand-in ERP, the login with the connection set-up (the
// role enabled by its password), and the statements of the monitor.

#include "ErpTestDatabase.h"

#include "erp/ErpError.h"
#include "erp/ErpStatements.h"

#include <QSqlDatabase>

namespace {

using Backend = ErpTestDatabase::Backend;

// Collects Qt's messages while alive.
struct MessageTrap {
    static inline QStringList caught;
    QtMessageHandler previous;
    MessageTrap()
    {
        caught.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { caught << text; });
    }
    ~MessageTrap() { qInstallMessageHandler(previous); }
};

} // namespace

TEST(ErpPostgres, LoginRunsTheSetUpAndTheRoleOpensTheErpTables)
{
    SKIP_WITHOUT_POSTGRES();
    ErpTestDatabase erp(Backend::Postgres);
    auto connection = erp.connection(QStringLiteral("2"));
    connection->Open();
    EXPECT_EQ(connection->dialect(), ErpDialect::Postgresql);
    EXPECT_EQ(connection->query(ErpStatement::BuscaCnpj).size(), 2u);
    QSqlQuery session(QSqlDatabase::database(connection->connectionName(), false));
    ASSERT_TRUE(session.exec(QStringLiteral("select current_setting('tavro.empresa'), current_user")));
    ASSERT_TRUE(session.next());
    EXPECT_EQ(session.value(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(session.value(1).toString(), QStringLiteral("tavro_user"));
}

TEST(ErpPostgres, WrongRolePasswordRefusesTheLoginWithoutShowingIt)
{
    SKIP_WITHOUT_POSTGRES();
    ErpTestDatabase erp(Backend::Postgres);
    const QString wrong = QStringLiteral("SenhaErrada$123");
    erp.settings.setRolePassword(wrong);
    MessageTrap trap;
    auto connection = erp.connection();
    try {
        connection->Open();
        FAIL() << "connected with a wrong role password";
    } catch (const ErpError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("senha inválida para o papel TAVRO_USER"));
    }
    EXPECT_FALSE(connection->Connected());
    for (const QString& message : trap.caught)
        EXPECT_FALSE(message.contains(wrong)) << message.toStdString();
    // Without the role the login user reaches nothing of the ERP.
    QSqlDatabase direct = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("sem-papel"));
    {
        direct.setHostName(QStringLiteral("127.0.0.1"));
        direct.setPort(erp.destino.servidor.port);
        direct.setDatabaseName(erp.destino.database);
        direct.setUserName(erp.user());
        direct.setPassword(ErpTestDatabase::Password);
        ASSERT_TRUE(direct.open());
        QSqlQuery query(direct);
        EXPECT_FALSE(query.exec(QStringLiteral("select count(*) from tavro_fin.titulo_receber")));
        direct.close();
    }
    direct = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("sem-papel"));
}
