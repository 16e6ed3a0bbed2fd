#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A credential kept scrambled in memory (not encryption: it keeps the clear
// value out of memory dumps and debugger views). The key is the time of day
// at which the value was set.
class ScrambledSecret {
public:
    // True when the value changed.
    bool set(const QByteArray& value);
    QByteArray value() const;
    bool isEmpty() const { return m_scrambled.isEmpty(); }
    const QString& key() const { return m_key; }

private:
    QByteArray m_scrambled;
    QString m_key;
};

// Writes a log line with its secrets masked: every listed secret value, the
// values of "access_token" and "refresh_token", "client_secret=" form values,
// the rest of "Authorization:" and "x-sandbox-token:" lines, the PFX and
// private-key material lines and any PEM private-key block.
QString maskSecrets(const QString& line, const QStringList& secrets);
