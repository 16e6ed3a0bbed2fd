/*
 * Keeps credentials scrambled in memory and masks secrets in log lines. ScrambledSecret runs one
 * XOR routine in both directions, keyed by the time of day. maskSecrets first replaces each listed
 * value, then applies fixed patterns that keep a label and mask what follows it.
 */
#include "pix/PixSecrets.h"

#include <QRegularExpression>
#include <QTime>

namespace {

// Each byte is XORed with the repeating key and with a position byte; at index 1 that byte is 38
// (1*31+7). Running it twice with the same key gives the input back. The key must not be empty,
// since its size is the modulus.
QByteArray scramble(const QByteArray& data, const QByteArray& key)
{
    QByteArray out = data;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()] ^ static_cast<char>(i * 31 + 7));
    return out;
}

const QString Mask = QStringLiteral("***");

} // namespace

bool ScrambledSecret::set(const QByteArray& value)
{
    // Compares against the decoded current value; when they are equal the key and the scrambled
    // bytes are left as they were.
    if (value == this->value())
        return false;
    // The "hhmmsszzz" format always gives nine characters, so scramble never receives an empty
    // key.
    m_key = QTime::currentTime().toString(QStringLiteral("hhmmsszzz"));
    m_scrambled = scramble(value, m_key.toLatin1());
    return true;
}

QByteArray ScrambledSecret::value() const
{
    if (m_scrambled.isEmpty())
        return {};
    return scramble(m_scrambled, m_key.toLatin1());
}

QString maskSecrets(const QString& line, const QStringList& secrets)
{
    using Re = QRegularExpression;
    static const Re patterns[] = {
        Re(QStringLiteral(R"re(("(?:access_token|refresh_token)"\s*:\s*")[^"]*)re")),
        Re(QStringLiteral(R"re(((?:access_token|refresh_token)=)[^&\s]*)re")),
        Re(QStringLiteral(R"re((client_secret=)[^&\s]*)re")),
        Re(QStringLiteral(R"re(((?:Authorization|x-sandbox-token):)[^\r\n]*)re"),
           Re::CaseInsensitiveOption),
        Re(QStringLiteral(R"re((Http\.Sock\.SSL\.(?:PFX|PrivateKey): ).*?(?=\r\nHttp\.Sock\.SSL\.|\r\n\z|\z))re"),
           Re::DotMatchesEverythingOption),
        Re(QStringLiteral(R"re((-----BEGIN [A-Z ]*PRIVATE KEY-----).*?-----END [A-Z ]*PRIVATE KEY-----)re"),
           Re::DotMatchesEverythingOption),
    };
    QString out = line;
    for (const QString& secret : secrets) {
        // An empty search string would match at every position, so it is skipped.
        if (!secret.isEmpty())
            out.replace(secret, Mask);
    }
    // Each pattern's first group is its label, and "\\1" puts it back, so only the text after it
    // becomes the mask.
    for (const Re& re : patterns)
        out.replace(re, QStringLiteral("\\1") + Mask);
    return out;
}
