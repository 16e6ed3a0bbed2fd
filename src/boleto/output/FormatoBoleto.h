#pragma once

#include "common/DayCount.h"
#include "common/Money.h"

#include <QDateTime>
#include <QString>

// Texts of the printed boleto in the Brazilian format, whatever the
// machine's locale: amounts as "#,##0.00" ("1.234,56"), dates as
// "dd/mm/yyyy". Date 0 is "no date" and prints as an empty text, never as
// the day count's origin 30/12/1899.
QString FormatarValor(Money valor);
QString FormatarValorReais(Money valor); // "R$ 1.234,56"
QString FormatarData(TDateTime data);

// The digits of a moment for file names: ddMMyyyyHHmmss.
QString DigitosDataHora(const QDateTime& momento);
