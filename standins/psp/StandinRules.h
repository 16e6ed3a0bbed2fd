#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// What the Pix API requires of the requests the stand-in serves, and the
// problem answer with which it refuses one.

// One broken rule, as listed in a problem answer's `violacoes`.
struct StandinViolation {
    QString razao;
    QString propriedade; // e.g. "cobv.valor.multa.valorPerc"
};

// A txid a charge can be created or looked up under: 26 to 35 letters or digits.
bool validTxid(const QString& txid);

// The body of POST /loc.
QList<StandinViolation> locViolations(const QJsonObject& body);
// The body of PUT /cob/{txid}: calendario, valor.original and chave required;
// a devedor, when given, with nome and either cpf or cnpj.
QList<StandinViolation> cobViolations(const QJsonObject& body);
// The body of PUT /cobv/{txid}: also the due date and the devedor; a fine,
// interest, rebate or discount with its modality and value.
QList<StandinViolation> cobvViolations(const QJsonObject& body);
// The body of PATCH /cobv/{txid}: every field optional, each of its form; a
// status only to remove the charge.
QList<StandinViolation> cobvRevisionViolations(const QJsonObject& body);

// A problem answer: `type` https://pix.bcb.gov.br/api/v2/error/<errorType>,
// `title`, `status`, `detail` and, when there are any, `violacoes`.
QJsonObject problemJson(const QString& errorType, int status, const QString& title, const QString& detail,
                        const QList<StandinViolation>& violations = {});
