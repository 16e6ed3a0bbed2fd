#pragma once

#include "boleto/TboTitulo.h"

#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The JSON document of a subcommand's input, from a file or from standard
// input ("-" or no name). Throws Error when it cannot be read or parsed.
QJsonDocument LerDocumentoEntrada(const QString& arquivo);

// Titles for a subcommand: one JSON title or an array of them, from a file or
// from standard input ("-" or no name). Throws Error naming the title and the
// property at fault.
std::vector<std::unique_ptr<TboTitulo>> LerTitulosEntrada(const QString& arquivo);

// Takes "--name value" (or "--name=value") out of the arguments; returns
// the value, or `padrao` when the option is absent.
QString TirarOpcao(QStringList& argumentos, const QString& nome, const QString& padrao = {});
// Takes a flag "--name" out of the arguments; true when it was there.
bool TirarChave(QStringList& argumentos, const QString& nome);
