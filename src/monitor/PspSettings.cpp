/*
 * Reads the PSP hosts, the CA bundle and the TLS session flag from the settings file's [psp]
 * group, on top of built-in defaults.
 */
#include "monitor/PspSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

PspSettings PspSettings::fromFile(const QString& path)
{
    PspSettings settings;
    // A missing file leaves every default in place.
    if (!QFileInfo::exists(path))
        return settings;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("psp"));
    // A blank or absent key keeps the default host instead of clearing it.
    const auto host = [&file](const QString& key, QString& target) {
        const QString value = file.value(key).toString().trimmed();
        if (!value.isEmpty())
            target = value;
    };
    host(QStringLiteral("auth_host"), settings.hosts.autorizacaoProducao);
    host(QStringLiteral("api_host"), settings.hosts.apiProducao);
    host(QStringLiteral("sandbox_host"), settings.hosts.sandbox);
    const QString ca = file.value(QStringLiteral("ca_bundle")).toString().trimmed();
    if (!ca.isEmpty())
        settings.caBundle = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(ca);
    settings.tlsSessionResumption = file.value(QStringLiteral("tls_session_resumption"), true).toBool();
    file.endGroup();
    return settings;
}
