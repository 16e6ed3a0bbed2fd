#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto relatorio (--retorno ARQUIVO | titulos.json | -): the
// titles report of a return file or of titles as JSON, written title by
// title as they are read.
int runRelatorio(const QStringList& arguments, std::FILE* out, std::FILE* err);
