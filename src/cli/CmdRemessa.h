#pragma once

#include <QStringList>
#include <cstdio>

// quintrel-boleto remessa: titles JSON in, the bank's remittance file out.
int runRemessa(const QStringList& arguments, std::FILE* out, std::FILE* err);
