/*
 * Wraps one named QSqlDatabase connection to Oracle, PostgreSQL or SQLite, built from settings and
 * parameters and tied to the thread that opened it. Open connects, checks the SQLite logon and
 * runs the after-connect callback. query, execute and executeText all go through run, which picks
 * the statement text for the dialect and runs it once through runOnce. When the error marks the
 * session as lost, run reconnects and repeats only statements that ErpStatement marks repeatable.
 * The flags m_connected, m_lost and m_connecting decide whether a call reopens, fails, or treats a
 * lost session as the connect's own failure.
 */
#include "erp/ErpConnection.h"

#include "erp/ErpError.h"
#include "erp/ErpStatements.h"
#include "erp/SqliteLogon.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

// Gives each connection its own name in Qt's process-wide registry of connections. It is atomic so
// that connections made on different threads never share a name.
QAtomicInteger<int> g_connectionCounter;

QString driverLabel(const QString& driver)
{
    // A readable name for the "driver not installed" message. An unknown driver is shown by its Qt
    // driver name.
    if (driver == QLatin1String("QOCI"))
        return QStringLiteral("Oracle");
    if (driver == QLatin1String("QSQLITE"))
        return QStringLiteral("SQLite");
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("PostgreSQL");
    return driver;
}

QString messageOf(const QSqlError& error)
{
    // The server's own reason: its first line, without a severity prefix
    // (PostgreSQL adds context lines and "ERROR:").
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s*"));
    // Example: "ERROR:  relation x does not exist" followed by further lines becomes "relation x
    // does not exist".
    QString message = error.databaseText().trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    message.remove(severity);
    // Falls back to the driver's text, then to a fixed message, so the error is never empty.
    if (message.isEmpty())
        message = error.driverText().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Erro desconhecido do banco de dados.");
    return message;
}

// Errors that mean the session is gone rather than that the statement failed.
bool isConnectionLost(const QSqlDatabase& db, const QSqlError& error)
{
    // A closed database or a Qt connection error always counts as lost, whatever the native code.
    if (!db.isOpen() || error.type() == QSqlError::ConnectionError)
        return true;
    // These native codes are compared exactly, as text.
    static const QSet<QString> oracleCodes{
        QStringLiteral("28"),    QStringLiteral("1012"),  QStringLiteral("1033"),  QStringLiteral("1034"),
        QStringLiteral("1089"),  QStringLiteral("1092"),  QStringLiteral("2396"),  QStringLiteral("3113"),
        QStringLiteral("3114"),  QStringLiteral("3135"),  QStringLiteral("12152"), QStringLiteral("12537"),
        QStringLiteral("12547"), QStringLiteral("12571")};
    const QString code = error.nativeErrorCode();
    if (oracleCodes.contains(code))
        return true;
    // Prefix tests cover every code beginning with "08" or "57P0", not only listed ones.
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0")))
        return true;
    // The last resort matches the server's message text, for losses whose code matched nothing
    // above.
    return error.databaseText().contains(QLatin1String("server closed the connection"))
        || error.databaseText().contains(QLatin1String("no connection to the server"));
}

// A date-time is a wall clock: drivers that would write a time zone into
// its text (or shift it to one) get the wall clock as text instead.
QVariant boundValue(const QVariant& value, ErpDialect dialect)
{
    // Oracle values and anything that is not a date-time pass through unchanged.
    if (dialect == ErpDialect::Oracle || value.typeId() != QMetaType::QDateTime)
        return value;
    const QDateTime dateTime = value.toDateTime();
    // The wall clock is written as text whatever the value's time zone, so 14:30 is bound as "...
    // 14:30:00". An invalid date-time becomes a null string value.
    return dateTime.isValid() ? QVariant(dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                              : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

// The name comes from the counter. No database is registered or opened until Open.
ErpConnection::ErpConnection(ErpSettings settings)
    : m_settings(std::move(settings)),
      m_name(QStringLiteral("quintrel-erp-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

ErpConnection::~ErpConnection()
{
    // Removes the registry entry so the name is not left behind.
    closeDatabase();
}

void ErpConnection::Open()
{
    // An already connected object returns at once. This does not test whether the session is still
    // alive.
    if (m_connected)
        return;
    openDatabase();
    // m_connected is set before the callback so that its statements pass run's connected check.
    // m_connecting makes a lost session during the callback propagate instead of starting a
    // reconnect from inside Open.
    m_connected = true;
    m_connecting = true;
    try {
        if (m_dialect == ErpDialect::Sqlite)
            SqliteLogon::check(*this, m_params.value(ErpParameters::UserName), m_params.value(ErpParameters::Password));
        if (m_afterConnect)
            m_afterConnect(*this);
    } catch (...) {
        m_connecting = false;
        m_connected = false;
        closeDatabase();
        throw;
    }
    m_connecting = false;
    // m_connectCount counts every successful open, reconnects included.
    m_lost = false;
    ++m_connectCount;
}

void ErpConnection::Close()
{
    // Clearing m_lost means a connection closed on purpose is never reopened by run.
    m_connected = false;
    m_lost = false;
    closeDatabase();
}

void ErpConnection::reconnect()
{
    Close();
    // m_lost is set after Close, which clears it, so that if Open throws the next run retries.
    m_lost = true;
    Open();
}

void ErpConnection::checkThread() const
{
    // m_ownerThread stays null until the first successful open, so any thread may open first.
    // After that only that thread may use or reopen the connection.
    if (m_ownerThread && m_ownerThread != QThread::currentThread())
        throw ErpError(QStringLiteral("A conexão com o banco de dados pertence a outra thread e não pode ser usada nesta."));
}

void ErpConnection::openDatabase()
{
    checkThread();
    // Any earlier registration under this name is removed first, so addDatabase never meets the
    // name still in use.
    closeDatabase();
    const ErpBackend backend = m_settings.backendFor(m_params.value(ErpParameters::Database));
    if (!QSqlDatabase::isDriverAvailable(backend.driver))
        throw ErpError(QStringLiteral("O driver de banco de dados %1 (%2) não está instalado neste computador.")
                           .arg(driverLabel(backend.driver), backend.driver));
    if (backend.dialect == ErpDialect::Sqlite && !QFileInfo::exists(backend.databaseName))
        throw ErpError(QStringLiteral("Banco de dados não encontrado: %1").arg(backend.databaseName));

    // The handle lives in its own block so it is destroyed before closeDatabase calls
    // removeDatabase; Qt warns when a connection is removed while a handle to it still exists.
    QString openError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(backend.driver, m_name);
        db.setDatabaseName(backend.databaseName);
        if (!backend.host.isEmpty())
            db.setHostName(backend.host);
        if (backend.port > 0)
            db.setPort(backend.port);
        if (backend.dialect == ErpDialect::Sqlite) {
            // Several connections (one per worker) share the file.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            // A server that does not answer is a failed connect, not a hang.
            if (backend.dialect == ErpDialect::Postgresql)
                db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            db.setUserName(m_params.value(ErpParameters::UserName));
            db.setPassword(m_params.value(ErpParameters::Password));
        }
        // With HighPrecision, numeric columns come back as exact text rather than doubles.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open())
            openError = messageOf(db.lastError());
    }
    // A failed open leaves the name registered, so it is removed before the error is thrown.
    if (!openError.isEmpty()) {
        closeDatabase();
        throw ErpError(openError);
    }
    // The dialect and owner thread are set only after a successful open.
    m_dialect = backend.dialect;
    m_ownerThread = QThread::currentThread();
}

void ErpConnection::closeDatabase()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // Passing false fetches the handle without reopening a closed connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

ErpRows ErpConnection::query(const QString& statement, const ErpBinds& binds)
{
    // query keeps the rows and execute the affected count. executeText runs literal SQL without
    // binds, while its statement name still drives the repeat rule and the lost-after-run hook.
    return run(statement, {}, binds, true).rows;
}

int ErpConnection::execute(const QString& statement, const ErpBinds& binds)
{
    return run(statement, {}, binds, false).affected;
}

void ErpConnection::executeText(const QString& statement, const QString& text)
{
    run(statement, text, {}, false);
}

ErpConnection::Result ErpConnection::run(const QString& statement, const QString& text, const ErpBinds& binds,
                                         bool wantRows)
{
    checkThread();
    // A connection whose reconnect failed tries again, so it recovers once
    // the database is back; one closed on purpose stays closed.
    if (!m_connected && m_lost)
        Open();
    if (!m_connected)
        throw ErpError(QStringLiteral("Não há conexão com o banco de dados."));
    // Non-empty text is used verbatim; otherwise the statement key is looked up for the current
    // dialect.
    const QString sql = text.isEmpty() ? ErpStatement::text(m_dialect, statement) : text;
    try {
        Result result = runOnce(sql, binds, wantRows);
        // m_lostAfterRun is checked after a statement succeeds, and is skipped while connecting.
        // When it answers true, the database is closed and the error is marked as lost, so the
        // catch below reconnects just as for a real loss.
        if (m_lostAfterRun && !m_connecting && m_lostAfterRun(statement)) {
            QSqlDatabase::database(m_name, false).close();
            throw ErpError(QStringLiteral("A conexão com o banco de dados foi perdida."), true);
        }
        return result;
    } catch (const ErpError& error) {
        // While connecting, a lost connection is the connect's own failure.
        if (!error.connectionLost() || m_connecting)
            throw;
        // If the database is still unreachable, reconnect throws, leaving m_lost set for the next
        // call.
        reconnect();
        // A statement that is not repeatable is not run again, because its first attempt may
        // already have taken effect. The error is still marked as a lost connection.
        if (!ErpStatement::isRepeatable(statement))
            throw ErpError(QStringLiteral("A conexão com o banco de dados foi perdida durante o comando, que não foi repetido: %1")
                               .arg(error.message()),
                           true);
        // Only one retry is made: a second loss propagates from runOnce without another reconnect.
        return runOnce(sql, binds, wantRows);
    }
}

ErpConnection::Result ErpConnection::runOnce(const QString& text, const ErpBinds& binds, bool wantRows)
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.isOpen())
        throw ErpError(QStringLiteral("A conexão com o banco de dados foi perdida."), true);

    QSqlQuery query(db);
    // Forward-only, since the rows are read once, in order.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    // Without binds the text is executed directly. With binds it is prepared, and each value is
    // bound to ":" followed by the bind's name.
    if (binds.empty()) {
        ok = query.exec(text);
    } else {
        ok = query.prepare(text);
        if (ok) {
            for (const ErpBind& bind : binds)
                query.bindValue(QLatin1Char(':') + bind.name, boundValue(bind.value, m_dialect));
            ok = query.exec();
        }
    }
    if (!ok)
        throw ErpError(messageOf(query.lastError()), isConnectionLost(db, query.lastError()));

    Result result;
    if (wantRows) {
        while (query.next())
            result.rows.emplace_back(query.record());
        // An error raised while fetching, such as a session dropped mid-result, is thrown rather
        // than returning a partial set of rows.
        if (query.lastError().isValid())
            throw ErpError(messageOf(query.lastError()), isConnectionLost(db, query.lastError()));
    }
    result.affected = query.numRowsAffected();
    return result;
}
