#pragma once

#include "boleto/TituloJson.h"
#include "cli/ElementosJson.h"
#include "cli/EntradaBytes.h"

#include <optional>

class TboTitulo;

// A title whose properties are wrong: the message as LerTituloJson gives
// it, and the title's place in the input.
class ErroNoTitulo : public Error {
public:
    ErroNoTitulo(int numero, const QString& mensagem) : Error(mensagem), fNumero(numero) {}
    int numero() const { return fNumero; }

private:
    int fNumero;
};

// The titles of a command's JSON input, one at a time: a list, one object,
// JSON Lines, or a collection (see ElementosJson).
class EntradaTitulos {
public:
    // Throws ErroDeEntrada when the input cannot be opened.
    EntradaTitulos(const QString& arquivo, ElementosJson::Opcoes opcoes);

    ElementosJson::Forma forma() { return fElementos->forma(); }
    const QJsonObject& colecao() const { return fElementos->colecao(); }

    // Reads the next title into `titulo`, which should be a new title;
    // false after the last. Invalid JSON throws ErroDeEntrada naming line
    // and column; wrong properties throw ErroNoTitulo.
    bool proximo(TboTitulo& titulo);
    bool haProximo() { return fElementos->haProximo(); }
    // The number of the last title read, from 1.
    int numero() const { return fNumero; }

    // For a second reading: what is read from now on can be read again
    // (from a pipe too, through a temporary copy) after recomecar().
    void guardarParaReler() { fBytes.marcar(); }
    void recomecar();

private:
    ElementosJson::Opcoes fOpcoes;
    EntradaBytes fBytes;
    std::optional<ElementosJson> fElementos;
    LeitorTituloJson fLeitor;
    int fNumero = 0;
};
