#pragma once

#include "cli/EntradaBytes.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <string_view>
#include <vector>

class JsonInvalido;

// The titles of a JSON input, one value at a time, holding only the value
// being read: the items of a list, a single object, JSON Lines (objects one
// after another, usually one per line), or a collection {"Titulos": [...]}
// whose other properties are read first wherever they stand.
//
// Each value is only delimited here (strings, nesting); the title reader
// parses it. Invalid JSON is reported as Qt's parser reports it for the
// whole input: "JSON inválido na linha L, coluna C: <Qt's description>",
// as ErroDeEntrada.
class ElementosJson {
public:
    enum class Forma { Lista, Objeto, Linhas, Colecao };

    struct Opcoes {
        // The input is JSON Lines, whatever its first character.
        bool linhas = false;
        // An object with "Titulos" is a collection rather than a title.
        bool colecao = false;
    };

    // The text of one value, followed in memory by LeitorTituloJson::kFolga
    // readable bytes; valid until the next call to proximo or haProximo.
    struct Elemento {
        std::string_view texto;
        qint64 inicio; // offset in the input
    };

    ElementosJson(EntradaBytes& entrada, Opcoes opcoes);

    // Reads up to the first value. Throws ErroDeEntrada for invalid JSON.
    Forma forma();
    // The properties of a collection besides "Titulos".
    const QJsonObject& colecao() const { return fColecao; }
    // The next value; nothing after the last. Throws ErroDeEntrada for
    // invalid JSON.
    std::optional<Elemento> proximo();
    // Whether another value follows (read ahead, kept for proximo).
    bool haProximo();
    // The error for a value the title reader found not to be JSON.
    [[noreturn]] void invalido(const Elemento& elemento, const JsonInvalido& erro);

    // Line ends before a place of the input and UTF-16 units since the last
    // one; the place must still be held (from the last value on, or
    // retained). Counting goes on from the last place asked for.
    using Contagem = std::pair<qint64, qint64>;
    Contagem contagemEm(qint64 posicao);
    // The same count after some more bytes.
    static Contagem contagemApos(Contagem inicio, std::string_view bytes);
    // "JSON inválido na linha L, coluna C: <problema>".
    static ErroDeEntrada erroDeSintaxe(Contagem contagem, const QString& problema);
    // Keeps the input from `posicao` on in memory until soltar(), so that a
    // run of values can be copied at once.
    void reter(qint64 posicao) { fRetido = posicao; }
    void soltar() { fRetido = -1; }
    // Bytes held in memory, from `de` to `ate`.
    std::string_view bytes(qint64 de, qint64 ate) const {
        return {ponteiro(de), std::size_t(ate - de)};
    }

private:
    // What comes next in a list.
    enum class NaLista { Item, ItemOuFim, SeparadorOuFim };

    void iniciar();
    void lerObjetoInicial(qint64 inicio);
    void lerColecao(qint64 inicio, qint64 chave, qint64 valor);
    std::optional<Elemento> lerDaLista();
    std::optional<Elemento> lerDaSequencia();
    void terminarLista(qint64 fechamento);
    void exigirFimDaEntrada(qint64 depois, QByteArrayView contexto);

    // Scanning, in offsets of the input.
    bool carregar();
    bool disponivel(qint64 posicao);
    char em(qint64 posicao) const { return fDados[static_cast<std::size_t>(posicao - fBase)]; }
    const char* ponteiro(qint64 posicao) const {
        return fDados.data() + (posicao - fBase);
    }
    qint64 pularEspacos(qint64 posicao);
    // Just past the value starting at `posicao`, or -1 when the input ends
    // first. `descartar`: the bytes passed need not be kept.
    qint64 fimDoValor(qint64 posicao, bool descartar = false);
    // Just past the bracket that closes `profundidade` levels opened before
    // `posicao`, or the one at `posicao` when 0; -1 at the end of the input.
    qint64 fimDoAninhado(qint64 posicao, int profundidade = 0, bool descartar = false);
    qint64 fimDoTexto(qint64 aspas);
    Elemento elemento(qint64 inicio, qint64 fim) const;

    // Qt's report of the input from `inicio` on, seen after `contexto` (the
    // characters that stand before it in a valid input, as "[" or "[0,").
    [[noreturn]] void erroDeQt(qint64 inicio, QByteArrayView contexto);
    [[noreturn]] void erroEm(qint64 posicao, const QString& problema);

    EntradaBytes& fEntrada;
    Opcoes fOpcoes;
    std::optional<Forma> fForma;
    QJsonObject fColecao;

    // The bytes read and not yet dropped; fBase is the offset of the first.
    std::vector<char> fDados;
    qsizetype fUsados = 0;
    qint64 fBase = 0;
    bool fFimDaEntrada = false;
    // Bytes before fGuardar may be dropped when more are read.
    qint64 fGuardar = 0;
    // Line ends before fBase, and UTF-16 units since the last one.
    qint64 fLinhas = 0;
    qint64 fColuna = 0;
    // The last place counted, and its count.
    qint64 fContado = 0;
    Contagem fContagem{0, 0};
    // Bytes from here on are kept; -1 for none.
    qint64 fRetido = -1;

    // Where the items of a collection start again after its other
    // properties were read.
    struct Retomada {
        std::vector<char> bytes;
        qint64 posicao;
        std::pair<qint64, qint64> contagem;
    };
    // Something is wrong after the collection's list, said once its items
    // have been read.
    bool fAdiado = false;

    qint64 fPosicao = 0;
    qint64 fLidos = 0;
    std::optional<std::pair<qint64, qint64>> fPendente;
    // Lists: where the last "[" or "," stands, and the last item.
    NaLista fNaLista = NaLista::ItemOuFim;
    bool fListaAninhada = false;
    qint64 fSeparador = 0;
    qint64 fUltimo = 0;
    QByteArrayView fContextoUltimo;
    bool fAcabou = false;
};
