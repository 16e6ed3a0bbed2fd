/*
 * Builds typed bind values and converts driver column values without depending on locale. Integers
 * go through integralText, which accepts native integer types, whole doubles up to 2^53 and
 * decimal text such as "0042,00", so each integer path rejects fractions alike.
 */
#include "erp/ErpValues.h"

#include "common/Errors.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

ErpBind ErpBind::text(const QString& name, const QString& value)
{
    return {name, QVariant(value)};
}

ErpBind ErpBind::number(const QString& name, double value)
{
    return {name, QVariant(value)};
}

ErpBind ErpBind::integer(const QString& name, qint64 value)
{
    return {name, QVariant(static_cast<qlonglong>(value))};
}

ErpBind ErpBind::date(const QString& name, const QDateTime& value)
{
    if (!value.isValid())
        return {name, QVariant(QMetaType(QMetaType::QDateTime))};
    // As UTC, no local-time rule (a DST gap) can move the wall clock.
    return {name, QVariant(QDateTime(value.date(), value.time(), Qt::UTC))};
}

ErpBind ErpBind::largeText(const QString& name, const QString& value)
{
    return {name, QVariant(value)};
}

namespace {

// 2^53: above it a double no longer holds every integer.
constexpr double kExactDoubleLimit = 9007199254740992.0;

QString integralFromText(const QString& raw)
{
    // Sign, leading zeros, digits, then optionally "." or "," followed only by zeros: " -007.00"
    // gives "-7", "-0" gives "0", "1.5" throws.
    static const QRegularExpression integral(QStringLiteral("^([+-]?)0*(\\d+)(?:[.,]0*)?$"));
    const QString text = raw.trimmed();
    const QRegularExpressionMatch match = integral.match(text);
    if (!match.hasMatch())
        throw ConversionError::notInteger(raw);
    QString digits = match.captured(2);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    if (match.captured(1) == QLatin1String("-") && digits != QLatin1String("0"))
        digits.prepend(QLatin1Char('-'));
    return digits;
}

} // namespace

namespace ErpValue {

QString integralText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Passes only finite, whole values within 2^53: 12345678.0 gives "12345678", while 2.5 or
        // 1e20 throw, shown with 17 significant digits.
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > kExactDoubleLimit)
            throw ConversionError::notInteger(QString::number(number, 'g', 17));
        return QString::number(static_cast<qint64>(number));
    }
    default:
        return integralFromText(value.toString());
    }
}

qint64 toInteger(const QVariant& value)
{
    const QString text = integralText(value);
    bool ok = false;
    // Digit text may still exceed qint64, such as a 20-digit number; toLongLong then fails and
    // this throws.
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        throw ConversionError::notInteger(text);
    return number;
}

double toDouble(const QVariant& value)
{
    // NULL reads as 0.0 here, whereas integralText gives empty text.
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default: {
        QString text = value.toString().trimmed();
        // A lone comma with no dot is the decimal mark: "12,5" becomes 12.5; text with a dot or
        // several commas is parsed unchanged.
        if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.')))
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double number = text.toDouble(&ok); // QString::toDouble ignores the locale
        if (!ok)
            throw ConversionError::notFloat(value.toString());
        return number;
    }
    }
}

QString toText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

} // namespace ErpValue
