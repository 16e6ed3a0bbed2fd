/*
 * Turns the values that ElementosJson delimits into titles, either one at a time or as runs copied
 * out for other threads. proximo parses each value at once with the shared reader. proximoLote
 * only copies bytes, so parsing and errors come later in LoteDeTitulos::ler. recomecar goes back
 * to the mark with a fresh ElementosJson and count.
 */
#include "cli/EntradaTitulos.h"

EntradaTitulos::EntradaTitulos(const QString& arquivo, ElementosJson::Opcoes opcoes)
    : fOpcoes(opcoes), fBytes(arquivo) {
    fElementos.emplace(fBytes, opcoes);
}

void EntradaTitulos::recomecar() {
    fBytes.voltarAMarca();
    fElementos.emplace(fBytes, fOpcoes);
    fNumero = 0;
    fFalha = nullptr;
}

bool EntradaTitulos::proximo(TboTitulo& titulo) {
    const auto elemento = fElementos->proximo();
    if (!elemento)
        return false;
    ++fNumero;
    try {
        fLeitor.ler(elemento->texto, titulo);
    } catch (const JsonInvalido& e) {
        // invalido reports the fault by line and column of the whole input, and it never returns.
        fElementos->invalido(*elemento, e);
    } catch (const Error& e) {
        throw ErroNoTitulo(fNumero, e.message());
    }
    return true;
}

std::optional<LoteDeTitulos> EntradaTitulos::proximoLote(std::size_t bytes, std::size_t maximo) {
    if (fFalha)
        std::rethrow_exception(std::exchange(fFalha, nullptr));
    auto elemento = fElementos->proximo();
    if (!elemento)
        return std::nullopt;
    LoteDeTitulos lote;
    lote.primeiro = fNumero + 1;
    // The run's start is counted and retained before reading on, so that bytes(inicio, fim) still
    // holds every title of the run.
    const qint64 inicio = elemento->inicio;
    lote.contagem = fElementos->contagemEm(inicio);
    fElementos->reter(inicio);
    qint64 fim = inicio;
    for (;;) {
        ++fNumero;
        fim = elemento->inicio + qint64(elemento->texto.size());
        lote.titulos.emplace_back(std::size_t(elemento->inicio - inicio), elemento->texto.size());
        // Each run holds at least one title, even when that title alone exceeds `bytes`.
        if (lote.titulos.size() >= maximo || std::size_t(fim - inicio) >= bytes)
            break;
        try {
            elemento = fElementos->proximo();
        } catch (const ErroDeEntrada&) {
            // The titles before the fault are read first, as one by one.
            fFalha = std::current_exception();
            break;
        }
        if (!elemento)
            break;
    }
    const std::string_view texto = fElementos->bytes(inicio, fim);
    lote.bytes.reserve(texto.size() + LeitorTituloJson::kFolga);
    lote.bytes.assign(texto);
    lote.bytes.append(LeitorTituloJson::kFolga, ' ');
    fElementos->soltar();
    return lote;
}

void LoteDeTitulos::ler(std::size_t i, TboTitulo& titulo) const {
    // One reader per thread: the reader keeps its parser's memory.
    thread_local LeitorTituloJson leitor;
    const auto [inicio, tamanho] = titulos[i];
    try {
        leitor.ler(std::string_view(bytes.data() + inicio, tamanho), titulo);
    } catch (const JsonInvalido& e) {
        // The fault's offset within the title is added to the title's place in the copy, so
        // contagemApos counts on from bytes[0]'s line and column up to the fault.
        const std::string_view antes(bytes.data(), inicio + std::size_t(e.deslocamento()));
        throw ElementosJson::erroDeSintaxe(ElementosJson::contagemApos(contagem, antes), e.problema());
    } catch (const Error& e) {
        throw ErroNoTitulo(primeiro + int(i), e.message());
    }
}
