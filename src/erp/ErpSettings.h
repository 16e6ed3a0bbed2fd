#pragma once

#include <QMap>
#include <QString>

enum class ErpDialect { Oracle, Sqlite, Postgresql };

// Where a connect alias leads: the Qt Sql driver and what it needs to open.
struct ErpBackend {
    ErpDialect dialect = ErpDialect::Oracle;
    QString driver;
    QString databaseName;
    QString host;
    int port = -1;
};

// The program's connection settings: the connect aliases and the password of
// the database role enabled after every connect. Read from an INI file:
//
//   [aliases]
//   DEMO=sqlite:demo.db                         (relative to the file's folder)
//   LOCAL=postgresql://127.0.0.1:5432/erp
//   [connection]
//   role_password=...
class ErpSettings {
public:
    static inline const QString ConfigEnvironmentVariable = QStringLiteral("QUINTREL_ERP_CONFIG");

    ErpSettings();

    // $QUINTREL_ERP_CONFIG when set, otherwise quintrel/erp.ini in the
    // user's configuration folder.
    static QString defaultFilePath();
    // A missing file gives the defaults: no aliases, the default role password.
    static ErpSettings fromFile(const QString& path);

    // An alias the file does not list goes to the Oracle driver unchanged.
    ErpBackend backendFor(const QString& alias) const;
    void setAlias(const QString& alias, const QString& target);

    const QString& rolePassword() const { return m_rolePassword; }
    void setRolePassword(const QString& password) { m_rolePassword = password; }
    // Throws ErpError when the password could change what the role
    // statement does once pasted into it (the statement takes no binds).
    static void checkRolePassword(const QString& password);

private:
    QMap<QString, QString> m_aliases; // upper-case alias -> target
    QString m_baseDir;
    QString m_rolePassword;
};
