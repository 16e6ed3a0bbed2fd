#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

// A value for a named placeholder; the value's type is how it is bound.
struct ErpBind {
    QString name; // without the colon
    QVariant value;

    static ErpBind text(const QString& name, const QString& value);
    static ErpBind number(const QString& name, double value);
    static ErpBind integer(const QString& name, qint64 value);
    // A wall-clock date and time, bound without any time-zone conversion;
    // an invalid value binds NULL.
    static ErpBind date(const QString& name, const QDateTime& value);
    // Bound as text, never as bytes: drivers bind a byte array as binary.
    static ErpBind largeText(const QString& name, const QString& value);
};

using ErpBinds = std::vector<ErpBind>;

// Conversions of column values, independent of locale and driver: a number
// may come as an integer, a double or the driver's text.
namespace ErpValue {
// An integral column as exact decimal text ("12345678", never "1.23457e+07");
// empty for NULL. Throws ConversionError for a value with a fraction.
QString integralText(const QVariant& value);
qint64 toInteger(const QVariant& value);
// A decimal column; text may use "." or "," (the session's settings decide).
double toDouble(const QVariant& value);
QString toText(const QVariant& value);
} // namespace ErpValue
