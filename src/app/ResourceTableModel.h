#pragma once

#include "erp/TCnpj.h"

#include <QAbstractTableModel>

#include <vector>

struct ResourceColumn {
    const char* name;
    QString caption;
    int width;
    bool shown;
    QString ResourceRow::*field;
};

// The resource grid's columns, left to right. The query's other columns
// (the certificate path and password, the state, the time zone, the
// consumption flag) are kept out of the model altogether.
const std::vector<ResourceColumn>& resourceColumns();

// Read-only rows of the resource query for the grid.
class ResourceTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ResourceRow> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ResourceRow> m_rows;
};
