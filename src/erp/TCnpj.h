#pragma once

#include "erp/ErpRows.h"

#include <QString>

#include <memory>
#include <vector>

class ErpConnection;

// One row of the resource query, every column as text.
struct ResourceRow {
    QString idIntegracaoRecurso;
    QString storedProcedure;
    QString nomeRecurso;
    QString ponteiroIntegracao;
    QString frequencia;
    QString ultimaMensagem;
    QString proximaConsulta;
    QString fatorConsumo;
    QString codigoEmpresa;
    QString uf;
    QString fusoHorario;
    QString caminhoCertificado;
    QString senhaCertificado;

    static ResourceRow fromRow(const ErpRow& row);
};

// Runs the resource query: one row per "Retorno" resource of the
// "Boleto Hibrido" integration, joined to the lowest company code of its CNPJ.
std::vector<ResourceRow> loadResources(ErpConnection& connection);

// One integration resource; nobody changes it after creation.
class TCnpj {
public:
    TCnpj(QString ACNPJ, QString AUF, QString ACodigoUF, QString ACaminhoCertificado, QString ASenhaCertificado,
          QString AUltNSU, QString ABaseDirDestinadas, QString AIdIntegracaoRecurso, QString ACodigoEmpresa,
          QString ATipoModelo, QString AFusoHorario);

    const QString& CNPJ() const { return FCNPJ; }
    const QString& UF() const { return FUF; }
    const QString& CodigoUF() const { return FCodigoUF; }
    const QString& CaminhoCertificado() const { return FCaminhoCertificado; }
    const QString& SenhaCertificado() const { return FSenhaCertificado; }
    const QString& UltNSU() const { return FUltNSU; }
    const QString& BaseDirDestinadas() const { return FBaseDirDestinadas; }
    const QString& IdIntegracaoRecurso() const { return FIdIntegracaoRecurso; }
    const QString& CodigoEmpresa() const { return FCodigoEmpresa; }
    const QString& TipoModelo() const { return FTipoModelo; }
    const QString& FusoHorario() const { return FFusoHorario; }

private:
    QString FCNPJ;
    QString FUF;
    QString FCodigoUF;
    QString FCaminhoCertificado;
    QString FSenhaCertificado;
    QString FUltNSU;
    QString FBaseDirDestinadas;
    QString FIdIntegracaoRecurso;
    QString FCodigoEmpresa;
    QString FTipoModelo;
    QString FFusoHorario;
};

// The resources in query order. Records are shared: a worker keeps its own
// record alive after the window has replaced the list.
class TCnpjs {
public:
    void AdicionarCNPJ(std::shared_ptr<const TCnpj> ACnpj) { m_items.push_back(std::move(ACnpj)); }

    const std::vector<std::shared_ptr<const TCnpj>>& items() const { return m_items; }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }

    // baseDir: the folder under which each resource gets
    // "Quintrel/<CNPJ>/"; the CNPJ keeps only its letters and digits there,
    // upper-cased.
    static TCnpjs fromRows(const std::vector<ResourceRow>& rows, const QString& baseDir);

private:
    std::vector<std::shared_ptr<const TCnpj>> m_items;
};
