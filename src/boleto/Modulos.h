#pragma once

#include "common/DayCount.h"

#include <QString>
#include <QStringView>

// Check-digit routines of the bank rules and the barcode. Every argument is a
// text of decimal digits; any other character throws ConversionError.

// Modulus 10 with weights 2, 1 from the right and the digit sum of each product.
QString Modulo10(QStringView Valor);
// Modulus 11 with weights 2..Base from the right; the remainder itself with Resto.
QString Modulo11(QStringView Valor, int Base = 9, bool Resto = false);
QString ModuloCitibank(QStringView Valor);
// As Modulo11, except that remainder 0 gives the digit 1.
QString ModuloSafra(QStringView Valor, int Base = 9, bool Resto = false);
// Fixed weights from the left, at most 21 characters; the result is sum mod 10.
QString ModuloRural(QStringView Valor);

// Due-date factor of the barcode (1000 from 22/02/2025 on), without padding.
QString CalcularFatorVencimento(TDateTime DataDesejada);

// Integer forms of the same routines for callers that compute with the digit.
int Modulo10Digito(QStringView Valor);
int Modulo11Resto(QStringView Valor, int Base = 9);
