// Starts and stops the PostgreSQL cluster that a test run shares among its
// test programs (each of them would otherwise make one of its own).
//
//   quintrel-test-pg-cluster start <file>   writes folder, port and password to <file>
//   quintrel-test-pg-cluster stop <file>    stops the cluster and removes its folder
// Without PostgreSQL, start writes nothing and succeeds: the tests skip.
#include "StandinPgCluster.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3 || (args[1] != QLatin1String("start") && args[1] != QLatin1String("stop"))) {
        err << "uso: quintrel-test-pg-cluster start|stop <arquivo>\n";
        return 2;
    }
    const QString file = args[2];
    if (args[1] == QLatin1String("stop")) {
        if (QFile::exists(file)) {
            StandinPgCluster::stopFolder(QSettings(file, QSettings::IniFormat).value(QStringLiteral("folder")).toString());
            QFile::remove(file);
        }
        return 0;
    }
    QFile::remove(file);
    StandinPgCluster cluster;
    QString error;
    if (!cluster.start(&error)) {
        err << "PostgreSQL indisponível: " << error << "\n";
        return 0;
    }
    cluster.detach();
    {
        QSettings info(file, QSettings::IniFormat);
        info.setValue(QStringLiteral("folder"), cluster.folder());
        info.setValue(QStringLiteral("port"), cluster.port());
        info.setValue(QStringLiteral("password"), cluster.adminPassword());
    }
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return 0;
}
