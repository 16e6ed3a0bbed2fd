#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto pdf [--saida arquivo.pdf | --um-por-titulo [--pasta dir]]
// [arquivo.json | -]: the printed boleto of each title, all in one PDF (one
// title after another) or one PDF per title named as the title's own PDF,
// made on every core. Prints the paths written.
int runPdf(const QStringList& arguments, std::FILE* out, std::FILE* err);
