/*
 * Serves the resource rows to views as a flat, read-only, display-only table. The static column
 * list maps each column to a QString member of ResourceRow, and data reads that member through a
 * pointer-to-member.
 */
#include "app/ResourceTableModel.h"

const std::vector<ResourceColumn>& resourceColumns()
{
    // This list order is the column order. The name, width and shown fields are carried but not
    // read by the model, so columns with shown false still count in columnCount and serve data.
    static const std::vector<ResourceColumn> columns{
        {"view_ConsultaID_INTEGRACAO_RECURSO", QStringLiteral("ID Integração"), 100, false, &ResourceRow::idIntegracaoRecurso},
        {"view_ConsultaCODIGO_EMPRESA", QStringLiteral("Empresa"), 71, true, &ResourceRow::codigoEmpresa},
        {"view_ConsultaSTORED_PROCEDURE", QStringLiteral("CNPJ"), 134, true, &ResourceRow::storedProcedure},
        {"view_ConsultaNOME_RECURSO", QStringLiteral("Recurso"), 125, true, &ResourceRow::nomeRecurso},
        {"view_ConsultaPONTEIRO_INTEGRACAO", QStringLiteral("Ultima Consulta"), 140, false, &ResourceRow::ponteiroIntegracao},
        {"view_ConsultaPROXIMACONSULTA", QStringLiteral("Próxima Consulta"), 157, true, &ResourceRow::proximaConsulta},
        {"view_ConsultaULTIMA_MENSAGEM", QStringLiteral("Status Processo"), 541, true, &ResourceRow::ultimaMensagem},
    };
    return columns;
}

void ResourceTableModel::setRows(std::vector<ResourceRow> rows)
{
    // Every refresh replaces all rows with a model reset, so attached views re-read everything.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ResourceTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ResourceTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(resourceColumns().size());
}

QVariant ResourceTableModel::data(const QModelIndex& index, int role) const
{
    // Every role other than display gets an empty value. The row check turns an index left over
    // from before a reset into an empty value instead of an out-of-range read.
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount())
        return {};
    const ResourceColumn& column = resourceColumns()[static_cast<std::size_t>(index.column())];
    return m_rows[static_cast<std::size_t>(index.row())].*column.field;
}

QVariant ResourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class's default headers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return resourceColumns()[static_cast<std::size_t>(section)].caption;
}

Qt::ItemFlags ResourceTableModel::flags(const QModelIndex& index) const
{
    // ItemIsEditable is never returned, so views cannot start editing a cell.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
