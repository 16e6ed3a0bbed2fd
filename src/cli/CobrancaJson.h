#pragma once

#include <QByteArray>
#include <QJsonObject>

class TboCobranca;

// A collection as JSON, for the file subcommands of quintrel-boleto.

// Adds the titles of a JSON text: one title, an array of titles, or an
// object {"Titulos": [...]} as `retorno` prints it, whose file fields
// (layout, movement, date, number) are taken too. Throws Error.
void LerTitulosJson(const QByteArray& texto, TboCobranca& cobranca);

// The collection and the fields a return reader fills, with the property
// names of the titles JSON.
QJsonObject CobrancaParaJson(const TboCobranca& cobranca);

// The text of a file, or of standard input for "-"; throws Error.
QByteArray LerEntrada(const QString& caminho);
