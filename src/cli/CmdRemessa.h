#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto remessa --saida ARQUIVO [...] [titulos.json | -]: the
// remittance file of titles given as JSON, written title by title as they
// are read, whole or not at all.
int runRemessa(const QStringList& arguments, std::FILE* out, std::FILE* err);
