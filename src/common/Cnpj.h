#pragma once

#include <QString>
#include <QStringView>

// The CNPJ, numeric or alphanumeric: twelve characters "0"-"9" or "A"-"Z"
// followed by two numeric check digits.
namespace Cnpj {

// The text's ASCII letters and digits, letters upper-cased; every other
// character (".", "/", "-", blanks, ...) is dropped. A text that is already
// clean comes back shared, without a copy.
QString Normalizar(const QString& texto);

// Whether the text as it stands is a CNPJ with the right check digits.
// Letters count upper-cased; punctuation makes it invalid, so callers that
// accept punctuated input normalise first.
bool Valido(QStringView texto);

// "12.ABC.345/01DE-35": the normalised text's rightmost fourteen characters
// in the CNPJ's edit mask; a shorter text is right-aligned, blanks before it.
QString Formatar(const QString& texto);

} // namespace Cnpj
