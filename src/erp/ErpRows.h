#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

// One row of a query's result. Columns are found by name, case-insensitively
// (Oracle answers in upper case, the stand-ins as written).
class ErpRow {
public:
    explicit ErpRow(QSqlRecord record) : m_record(std::move(record)) {}

    QVariant value(const QString& column) const;
    bool isNull(const QString& column) const;
    QString text(const QString& column) const;
    QString integralText(const QString& column) const;
    qint64 integer(const QString& column) const;
    double number(const QString& column) const;

private:
    int indexOf(const QString& column) const;
    QSqlRecord m_record;
};

// The whole result of a query, read at once. The ERP's results here are small
// (resources, one company's open titles), and a complete read is what makes a
// query safe to repeat after a lost connection.
using ErpRows = std::vector<ErpRow>;
