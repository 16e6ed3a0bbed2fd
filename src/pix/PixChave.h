#pragma once

#include <QString>

enum TPixTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

// Type of a Pix key from its trimmed text; tchNenhuma when it is of no known type.
TPixTipoChave DetectarTipoChave(const QString& chave);

bool CPFValido(const QString& digits);
bool CNPJValido(const QString& digits);
bool EmailValido(const QString& text);
