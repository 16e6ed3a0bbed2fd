#pragma once

#include "boleto/BoletoTipos.h"
#include "common/DayCount.h"
#include "common/Money.h"

#include <QString>
#include <QStringList>

class TboCobranca;
class TboTitulo;

// The titles report (TboCobranca::Relatorio) writes dates and amounts in the
// Brazilian format whatever the process locale is.

// "Tipo ocorrência" text of an occurrence.
QString TextoOcorrencia(TTipoOcorrencia ocorrencia);
// "dd/mm/yyyy"; empty for date 0.
QString DataRelatorio(TDateTime data);
// "dd/mm/yyyy hh:mm:ss", the time left out at midnight exactly; empty for 0.
QString DataHoraRelatorio(TDateTime data);
// "#,##0.00" with "." grouping and "," decimals.
QString ValorRelatorio(Money valor);

// The report in parts, for a collection read title by title: the file
// block, then one block per title appended to `linhas`.
QStringList LinhasArquivoRelatorio(const TboCobranca& cobranca);
void LinhasTituloRelatorio(QStringList& linhas, const TboTitulo& titulo);
