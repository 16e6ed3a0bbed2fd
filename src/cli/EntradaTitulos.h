#pragma once

#include "boleto/TituloJson.h"
#include "cli/ElementosJson.h"
#include "cli/EntradaBytes.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Titles go to the threads in runs of about this size: large enough that
// handing a run over costs little, small enough to keep memory flat.
inline constexpr std::size_t kBytesDoLote = 1 << 16;
inline constexpr std::size_t kTitulosDoLote = 512;

// A run of titles of the input, as text, to be read on another thread: a
// copy of the input's bytes from the first title's start to the last one's
// end (with the reader's margin after them) and where each title stands.
struct LoteDeTitulos {
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> titulos; // start and size in bytes
    int primeiro = 0;                                          // number of the first title, from 1
    ElementosJson::Contagem contagem;                          // line and column of bytes[0]

    // Reads title `i` (from 0) into `titulo`, a new title. Invalid JSON
    // throws ErroDeEntrada naming line and column; wrong properties throw
    // ErroNoTitulo.
    void ler(std::size_t i, TboTitulo& titulo) const;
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
    // The next titles, up to about `bytes` of them or `maximo`; nothing
    // after the last. A fault of the input after some titles of a run is
    // thrown by the next call.
    std::optional<LoteDeTitulos> proximoLote(std::size_t bytes, std::size_t maximo);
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
    // A fault met while a run was being made, for the next call.
    std::exception_ptr fFalha;
};
