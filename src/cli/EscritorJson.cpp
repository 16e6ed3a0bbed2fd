#include "cli/EscritorJson.h"

#include <algorithm>
#include <charconv>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Copies the run of characters that go as they are (printable ASCII other
// than a quote or a backslash) eight at a time; stops before the first
// eight that hold any other.
void copiarSimples(char*& p, const char16_t*& c, const char16_t* fim) {
#ifdef __SSE2__
    const __m128i abaixo = _mm_set1_epi16(0x1F);
    const __m128i acima = _mm_set1_epi16(0x80);
    const __m128i aspas = _mm_set1_epi16(u'"');
    const __m128i barra = _mm_set1_epi16(u'\\');
    while (fim - c >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        // Signed: a unit from 0x8000 on is negative, below 0x20.
        const __m128i ascii = _mm_and_si128(_mm_cmpgt_epi16(v, abaixo), _mm_cmplt_epi16(v, acima));
        const __m128i especial = _mm_or_si128(_mm_cmpeq_epi16(v, aspas), _mm_cmpeq_epi16(v, barra));
        if (_mm_movemask_epi8(_mm_andnot_si128(especial, ascii)) != 0xFFFF)
            return;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
        p += 8;
        c += 8;
    }
#else
    (void)p;
    (void)c;
    (void)fim;
#endif
}

constexpr char kHex[] = "0123456789abcdef";

char* escapeUnicode(char* saida, char16_t c) {
    *saida++ = '\\';
    *saida++ = 'u';
    for (int deslocamento = 12; deslocamento >= 0; deslocamento -= 4)
        *saida++ = kHex[(c >> deslocamento) & 0xF];
    return saida;
}

// The escape of a character below 0x80, or 0 when it goes as it is.
char escapeCurto(char16_t c) {
    switch (c) {
    case u'"': return '"';
    case u'\\': return '\\';
    case u'\b': return 'b';
    case u'\f': return 'f';
    case u'\n': return 'n';
    case u'\r': return 'r';
    case u'\t': return 't';
    default: return 0;
    }
}

// The escapes Qt's writer uses: the short ones where JSON has them, \u00XX
// for other control characters, \uXXXX for a lone surrogate; everything
// else as UTF-8. Written through a pointer into room made for the worst
// case, six bytes a unit.
char* escrever(char* p, QStringView texto) {
    const char16_t* c = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* const fim = c + texto.size();
    while (c < fim) {
        copiarSimples(p, c, fim);
        if (c == fim)
            break;
        const char16_t u = *c++;
        if (u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\') {
            *p++ = char(u);
        } else if (u < 0x80) {
            if (const char curto = escapeCurto(u)) {
                *p++ = '\\';
                *p++ = curto;
            } else {
                p = escapeUnicode(p, u);
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u < 0xDC00 && c < fim && *c >= 0xDC00 && *c < 0xE000) {
            const char32_t ponto = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(*c++) - 0xDC00);
            *p++ = char(0xF0 | (ponto >> 18));
            *p++ = char(0x80 | ((ponto >> 12) & 0x3F));
            *p++ = char(0x80 | ((ponto >> 6) & 0x3F));
            *p++ = char(0x80 | (ponto & 0x3F));
        } else if (u >= 0xD800 && u < 0xE000) {
            p = escapeUnicode(p, u);
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    return p;
}

} // namespace

void EscritorJson::crescer(std::size_t n) {
    const std::size_t capacidade = std::max(2 * fCapacidade, fTamanho + n + 4096);
    auto dados = std::make_unique_for_overwrite<char[]>(capacidade);
    std::copy_n(fDados.get(), fTamanho, dados.get());
    fDados = std::move(dados);
    fCapacidade = capacidade;
}

void EscritorJson::acrescentar(std::string_view texto) {
    usar(std::copy(texto.begin(), texto.end(), reservar(texto.size())));
}

void EscritorJson::quebrar(int nivel) {
    char* p = reservar(1 + 4 * std::size_t(nivel));
    *p++ = '\n';
    usar(std::fill_n(p, 4 * nivel, ' '));
}

void EscritorJson::antesDoValor() {
    if (fDepoisDaChave) {
        fDepoisDaChave = false;
        return;
    }
    if (fProfundidade == 0)
        return;
    if (fItens[std::size_t(fProfundidade - 1)]++ > 0)
        acrescentar(",");
    if (fIndentado)
        quebrar(fProfundidade);
}

void EscritorJson::abrir(char c) {
    antesDoValor();
    acrescentar({&c, 1});
    fItens[std::size_t(fProfundidade++)] = 0;
}

void EscritorJson::continuarLista(int anteriores, int profundidade) {
    // The containers around it hold a value already: the list.
    while (fProfundidade < profundidade - 1)
        fItens[std::size_t(fProfundidade++)] = 1;
    fItens[std::size_t(fProfundidade++)] = anteriores;
}

void EscritorJson::fechar(char c) {
    --fProfundidade;
    if (fIndentado)
        quebrar(fProfundidade);
    acrescentar({&c, 1});
}

void EscritorJson::fimDoDocumento() {
    acrescentar("\n");
}

void EscritorJson::chave(std::string_view nome) {
    antesDoValor();
    char* p = reservar(nome.size() + 4);
    *p++ = '"';
    p = std::copy(nome.begin(), nome.end(), p);
    *p++ = '"';
    *p++ = ':';
    if (fIndentado)
        *p++ = ' ';
    usar(p);
    fDepoisDaChave = true;
}

void EscritorJson::texto(QStringView valor) {
    antesDoValor();
    // Six bytes a UTF-16 unit at most, for \uXXXX.
    char* p = reservar(6 * std::size_t(valor.size()) + 2);
    *p++ = '"';
    p = escrever(p, valor);
    *p++ = '"';
    usar(p);
}

void EscritorJson::textoSimples(std::string_view valor) {
    antesDoValor();
    char* p = reservar(valor.size() + 2);
    *p++ = '"';
    p = std::copy(valor.begin(), valor.end(), p);
    *p++ = '"';
    usar(p);
}

void EscritorJson::inteiro(qint64 valor) {
    antesDoValor();
    char* p = reservar(24);
    usar(std::to_chars(p, p + 24, valor).ptr);
}
