#pragma once

#include <QStringList>
#include <cstdio>

// quintrel-boleto retorno: a return file in, the collection read as JSON out.
int runRetorno(const QStringList& arguments, std::FILE* out, std::FILE* err);
