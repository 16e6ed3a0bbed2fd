/*
 * Keeps the name=value list in insertion order and scans it on each call; the first name that
 * matches case-insensitively wins.
 */
#include "erp/ErpParameters.h"

QString ErpParameters::value(const QString& name) const
{
    for (const Item& item : m_items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return item.value;
    }
    return {};
}

void ErpParameters::setValue(const QString& name, const QString& value)
{
    for (Item& item : m_items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0) {
            item.value = value;
            return;
        }
    }
    // An unknown name is appended, so a later setValue with different case updates the same item
    // rather than adding a second.
    m_items.append({name, value});
}

bool ErpParameters::contains(const QString& name) const
{
    for (const Item& item : m_items) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
