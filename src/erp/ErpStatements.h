#pragma once

#include "erp/ErpSettings.h"

#include <QString>

// The statements sent to the ERP database, by name. Each dialect keeps its
// text in sql/<dialect>/<name>.sql; the bind names are the same in all.
namespace ErpStatement {
// connection set-up and login
inline const QString SetRole = QStringLiteral("set_role");
inline const QString SetNlsParameters = QStringLiteral("set_nls_parameters");
inline const QString SetEmpresa = QStringLiteral("set_empresa");
inline const QString ConectaEmpresa = QStringLiteral("conecta_empresa");
// integration resources
inline const QString BuscaCnpj = QStringLiteral("busca_cnpj");
inline const QString BuscaCnpjRecurso = QStringLiteral("busca_cnpj_recurso");
// payment check and settlement
inline const QString BuscaTitulosPix = QStringLiteral("busca_titulos_pix");
inline const QString UpdateTxid = QStringLiteral("update_txid");
inline const QString RegistraErro = QStringLiteral("registra_erro");
inline const QString ValorAberto = QStringLiteral("valor_aberto");
inline const QString SequenciaHistorico = QStringLiteral("sq_titulo_receberhist_bolecode");
inline const QString InsereHistorico = QStringLiteral("insere_historico");
inline const QString ProcessarLiquidacao = QStringLiteral("processar_liquidacao");

// The text of a statement in a dialect; throws ErpError for a name the
// dialect does not have.
QString text(ErpDialect dialect, const QString& name);
bool exists(ErpDialect dialect, const QString& name);

// Whether running the statement a second time, after the connection was
// lost while it ran, can do no harm. Unknown names are not.
bool isRepeatable(const QString& name);

QString dialectFolder(ErpDialect dialect);
} // namespace ErpStatement
