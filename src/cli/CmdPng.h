#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto png [--ficha] [--saida arquivo.png] [arquivo.json | -]:
// the first page of each title's boleto (or its Ficha de Compensação) as a
// monochrome PNG, made on every core; several titles get "-1", "-2", ... in
// the name. Prints the paths written.
int runPng(const QStringList& arguments, std::FILE* out, std::FILE* err);
