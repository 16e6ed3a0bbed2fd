/*
 * Runs a throwaway PostgreSQL server from the installed initdb and pg_ctl binaries. start creates
 * a private folder with a random superuser password and picks a free local port, or it reuses an
 * already known folder and port. A restart therefore brings back the same data. Every tool runs
 * through run, which goes through runuser as "postgres" when the process is root. The destructor
 * stops the server and deletes its folder, unless attach marked the cluster as detached.
 */
#include "StandinPgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QVersionNumber>

#include <unistd.h>

namespace {

int freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe closes on return, which leaves the port
    // open for the server to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString randomSecret()
{
    QString secret;
    for (int i = 0; i < 24; ++i)
        secret.append(QLatin1Char("abcdefghijkmnopqrstuvwxyz23456789"[QRandomGenerator::system()->bounded(33)]));
    return secret;
}

} // namespace

QString StandinPgCluster::binaries()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    // The tools found on PATH win only when both initdb and pg_ctl are present there.
    if (!onPath.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
        return QFileInfo(onPath).absolutePath();
    QString best;
    QVersionNumber bestVersion;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        const QVersionNumber number = QVersionNumber::fromString(version);
        // The comparison uses version numbers, not text, so a folder named 16 beats 9.6.
        if (QFile::exists(bin + QStringLiteral("/initdb")) && number > bestVersion) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

// The PostgreSQL server refuses to run as root, so a root process runs each tool as the "postgres"
// user.
StandinPgCluster::StandinPgCluster() : m_bin(binaries()), m_asPostgres(::geteuid() == 0) {}

StandinPgCluster::~StandinPgCluster()
{
    // A cluster adopted through attach is left running, with its folder intact.
    if (m_detached)
        return;
    stop();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

void StandinPgCluster::attach(const QString& folder, int port, const QString& adminPassword)
{
    m_folder = folder;
    m_port = port;
    m_adminPassword = adminPassword;
    m_running = true;
    m_detached = true;
}

void StandinPgCluster::stopFolder(const QString& folder)
{
    StandinPgCluster cluster;
    cluster.m_folder = folder;
    // The temporary cluster's destructor stops the server only when the pid file shows that it is
    // running, and then deletes the folder.
    cluster.m_running = QFile::exists(folder + QStringLiteral("/dados/postmaster.pid"));
}

bool StandinPgCluster::run(const QStringList& command, QString* error) const
{
    QProcess process;
    QStringList arguments = command;
    QString program = m_bin + QLatin1Char('/') + arguments.takeFirst();
    if (m_asPostgres) {
        // The arguments are prepended in reverse, producing "runuser -u postgres -- <tool>
        // <arguments>".
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("postgres"));
        arguments.prepend(QStringLiteral("-u"));
        program = QStringLiteral("runuser");
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 120000 ms. Because the channels are merged, the error text includes the tool's
    // stderr, prefixed with the tool's name.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(command.constFirst(), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool StandinPgCluster::start(QString* error)
{
    if (m_bin.isEmpty()) {
        if (error)
            *error = QStringLiteral("PostgreSQL não está instalado (initdb não encontrado)");
        return false;
    }
    // A new cluster is created only when no folder is known yet. After attach or stop, the
    // existing folder and port are reused.
    if (m_folder.isEmpty()) {
        // Directly under the temporary folder, so that the "postgres" user
        // can reach it when the cluster runs as that user.
        QByteArray pattern = QDir::temp().filePath(QStringLiteral("quintrel-pg-XXXXXX")).toLocal8Bit();
        if (!::mkdtemp(pattern.data())) {
            if (error)
                *error = QStringLiteral("não foi possível criar a pasta do cluster");
            return false;
        }
        m_folder = QString::fromLocal8Bit(pattern);
        m_adminPassword = randomSecret();
        const QString passwordFile = m_folder + QStringLiteral("/senha");
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_adminPassword.toUtf8() + '\n') <= 0) {
            if (error)
                *error = QStringLiteral("não foi possível gravar a senha do cluster");
            return false;
        }
        file.close();
        if (m_asPostgres)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:"), m_folder});
        if (!run({QStringLiteral("initdb"), QStringLiteral("-D"), m_folder + QStringLiteral("/dados"),
                  QStringLiteral("-U"), AdminUser, QStringLiteral("--pwfile=") + passwordFile,
                  QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                 error))
            return false;
        // The password file is needed only by initdb, and the administrator password stays in
        // m_adminPassword.
        QFile::remove(passwordFile);
        m_port = freePort();
    }
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -c unix_socket_directories='%1' -p %2 "
                                           "-c fsync=off -c max_connections=200")
                                .arg(m_folder)
                                .arg(m_port);
    if (!run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_folder + QStringLiteral("/dados"), QStringLiteral("-l"),
              m_folder + QStringLiteral("/servidor.log"), QStringLiteral("-o"), options, QStringLiteral("-w"),
              QStringLiteral("start")},
             error))
        return false;
    m_running = true;
    return true;
}

bool StandinPgCluster::restart(QString* error)
{
    stop();
    return start(error);
}

void StandinPgCluster::stop()
{
    if (!m_running)
        return;
    // Fast mode disconnects clients. Failures are not reported, and the cluster counts as stopped
    // either way.
    run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_folder + QStringLiteral("/dados"), QStringLiteral("-m"),
         QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
        nullptr);
    m_running = false;
}
