#pragma once

#include <QString>

// A throwaway PostgreSQL cluster on 127.0.0.1 for tests: made in a folder of
// its own with initdb and run with pg_ctl, as the current user or, when that
// is root (which PostgreSQL refuses), as the system's "postgres" user. No
// system service is involved; the cluster and its folder go when the object
// does. The superuser logs in with a password over TCP.
class StandinPgCluster {
public:
    static inline const QString AdminUser = QStringLiteral("quintrel_admin");

    // The folder of the initdb, pg_ctl and postgres programs: on PATH or
    // under /usr/lib/postgresql/<version>/bin. Empty when not installed.
    static QString binaries();

    StandinPgCluster();
    ~StandinPgCluster();
    StandinPgCluster(const StandinPgCluster&) = delete;
    StandinPgCluster& operator=(const StandinPgCluster&) = delete;

    // Makes and starts the cluster; false with the reason in `error`.
    bool start(QString* error);
    // Stops it (fast shutdown: sessions are cut) and starts it again on the
    // same port; connections made before are lost.
    bool restart(QString* error);
    void stop();

    int port() const { return m_port; }
    const QString& adminPassword() const { return m_adminPassword; }
    const QString& folder() const { return m_folder; }
    bool running() const { return m_running; }

    // Leaves the cluster running when the object goes, for another process
    // to use (see connectTo) and to stop (stopFolder).
    void detach() { m_detached = true; }
    // Stops a detached cluster and removes its folder.
    static void stopFolder(const QString& folder);
    // A running cluster that another process made and detached: usable and
    // restartable, but left as it is when the object goes.
    void attach(const QString& folder, int port, const QString& adminPassword);

private:
    bool run(const QStringList& command, QString* error) const;

    QString m_folder;
    QString m_bin;
    QString m_adminPassword;
    int m_port = 0;
    bool m_running = false;
    bool m_asPostgres = false;
    bool m_detached = false;
};
