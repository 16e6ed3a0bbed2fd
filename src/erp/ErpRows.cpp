/*
 * Reads a result row's columns by name, every accessor passing through indexOf, so an unknown
 * column throws ErpError instead of yielding an invalid value, then converting with ErpValue.
 */
#include "erp/ErpRows.h"

#include "erp/ErpError.h"
#include "erp/ErpValues.h"

int ErpRow::indexOf(const QString& column) const
{
    // QSqlRecord matches field names case-insensitively and gives -1 when none matches.
    const int index = m_record.indexOf(column);
    if (index < 0)
        throw ErpError(QStringLiteral("Campo \"%1\" não encontrado.").arg(column));
    return index;
}

QVariant ErpRow::value(const QString& column) const
{
    return m_record.value(indexOf(column));
}

bool ErpRow::isNull(const QString& column) const
{
    return m_record.isNull(indexOf(column));
}

QString ErpRow::text(const QString& column) const
{
    return ErpValue::toText(value(column));
}

QString ErpRow::integralText(const QString& column) const
{
    return ErpValue::integralText(value(column));
}

qint64 ErpRow::integer(const QString& column) const
{
    return ErpValue::toInteger(value(column));
}

double ErpRow::number(const QString& column) const
{
    return ErpValue::toDouble(value(column));
}
