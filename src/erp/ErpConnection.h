#pragma once

#include "erp/ErpParameters.h"
#include "erp/ErpRows.h"
#include "erp/ErpSettings.h"
#include "erp/ErpValues.h"

#include <QString>

#include <functional>

class QSqlDatabase;
class QThread;

// A connection to the ERP database over Qt Sql. It keeps the name=value
// parameter list ("DriverID", "DATABASE", "USER_NAME", "PASSWORD",
// "DEFAULT COMPANY"), resolves "DATABASE" through the connect aliases, runs
// the after-connect hook on every connect and reconnect, never prompts, and
// runs statements by name with named binds, each committed on its own.
//
// When a statement finds the connection lost, it reconnects once; the
// statement is then run again only when it is safe to repeat
// (ErpStatement::isRepeatable), otherwise its error reaches the caller.
//
// Qt Sql connections belong to the thread that opened them. The connection
// remembers that thread and refuses statements from any other one (an error
// that is not a lost connection, so nothing reconnects on the wrong thread).
class ErpConnection {
public:
    using AfterConnect = std::function<void(ErpConnection& sender)>;

    explicit ErpConnection(ErpSettings settings = {});
    ~ErpConnection();
    ErpConnection(const ErpConnection&) = delete;
    ErpConnection& operator=(const ErpConnection&) = delete;

    ErpParameters& Params() { return m_params; }
    const ErpParameters& Params() const { return m_params; }
    const ErpSettings& settings() const { return m_settings; }

    void setAfterConnect(AfterConnect hook) { m_afterConnect = std::move(hook); }

    // A seam for tests of what a lost connection does: asked after each
    // statement has run; true makes the connection behave as if it had been
    // lost just then (the statement's effect stays, its answer is lost).
    // SQLite cannot lose a connection in the middle of a statement.
    using LostAfterRun = std::function<bool(const QString& statement)>;
    void setLostAfterRun(LostAfterRun seam) { m_lostAfterRun = std::move(seam); }

    // Throws ErpError (missing driver, unreachable database, refused logon,
    // failing after-connect hook); the connection is closed afterwards.
    void Open();
    void Close();
    bool Connected() const { return m_connected; }
    // Closes and opens again, running the after-connect hook. When that
    // fails, the next statement tries to open the connection again.
    void reconnect();
    // Successful connects so far, reconnects included.
    int connectCount() const { return m_connectCount; }

    // Valid while connected.
    ErpDialect dialect() const { return m_dialect; }

    ErpRows query(const QString& statement, const ErpBinds& binds = {});
    // Returns the number of rows the statement changed (-1 when the
    // database does not say).
    int execute(const QString& statement, const ErpBinds& binds = {});
    // A statement whose text is completed by the caller (one that cannot
    // take binds). The text never reaches an error message.
    void executeText(const QString& statement, const QString& text);

    // The Qt Sql connection name, unique per instance.
    const QString& connectionName() const { return m_name; }
    // The thread that opened the connection; null before the first open.
    QThread* ownerThread() const { return m_ownerThread; }

private:
    struct Result {
        ErpRows rows;
        int affected = -1;
    };
    Result run(const QString& statement, const QString& text, const ErpBinds& binds, bool wantRows);
    Result runOnce(const QString& text, const ErpBinds& binds, bool wantRows);
    void openDatabase();
    void closeDatabase();
    void checkThread() const;

    ErpSettings m_settings;
    ErpParameters m_params;
    AfterConnect m_afterConnect;
    LostAfterRun m_lostAfterRun;
    QString m_name;
    ErpDialect m_dialect = ErpDialect::Oracle;
    bool m_connected = false;
    bool m_connecting = false;
    bool m_lost = false; // a reconnect failed; not closed on purpose
    int m_connectCount = 0;
    QThread* m_ownerThread = nullptr;
};
