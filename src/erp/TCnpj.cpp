/*
 * Turns the rows of the resource query into the immutable TCnpj records the monitor works on.
 * loadResources runs the query and copies each row's columns into a ResourceRow as text.
 * TCnpjs::fromRows then builds one shared TCnpj per row, in query order, and gives each one its
 * own output folder under the base directory.
 */
#include "erp/TCnpj.h"

#include "common/Cnpj.h"
#include "erp/ErpConnection.h"
#include "erp/ErpStatements.h"

#include <QDir>

ResourceRow ResourceRow::fromRow(const ErpRow& row)
{
    ResourceRow r;
    // The id and the company code are read through integralText; the remaining columns are read as
    // plain text.
    r.idIntegracaoRecurso = row.integralText(QStringLiteral("id_integracao_recurso"));
    r.storedProcedure = row.text(QStringLiteral("stored_procedure"));
    r.nomeRecurso = row.text(QStringLiteral("nome_recurso"));
    r.ponteiroIntegracao = row.text(QStringLiteral("ponteiro_integracao"));
    r.frequencia = row.text(QStringLiteral("frequencia"));
    r.ultimaMensagem = row.text(QStringLiteral("ultima_mensagem"));
    r.proximaConsulta = row.text(QStringLiteral("proxima_consulta"));
    r.fatorConsumo = row.text(QStringLiteral("fator_consumo"));
    r.codigoEmpresa = row.integralText(QStringLiteral("codigo_empresa"));
    r.uf = row.text(QStringLiteral("uf"));
    r.fusoHorario = row.text(QStringLiteral("fuso_horario"));
    r.caminhoCertificado = row.text(QStringLiteral("caminho_certificado"));
    r.senhaCertificado = row.text(QStringLiteral("senha_certificado"));
    return r;
}

std::vector<ResourceRow> loadResources(ErpConnection& connection)
{
    std::vector<ResourceRow> resources;
    // Query order is kept, and an empty result gives an empty list.
    for (const ErpRow& row : connection.query(ErpStatement::BuscaCnpj))
        resources.push_back(ResourceRow::fromRow(row));
    return resources;
}

TCnpj::TCnpj(QString ACNPJ, QString AUF, QString ACodigoUF, QString ACaminhoCertificado, QString ASenhaCertificado,
             QString AUltNSU, QString ABaseDirDestinadas, QString AIdIntegracaoRecurso, QString ACodigoEmpresa,
             QString ATipoModelo, QString AFusoHorario)
    : FCNPJ(std::move(ACNPJ)), FUF(std::move(AUF)), FCodigoUF(std::move(ACodigoUF)),
      FCaminhoCertificado(std::move(ACaminhoCertificado)), FSenhaCertificado(std::move(ASenhaCertificado)),
      FUltNSU(std::move(AUltNSU)), FBaseDirDestinadas(std::move(ABaseDirDestinadas)),
      FIdIntegracaoRecurso(std::move(AIdIntegracaoRecurso)), FCodigoEmpresa(std::move(ACodigoEmpresa)),
      FTipoModelo(std::move(ATipoModelo)), FFusoHorario(std::move(AFusoHorario))
{
}

namespace {

// Only the CNPJ's letters and digits, so that punctuation or a separator in
// the ERP's text can never nest or escape the folder.
QString folderName(const QString& cnpj)
{
    const QString name = Cnpj::Normalizar(cnpj);
    // An empty name becomes "_", so the resource still gets a folder of its own instead of writing
    // into Quintrel itself.
    return name.isEmpty() ? QStringLiteral("_") : name;
}

} // namespace

TCnpjs TCnpjs::fromRows(const std::vector<ResourceRow>& rows, const QString& baseDir)
{
    TCnpjs list;
    for (const ResourceRow& row : rows) {
        // For a stored_procedure of "12.345-6" the folder is <baseDir>/Quintrel/123456 plus a
        // trailing separator, and the whole path is turned into native separators below.
        const QString folder = QDir(baseDir).filePath(QStringLiteral("Quintrel/%1").arg(folderName(row.storedProcedure)))
            + QDir::separator();
        // The stored_procedure column supplies the CNPJ and nome_recurso supplies the model type;
        // the UF code and the last NSU start empty.
        list.AdicionarCNPJ(std::make_shared<const TCnpj>(row.storedProcedure, row.uf, QString(),
                                                         row.caminhoCertificado, row.senhaCertificado, QString(),
                                                         QDir::toNativeSeparators(folder), row.idIntegracaoRecurso,
                                                         row.codigoEmpresa, row.nomeRecurso, row.fusoHorario));
    }
    return list;
}
