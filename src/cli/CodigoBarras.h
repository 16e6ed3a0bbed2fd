#pragma once

#include <QStringList>
#include <cstdio>

// quintrel-boleto codigo-barras [arquivo]: title(s) as JSON in, for each the
// nosso número digit, free field, barcode, digitable line, bank name and
// digit and the five display fields out, or {"erro": message}, in the
// order of the input.
int runCodigoBarras(const QStringList& arguments, std::FILE* out, std::FILE* err);
