#include "cli/EscritorJson.h"

#include <charconv>

namespace {

constexpr char kHex[] = "0123456789abcdef";

void escapeUnicode(QByteArray& saida, char16_t c) {
    const char codigo[] = {'\\', 'u', kHex[(c >> 12) & 0xF], kHex[(c >> 8) & 0xF],
                           kHex[(c >> 4) & 0xF], kHex[c & 0xF]};
    saida.append(codigo, sizeof codigo);
}

// The escapes Qt's writer uses: the short ones where JSON has them, \u00XX
// for other control characters, \uXXXX for a lone surrogate; everything
// else as UTF-8.
void escrever(QByteArray& saida, QStringView texto) {
    const char16_t* p = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* const fim = p + texto.size();
    while (p < fim) {
        const char16_t c = *p++;
        if (c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\') {
            saida.append(char(c));
            continue;
        }
        switch (c) {
        case u'"': saida.append("\\\"", 2); continue;
        case u'\\': saida.append("\\\\", 2); continue;
        case u'\b': saida.append("\\b", 2); continue;
        case u'\f': saida.append("\\f", 2); continue;
        case u'\n': saida.append("\\n", 2); continue;
        case u'\r': saida.append("\\r", 2); continue;
        case u'\t': saida.append("\\t", 2); continue;
        default: break;
        }
        if (c < 0x20) {
            escapeUnicode(saida, c);
        } else if (c < 0x800) {
            saida.append(char(0xC0 | (c >> 6)));
            saida.append(char(0x80 | (c & 0x3F)));
        } else if (c >= 0xD800 && c < 0xDC00 && p < fim && *p >= 0xDC00 && *p < 0xE000) {
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            saida.append(char(0xF0 | (u >> 18)));
            saida.append(char(0x80 | ((u >> 12) & 0x3F)));
            saida.append(char(0x80 | ((u >> 6) & 0x3F)));
            saida.append(char(0x80 | (u & 0x3F)));
        } else if (c >= 0xD800 && c < 0xE000) {
            escapeUnicode(saida, c);
        } else {
            saida.append(char(0xE0 | (c >> 12)));
            saida.append(char(0x80 | ((c >> 6) & 0x3F)));
            saida.append(char(0x80 | (c & 0x3F)));
        }
    }
}

} // namespace

void EscritorJson::quebrar(int nivel) {
    fTexto.append('\n');
    fTexto.append(4 * nivel, ' ');
}

void EscritorJson::antesDoValor() {
    if (fDepoisDaChave) {
        fDepoisDaChave = false;
        return;
    }
    if (fProfundidade == 0)
        return;
    if (fItens[std::size_t(fProfundidade - 1)]++ > 0)
        fTexto.append(',');
    if (fIndentado)
        quebrar(fProfundidade);
}

void EscritorJson::abrir(char c) {
    antesDoValor();
    fTexto.append(c);
    fItens[std::size_t(fProfundidade++)] = 0;
}

void EscritorJson::fechar(char c) {
    --fProfundidade;
    if (fIndentado)
        quebrar(fProfundidade);
    fTexto.append(c);
}

void EscritorJson::chave(std::string_view nome) {
    antesDoValor();
    fTexto.append('"');
    fTexto.append(nome.data(), qsizetype(nome.size()));
    fTexto.append(fIndentado ? "\": " : "\":");
    fDepoisDaChave = true;
}

void EscritorJson::texto(QStringView valor) {
    antesDoValor();
    fTexto.append('"');
    escrever(fTexto, valor);
    fTexto.append('"');
}

void EscritorJson::textoSimples(std::string_view valor) {
    antesDoValor();
    fTexto.append('"');
    fTexto.append(valor.data(), qsizetype(valor.size()));
    fTexto.append('"');
}

void EscritorJson::inteiro(qint64 valor) {
    antesDoValor();
    char numero[24];
    const auto fim = std::to_chars(numero, numero + sizeof numero, valor).ptr;
    fTexto.append(numero, fim - numero);
}
