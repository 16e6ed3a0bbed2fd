#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto retorno ARQUIVO: the return file read title by title and
// written as JSON as it is read: the collection with its titles, or the
// titles alone in JSON Lines.
int runRetorno(const QStringList& arguments, std::FILE* out, std::FILE* err);
