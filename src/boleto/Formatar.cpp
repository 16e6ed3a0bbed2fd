/*
 * Turns free text into fixed-width, upper-cased fields and adds mask, zero-stripping and 1-based
 * substring helpers. Every field character goes through paraCampo, which reads a 256-entry table
 * built once at start-up from upper-casing, mantido and semAcento. FormatarEm trims, cuts and
 * fills straight into a caller's buffer, and both Formatar and the QConcatenable specialisation
 * call it. FormatarComMascara parses its own format string and does not use the table.
 */
#include "boleto/Formatar.h"

#include <QVarLengthArray>
#include <array>
#include <string_view>

namespace {

constexpr bool mantido(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
        c == u' ')
        return true;
    for (char16_t s : std::u16string_view(u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"))
        if (c == s)
            return true;
    return false;
}

// Latin-1 capitals with an accent and their base letter.
constexpr char16_t semAcento(char16_t c) {
    if (c >= 192 && c <= 196)
        return u'A';
    if (c == 199)
        return u'C';
    if (c >= 200 && c <= 203)
        return u'E';
    if (c >= 204 && c <= 207)
        return u'I';
    if (c == 209)
        return u'N';
    if (c >= 210 && c <= 214)
        return u'O';
    if (c >= 217 && c <= 220)
        return u'U';
    return u' ';
}

// What an upper-cased Latin-1 character becomes in a field.
constexpr char16_t reduzido(char16_t maiuscula) {
    return mantido(maiuscula) ? maiuscula : semAcento(maiuscula);
}

// Upper-casing is per character, so the length never changes.
std::array<char16_t, 256> montarTabela() {
    std::array<char16_t, 256> tabela{};
    // Example: 233 upper-cases to 201 and is stored as 'E', while 255 upper-cases past Latin-1 and
    // is stored as a blank.
    for (char16_t c = 0; c < 256; ++c) {
        const char32_t maiuscula = QChar::toUpper(char32_t{c});
        tabela[c] = maiuscula < 256 ? reduzido(static_cast<char16_t>(maiuscula)) : u' ';
    }
    return tabela;
}

// Made once at start-up rather than on first use, which would cost a check
// on every character of every field.
const std::array<char16_t, 256> kTabela = montarTabela();

char16_t paraCampo(char16_t c) {
    if (c < 256)
        return kTabela[c];
    // A character past Latin-1 whose capital lies in Latin-1 still gets its table entry. Any
    // other, each surrogate half included, becomes one blank, so the length never changes.
    const char32_t maiuscula = QChar::toUpper(char32_t{c});
    return maiuscula < 256 ? kTabela[maiuscula] : u' ';
}

bool aparavel(QChar c) {
    // Trims the blank and every control character below it.
    return c.unicode() <= u' ';
}

char16_t preenchimento(QChar c) {
    // The fill is reduced too: lower-case ASCII becomes a capital, digits and capitals stay, and
    // anything else fills with blanks.
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return static_cast<char16_t>(u - u'a' + u'A');
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
        return u;
    return u' ';
}

struct ElementoMascara {
    bool literal;
    char16_t caractere;
};

bool posicaoDeMascara(char16_t c) {
    return c == u'0' || c == u'9' || c == u'#' || c == u'L' || c == u'l' || c == u'A' ||
           c == u'a' || c == u'C' || c == u'c';
}

} // namespace

void FormatarEm(QChar* destino, QStringView Texto, int TamanhoDesejado, bool AcrescentarADireita,
                QChar CaracterAcrescentar) {
    const qsizetype largura = TamanhoDesejado > 0 ? TamanhoDesejado : 0;
    const char16_t enchimento = preenchimento(CaracterAcrescentar);

    qsizetype inicio = 0;
    qsizetype fim = Texto.size();
    while (inicio < fim && aparavel(Texto[inicio]))
        ++inicio;
    while (fim > inicio && aparavel(Texto[fim - 1]))
        --fim;
    const qsizetype tamanho = fim - inicio;
    // Example: "  ab c " at width 5 with fill '0' trims to 4 characters, so right mode gives "AB
    // C0" and left mode "0AB C". At width 2, left mode keeps the last two, " C".
    const qsizetype copiados = tamanho < largura ? tamanho : largura;
    const qsizetype enchidos = largura - copiados;

    char16_t* saida = reinterpret_cast<char16_t*>(destino);
    const char16_t* origem = reinterpret_cast<const char16_t*>(Texto.utf16());
    if (AcrescentarADireita) {
        for (qsizetype i = 0; i < copiados; ++i)
            *saida++ = paraCampo(origem[inicio + i]);
        for (qsizetype i = 0; i < enchidos; ++i)
            *saida++ = enchimento;
    } else {
        for (qsizetype i = 0; i < enchidos; ++i)
            *saida++ = enchimento;
        for (qsizetype i = fim - copiados; i < fim; ++i)
            *saida++ = paraCampo(origem[i]);
    }
}

QString Formatar(QStringView Texto, int TamanhoDesejado, bool AcrescentarADireita,
                 QChar CaracterAcrescentar) {
    // Left uninitialised because FormatarEm writes every character of the width; a width below 1
    // gives the empty string.
    QString resultado(TamanhoDesejado > 0 ? TamanhoDesejado : 0, Qt::Uninitialized);
    FormatarEm(resultado.data(), Texto, TamanhoDesejado, AcrescentarADireita, CaracterAcrescentar);
    return resultado;
}

QString FormatarComMascara(QStringView StringFormato, QStringView Texto) {
    // Split "mask;literals;fill" at the separators that are not escaped.
    QStringView campos[3];
    int campo = 0;
    qsizetype inicioCampo = 0;
    // At most two separators are split, so any later ';' belongs to the fill field, and escapes
    // stay in the field text for the mask loop.
    for (qsizetype i = 0; i < StringFormato.size() && campo < 2; ++i) {
        if (StringFormato[i] == u'\\') {
            ++i;
        } else if (StringFormato[i] == u';') {
            campos[campo++] = StringFormato.sliced(inicioCampo, i - inicioCampo);
            inicioCampo = i + 1;
        }
    }
    campos[campo] = StringFormato.sliced(inicioCampo);
    const QStringView mascara = campos[0];
    // Literals take value slots when a literal field exists and is not exactly "0", even when that
    // field is empty.
    const bool comLiterais = campo >= 1 && campos[1] != u"0";
    const QChar branco = campo >= 2 && !campos[2].isEmpty() ? campos[2][0] : QChar(u'_');

    bool alinharDireita = false;
    QVarLengthArray<ElementoMascara, 32> elementos;
    qsizetype posicoes = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const char16_t c = mascara[i].unicode();
        if (c == u'!') {
            alinharDireita = true;
        } else if (c == u'>' || c == u'<') {
            continue;
        } else if (c == u'\\' && i + 1 < mascara.size()) {
            elementos.append({true, mascara[++i].unicode()});
            if (comLiterais)
                ++posicoes;
        } else if (posicaoDeMascara(c)) {
            elementos.append({false, c});
            ++posicoes;
        } else {
            elementos.append({true, c});
            if (comLiterais)
                ++posicoes;
        }
    }

    // The text's characters for the positions, aligned and filled.
    QString valores(posicoes, branco);
    const qsizetype usados = Texto.size() < posicoes ? Texto.size() : posicoes;
    if (alinharDireita) {
        for (qsizetype i = 0; i < usados; ++i)
            valores[posicoes - usados + i] = Texto[Texto.size() - usados + i];
    } else {
        for (qsizetype i = 0; i < usados; ++i)
            valores[i] = Texto[i];
    }

    QString resultado;
    resultado.reserve(elementos.size());
    qsizetype proximo = 0;
    // Example: "00/00;1;_" with "1225" fills 5 slots as "1225_", and the '/' uses up the third,
    // giving "12/5_". With ";0;" there are only 4 slots and the result is "12/25".
    for (const auto& elemento : elementos) {
        if (elemento.literal) {
            resultado.append(QChar(elemento.caractere));
            if (comLiterais)
                ++proximo;
        } else {
            resultado.append(valores[proximo++]);
        }
    }
    return resultado;
}

QString RetiraZerosEsquerda(QStringView Valor) {
    // Any leading character other than '-' or 1-9 is dropped, not only zeros: "00-5" gives "-5",
    // and "000" gives the empty text.
    for (qsizetype i = 0; i < Valor.size(); ++i) {
        const char16_t c = Valor[i].unicode();
        if (c == u'-' || (c >= u'1' && c <= u'9'))
            return Valor.sliced(i).toString();
    }
    return {};
}

QStringView CopiarView(QStringView Texto, qsizetype inicio1, qsizetype quantidade) {
    // Example: "ABCDEF" from 5 for 10 starts at index 4 and gives the 2 characters left, "EF". The
    // view shares Texto's data.
    const qsizetype inicio = inicio1 < 1 ? 0 : inicio1 - 1;
    if (quantidade < 1 || inicio >= Texto.size())
        return {};
    const qsizetype resto = Texto.size() - inicio;
    return Texto.sliced(inicio, quantidade < resto ? quantidade : resto);
}

QString Copiar(QStringView Texto, qsizetype inicio1, qsizetype quantidade) {
    return CopiarView(Texto, inicio1, quantidade).toString();
}
