#pragma once

#include "boleto/TboTitulo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

// Titles as JSON, the command-line tools' input: the title model's property
// names and nesting ("Cedente" -> "ContaBancaria" -> "Banco" -> "Codigo"), dates as
// "yyyy-mm-dd", money as a JSON number or a decimal string, enumerations by
// enumerator name. Properties left out keep the title's value; an unknown
// property or a value of the wrong kind is an error that names its path.

// Parses the text; invalid JSON throws Error naming line and column.
QJsonDocument LerDocumentoJson(const QByteArray& texto);

// Fills ATitulo from a JSON object; throws Error naming the property.
void LerTituloJson(const QJsonValue& AValor, TboTitulo& ATitulo);
