#pragma once

#include <QStringList>
#include <cstdio>

// quintrel-boleto relatorio: the titles report of a return file or of titles JSON.
int runRelatorio(const QStringList& arguments, std::FILE* out, std::FILE* err);
