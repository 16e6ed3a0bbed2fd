#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Percent-encoding of one URL element (name, value or path segment): the
// text as Latin-1 bytes; control bytes, blanks, bytes from 0x7F and the
// reserved set below become "%XX" with upper-case hex digits.
QString encodeUrlElement(const QString& text);
// Inverse of the above for any "%XX" escape; a malformed escape stays as is.
QString decodeUrlElement(const QString& text);

// Ordered query parameters, one "name=value" line each.
class TQueryParams {
public:
    void Clear() { m_lines.clear(); }
    int Count() const { return static_cast<int>(m_lines.size()); }
    const QStringList& Lines() const { return m_lines; }

    void Add(const QString& name, const QString& value);
    // Sets the first line of that name, or appends one.
    void SetValue(const QString& name, const QString& value);
    QString Value(const QString& name) const;

    QString AsURL() const;
    void SetAsURL(const QString& text);

private:
    QStringList m_lines;
};
