#include "cli/ElementosJson.h"

#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <tuple>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kBloco = 1 << 20;
// A value that large is no title; without a limit an unclosed bracket
// would make the whole input one value.
constexpr qsizetype kMaiorValor = qsizetype{64} << 20;

bool espaco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first byte of [p, fim) that matters for where a value ends (a quote
// or a bracket), or for where a text ends (a quote or a backslash); fim
// when none does. Sixteen bytes at a time: most of a title is text between
// such bytes.
template <bool kNoTexto> const char* procurar(const char* p, const char* const fim) {
#ifdef __SSE2__
    const __m128i aspas = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    // '[' and ']' with the 0x20 bit set are '{' and '}'; no other byte is.
    const __m128i bit = _mm_set1_epi8(0x20);
    const __m128i abre = _mm_set1_epi8('{');
    const __m128i fecha = _mm_set1_epi8('}');
    for (; fim - p >= 16; p += 16) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i achados = _mm_cmpeq_epi8(bloco, aspas);
        if constexpr (kNoTexto) {
            achados = _mm_or_si128(achados, _mm_cmpeq_epi8(bloco, barra));
        } else {
            const __m128i minusculo = _mm_or_si128(bloco, bit);
            achados = _mm_or_si128(achados, _mm_or_si128(_mm_cmpeq_epi8(minusculo, abre),
                                                         _mm_cmpeq_epi8(minusculo, fecha)));
        }
        if (const int mascara = _mm_movemask_epi8(achados))
            return p + __builtin_ctz(static_cast<unsigned>(mascara));
    }
#endif
    for (; p < fim; ++p) {
        const char c = *p;
        if (c == '"' || (kNoTexto ? c == '\\' : (c == '{' || c == '}' || c == '[' || c == ']')))
            return p;
    }
    return fim;
}

// Line ends in the bytes, found with memchr: far faster than a look at
// each byte when lines are hundreds of bytes long.
qint64 quebrasDeLinha(const char* inicio, const char* fim) {
    qint64 quebras = 0;
    while (const auto* achada = static_cast<const char*>(
               std::memchr(inicio, '\n', std::size_t(fim - inicio)))) {
        ++quebras;
        inicio = achada + 1;
    }
    return quebras;
}

// UTF-16 units of UTF-8 bytes: one per character, two above U+FFFF.
qint64 unidadesUtf16(const char* inicio, const char* fim) {
    qint64 unidades = 0;
    for (const char* p = inicio; p < fim; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        unidades += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    }
    return unidades;
}

} // namespace

ElementosJson::ElementosJson(EntradaBytes& entrada, Opcoes opcoes)
    : fEntrada(entrada), fOpcoes(opcoes) {}

ElementosJson::Forma ElementosJson::forma() {
    if (!fForma)
        iniciar();
    return *fForma;
}

std::optional<ElementosJson::Elemento> ElementosJson::proximo() {
    if (!haProximo())
        return std::nullopt;
    const auto [inicio, fim] = *fPendente;
    fPendente.reset();
    return elemento(inicio, fim);
}

bool ElementosJson::haProximo() {
    forma();
    if (fPendente || fAcabou)
        return fPendente.has_value();
    const std::optional<Elemento> seguinte =
        fForma == Forma::Lista || fForma == Forma::Colecao ? lerDaLista() : lerDaSequencia();
    if (seguinte)
        fPendente = std::pair{seguinte->inicio, seguinte->inicio + qint64(seguinte->texto.size())};
    return fPendente.has_value();
}

void ElementosJson::iniciar() {
    const qint64 p = pularEspacos(0);
    if (fOpcoes.linhas) {
        fForma = Forma::Linhas;
        fPosicao = p;
        return;
    }
    if (!disponivel(p))
        erroDeQt(0, {});
    if (em(p) == '[') {
        fForma = Forma::Lista;
        fSeparador = p;
        fGuardar = p;
        fPosicao = p + 1;
        return;
    }
    if (em(p) != '{')
        erroDeQt(p, {});
    if (fOpcoes.colecao) {
        lerObjetoInicial(p);
        return;
    }
    fForma = Forma::Objeto;
    fPosicao = p;
}

// A first object that may be a collection: its properties are walked until
// "Titulos" shows it is one, or until it ends as a title.
void ElementosJson::lerObjetoInicial(qint64 inicio) {
    fGuardar = inicio;
    qint64 p = pularEspacos(inicio + 1);
    for (bool primeira = true;; primeira = false) {
        if (!disponivel(p))
            erroDeQt(inicio, {});
        if (primeira && em(p) == '}')
            break;
        if (em(p) != '"')
            erroDeQt(inicio, {});
        const qint64 fimChave = fimDoTexto(p);
        const qint64 doisPontos = fimChave < 0 ? fimChave : pularEspacos(fimChave);
        if (doisPontos < 0 || !disponivel(doisPontos) || em(doisPontos) != ':')
            erroDeQt(inicio, {});
        const qint64 valor = pularEspacos(doisPontos + 1);
        constexpr std::string_view kTitulos = "\"Titulos\"";
        if (fimChave - p == qint64(kTitulos.size()) &&
            std::memcmp(ponteiro(p), kTitulos.data(), kTitulos.size()) == 0 && disponivel(valor)) {
            lerColecao(inicio, p, valor);
            return;
        }
        const qint64 fimValor = fimDoValor(valor);
        p = fimValor < 0 ? fimValor : pularEspacos(fimValor);
        if (p < 0 || !disponivel(p))
            erroDeQt(inicio, {});
        if (em(p) == '}')
            break;
        if (em(p) != ',')
            erroDeQt(inicio, {});
        p = pularEspacos(p + 1);
    }
    // A title after all.
    fForma = Forma::Objeto;
    fPendente = std::pair{inicio, p + 1};
    fLidos = 1;
    fUltimo = inicio;
    fPosicao = p + 1;
}

// A collection: the value of "Titulos" is skipped to read the properties
// after it, then the input goes back there for its items.
void ElementosJson::lerColecao(qint64 inicio, qint64 chave, qint64 valor) {
    const QByteArray antes(ponteiro(inicio), chave - inicio);
    // A fault before "Titulos" is the first Qt meets: said now, from the
    // object's start.
    QJsonParseError erro{};
    QJsonDocument::fromJson(antes + "\"Titulos\":0}", &erro);
    if (erro.error != QJsonParseError::NoError)
        erroDeQt(inicio, {});
    const bool lista = em(valor) == '[';
    const Retomada retomada{std::vector<char>(ponteiro(valor), ponteiro(fBase + fUsados)), valor,
                            contagemEm(valor)};
    fEntrada.marcar();

    // Whatever is wrong past the list is reported once its items are read,
    // as Qt, reading in order, would meet those first.
    const qint64 fimTitulos = fimDoValor(valor, true);
    qint64 fimObjeto = -1;
    if (fimTitulos >= 0) {
        fGuardar = fimTitulos;
        fimObjeto = fimDoAninhado(fimTitulos, 1);
    }
    fAdiado = true;
    if (fimObjeto >= 0 && !disponivel(pularEspacos(fimObjeto))) {
        const QByteArray resto(ponteiro(fimTitulos), fimObjeto - fimTitulos);
        const QJsonDocument sem =
            QJsonDocument::fromJson(antes + "\"Titulos\":0" + resto, &erro);
        if (erro.error == QJsonParseError::NoError) {
            fColecao = sem.object();
            fColecao.remove(QStringLiteral("Titulos"));
            fAdiado = false;
        }
    }

    fEntrada.voltarAMarca();
    fDados = retomada.bytes;
    fDados.resize(fDados.size() + kBloco + LeitorTituloJson::kFolga);
    fUsados = qsizetype(retomada.bytes.size());
    fBase = retomada.posicao;
    std::tie(fLinhas, fColuna) = retomada.contagem;
    fContado = fBase;
    fContagem = retomada.contagem;
    fFimDaEntrada = false;
    fGuardar = valor;

    fForma = Forma::Colecao;
    if (!lista) {
        if (fAdiado)
            erroDeQt(valor, "{\"a\":");
        fAcabou = true;
        return;
    }
    fListaAninhada = true;
    fSeparador = valor;
    fPosicao = valor + 1;
}

std::optional<ElementosJson::Elemento> ElementosJson::lerDaLista() {
    for (;;) {
        const qint64 p = pularEspacos(fPosicao);
        const bool aposVirgula = fNaLista == NaLista::Item;
        const QByteArrayView contextoSeparador = em(fSeparador) == ',' ? "[0" : "";
        if (!disponivel(p))
            erroDeQt(fSeparador, contextoSeparador);
        const char c = em(p);
        if (fNaLista == NaLista::SeparadorOuFim) {
            if (c == ',') {
                fSeparador = p;
                fNaLista = NaLista::Item;
                fPosicao = p + 1;
                continue;
            }
            if (c != ']')
                erroDeQt(fUltimo, fContextoUltimo);
            terminarLista(p);
            return std::nullopt;
        }
        if (c == ']' && !aposVirgula) {
            terminarLista(p);
            return std::nullopt;
        }
        if (c == ',' || c == ']')
            erroDeQt(fSeparador, contextoSeparador);
        const qint64 fim = fimDoValor(p);
        if (fim < 0)
            erroDeQt(fSeparador, contextoSeparador);
        fContextoUltimo = aposVirgula ? "[0," : "[";
        fNaLista = NaLista::SeparadorOuFim;
        fUltimo = p;
        // The separator before the item is kept too: a fault past the item
        // is shown to Qt from there.
        fGuardar = fSeparador;
        fPosicao = fim;
        return elemento(p, fim);
    }
}

void ElementosJson::terminarLista(qint64 fechamento) {
    fAcabou = true;
    if (!fListaAninhada)
        exigirFimDaEntrada(fechamento + 1, "[]");
    else if (fAdiado)
        erroDeQt(fechamento + 1, "{\"a\":0");
}

std::optional<ElementosJson::Elemento> ElementosJson::lerDaSequencia() {
    const qint64 p = pularEspacos(fPosicao);
    if (!disponivel(p)) {
        fAcabou = true;
        return std::nullopt;
    }
    // A second value after a single object makes JSON Lines of objects.
    if (fForma == Forma::Objeto && fLidos > 0) {
        if (em(p) != '{')
            erroDeQt(fUltimo, {});
        fForma = Forma::Linhas;
    }
    fGuardar = p;
    const qint64 fim = fimDoValor(p);
    if (fim < 0)
        erroDeQt(p, {});
    ++fLidos;
    fUltimo = p;
    fPosicao = fim;
    return elemento(p, fim);
}

void ElementosJson::exigirFimDaEntrada(qint64 depois, QByteArrayView contexto) {
    fGuardar = depois;
    const qint64 p = pularEspacos(depois);
    if (disponivel(p))
        erroDeQt(p, contexto);
}

bool ElementosJson::carregar() {
    if (fFimDaEntrada)
        return false;
    // What is no longer needed goes, its line ends counted first.
    const qint64 guardar = fRetido >= 0 ? std::min(fGuardar, fRetido) : fGuardar;
    const qsizetype descartar = qsizetype(std::clamp<qint64>(guardar - fBase, 0, fUsados));
    if (descartar > 0) {
        std::tie(fLinhas, fColuna) = contagemEm(fBase + descartar);
        std::memmove(fDados.data(), fDados.data() + descartar, std::size_t(fUsados - descartar));
        fUsados -= descartar;
        fBase += descartar;
    }
    if (fUsados > kMaiorValor)
        throw ErroDeEntrada(QStringLiteral("valor JSON maior que 64 MB a partir da linha %1, coluna %2")
                        .arg(fLinhas + 1)
                        .arg(fColuna + 1));
    const std::size_t necessario = std::size_t(fUsados + kBloco) + LeitorTituloJson::kFolga;
    if (fDados.size() < necessario)
        fDados.resize(necessario);
    const qsizetype lidos = fEntrada.ler(fDados.data() + fUsados, kBloco);
    if (lidos == 0) {
        fFimDaEntrada = true;
        return false;
    }
    fUsados += lidos;
    return true;
}

bool ElementosJson::disponivel(qint64 posicao) {
    while (posicao >= fBase + fUsados) {
        if (!carregar())
            return false;
    }
    return true;
}

qint64 ElementosJson::pularEspacos(qint64 posicao) {
    while (disponivel(posicao) && espaco(em(posicao)))
        ++posicao;
    return posicao;
}

qint64 ElementosJson::fimDoTexto(qint64 aspas) {
    qint64 p = aspas + 1;
    while (disponivel(p)) {
        const char* const inicio = ponteiro(p);
        const char* const achado = procurar<true>(inicio, ponteiro(fBase + fUsados));
        p += achado - inicio;
        if (p == fBase + fUsados)
            continue;
        if (*achado == '"')
            return p + 1;
        // A backslash: the character after it is part of the text.
        p += 2;
    }
    return -1;
}

qint64 ElementosJson::fimDoValor(qint64 posicao, bool descartar) {
    if (!disponivel(posicao))
        return -1;
    const char c = em(posicao);
    if (c == '"')
        return fimDoTexto(posicao);
    if (c != '{' && c != '[') {
        qint64 p = posicao;
        while (disponivel(p)) {
            const char d = em(p);
            if (d == ',' || d == ']' || d == '}' || espaco(d))
                break;
            ++p;
        }
        return p;
    }
    return fimDoAninhado(posicao, 0, descartar);
}

qint64 ElementosJson::fimDoAninhado(qint64 posicao, int profundidade, bool descartar) {
    // One pass over the bytes loaded, texts included, between two loads.
    qint64 p = posicao;
    bool noTexto = false;
    while (disponivel(p)) {
        if (descartar)
            fGuardar = p;
        const char* atual = ponteiro(p);
        const char* const fim = ponteiro(fBase + fUsados);
        for (;;) {
            atual = noTexto ? procurar<true>(atual, fim) : procurar<false>(atual, fim);
            if (atual == fim)
                break;
            const char c = *atual++;
            if (c == '"') {
                noTexto = !noTexto;
            } else if (noTexto) {
                // A backslash: the character after it is part of the text.
                if (++atual > fim)
                    break;
            } else if (c == '{' || c == '[') {
                ++profundidade;
            } else if (--profundidade == 0) {
                return fBase + (atual - fDados.data());
            }
        }
        p = fBase + (atual - fDados.data());
    }
    return -1;
}

ElementosJson::Elemento ElementosJson::elemento(qint64 inicio, qint64 fim) const {
    return {std::string_view(ponteiro(inicio), std::size_t(fim - inicio)), inicio};
}

ElementosJson::Contagem ElementosJson::contagemApos(Contagem inicio, std::string_view bytes) {
    const char* comeco = bytes.data();
    const char* fim = comeco + bytes.size();
    const auto ultima = std::find(std::make_reverse_iterator(fim), std::make_reverse_iterator(comeco), '\n');
    if (ultima.base() == comeco)
        return {inicio.first, inicio.second + unidadesUtf16(comeco, fim)};
    const char* depois = ultima.base();
    return {inicio.first + quebrasDeLinha(comeco, depois), unidadesUtf16(depois, fim)};
}

ElementosJson::Contagem ElementosJson::contagemEm(qint64 posicao) {
    if (fContado < fBase || fContado > posicao) {
        fContado = fBase;
        fContagem = {fLinhas, fColuna};
    }
    fContagem = contagemApos(fContagem, bytes(fContado, posicao));
    fContado = posicao;
    return fContagem;
}

void ElementosJson::invalido(const Elemento& elemento, const JsonInvalido& erro) {
    erroEm(elemento.inicio + erro.deslocamento(), erro.problema());
}

void ElementosJson::erroDeQt(qint64 inicio, QByteArrayView contexto) {
    // A little more of the input, so that Qt sees the whole faulty token.
    fGuardar = inicio;
    carregar();
    const QByteArray fragmento =
        contexto.toByteArray() + QByteArray(ponteiro(inicio), fBase + fUsados - inicio);
    QJsonParseError erro{};
    QJsonDocument::fromJson(fragmento, &erro);
    if (erro.error == QJsonParseError::NoError)
        erroEm(inicio, QStringLiteral("illegal value"));
    erroEm(inicio + std::max<qint64>(erro.offset - contexto.size(), 0), erro.errorString());
}

ErroDeEntrada ElementosJson::erroDeSintaxe(Contagem contagem, const QString& problema) {
    return ErroDeEntrada(QStringLiteral("JSON inválido na linha %1, coluna %2: %3")
                             .arg(contagem.first + 1)
                             .arg(contagem.second + 1)
                             .arg(problema));
}

void ElementosJson::erroEm(qint64 posicao, const QString& problema) {
    throw erroDeSintaxe(contagemEm(posicao), problema);
}
