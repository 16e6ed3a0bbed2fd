#pragma once

#include <QString>
#include <QStringView>

enum TPixTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Type of a Pix key from its trimmed text; tchNenhuma when it is of no known type.
// A CNPJ key may be alphanumeric, its letters in either case.
TPixTipoChave DetectarTipoChave(const QString& chave);

bool CPFValido(QStringView digits);
bool EmailValido(const QString& text);
