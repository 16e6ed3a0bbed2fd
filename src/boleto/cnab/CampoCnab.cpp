/*
 * Builds fixed-width remittance records from layout tables and parses fields of return lines.
 * MontarRegistro allocates the record without filling it and lets escreverCampo write each field
 * in place according to its format. Text goes through a Latin-1 lookup table derived from Formatar
 * and falls back to Formatar itself for other characters. Amounts are checked against the width of
 * their field, and dates are written as digits from a single calendar conversion. On the reading
 * side, LerInteiro, LerValor and the date readers accept only digits of the expected shape and
 * otherwise throw ConversionError.
 */
#include "boleto/cnab/CampoCnab.h"

#include "boleto/Formatar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <array>
#include <cmath>

namespace {

// Writes the rightmost `largura` decimal digits of a non-negative number.
void escreverDigitos(char16_t* destino, int largura, std::uint64_t numero) {
    // Digits are written from the right and any beyond the width are dropped: 12345 in width 3
    // gives "345".
    for (int i = largura - 1; i >= 0; --i) {
        destino[i] = static_cast<char16_t>(u'0' + numero % 10);
        numero /= 10;
    }
}

void escreverDoisDigitos(char16_t* destino, int numero) {
    escreverDigitos(destino, 2, static_cast<std::uint64_t>(numero));
}

// What Formatar makes of each Latin-1 character inside a text, taken from
// Formatar itself.
std::array<char16_t, 256> montarTabelaLatin1() {
    // Each of the 256 characters is passed through Formatar at width 1, and the single character
    // that results becomes its entry.
    std::array<char16_t, 256> tabela{};
    for (char16_t c = 0; c < 256; ++c)
        tabela[c] = Formatar(QStringView(&c, 1), 1).at(0).unicode();
    return tabela;
}

bool aparavel(char16_t c) {
    // Every code up to and including the space counts as blank, so control characters are trimmed
    // as well.
    return c <= u' ';
}

// Formatar written in place for Latin-1 texts, the usual case, which saves a
// string per field; false for any other text.
bool escreverLatin1(char16_t* destino, qsizetype largura, QStringView texto, bool aDireita,
                    char16_t enchimento) {
    // Built once, on the first call.
    static const std::array<char16_t, 256> kTabela = montarTabelaLatin1();
    const char16_t* inicio = reinterpret_cast<const char16_t*>(texto.utf16());
    const char16_t* fim = inicio + texto.size();
    // Any unit of 256 or more sends the whole text to the slow path before anything is written.
    for (const char16_t* p = inicio; p < fim; ++p)
        if (*p >= 256)
            return false;
    while (inicio < fim && aparavel(*inicio))
        ++inicio;
    while (fim > inicio && aparavel(fim[-1]))
        --fim;
    const qsizetype tamanho = fim - inicio;
    // Text aligned left keeps its first characters; right-aligned text keeps its last ones. For
    // example, "12345" right-aligned in width 3 gives "345", and "AB" aligned left in width 5
    // gives "AB" plus three fill characters.
    const qsizetype copiados = tamanho < largura ? tamanho : largura;
    const char16_t* origem = aDireita ? inicio : fim - copiados;
    char16_t* saida = aDireita ? destino : destino + (largura - copiados);
    for (qsizetype i = 0; i < copiados; ++i)
        saida[i] = kTabela[origem[i]];
    std::fill_n(aDireita ? destino + copiados : destino, largura - copiados, enchimento);
    return true;
}

void escreverFormatado(char16_t* destino, int largura, QStringView texto, bool aDireita,
                       char16_t enchimento) {
    if (escreverLatin1(destino, largura, texto, aDireita, enchimento))
        return;
    const QString campo = Formatar(texto, largura, aDireita, QChar(enchimento));
    // Copies exactly largura units, taking Formatar's result to be that wide.
    std::copy_n(reinterpret_cast<const char16_t*>(campo.utf16()), largura, destino);
}

std::uint64_t centavos(const Campo& campo, const ContextoRemessa& contexto) {
    const std::int64_t valor = campo.valor(contexto).toCents();
    // limite is 10 to the power of the width, so a width of 13 accepts up to 9,999,999,999,999
    // cents.
    std::uint64_t limite = 1;
    for (int i = 0; i < campo.largura; ++i)
        limite *= 10;
    // A negative amount, or one with more digits than the field, throws with the field's name and
    // the title's numbers.
    if (valor < 0 || static_cast<std::uint64_t>(valor) >= limite)
        throw Error(QStringLiteral("Valor inválido para o campo %1 em remessa - Nosso número: %2 / "
                                   "Seu número: %3")
                        .arg(QString::fromUtf16(campo.nome), contexto.titulo.NossoNumero(),
                             contexto.titulo.SeuNumero()));
    return static_cast<std::uint64_t>(valor);
}

// A zero date has no characters of its own: its field is all zeros.
void escreverData(char16_t* destino, const Campo& campo, TDateTime valor) {
    if (valor == 0) {
        std::fill_n(destino, campo.largura, u'0');
        return;
    }
    // Hora6 writes hours, minutes and seconds as two digits each.
    if (campo.formato == Formato::Hora6) {
        const QTime hora = DayCount::toTime(valor);
        escreverDoisDigitos(destino, hora.hour());
        escreverDoisDigitos(destino + 2, hora.minute());
        escreverDoisDigitos(destino + 4, hora.second());
        return;
    }
    // One calendar conversion for the three parts instead of one per part.
    int ano = 0;
    int mes = 0;
    int dia = 0;
    DayCount::toDate(valor).getDate(&ano, &mes, &dia);
    escreverDoisDigitos(destino, dia);
    escreverDoisDigitos(destino + 2, mes);
    // Data6 keeps the last two digits of the year (2024 gives "24"), while Data8 writes all four.
    if (campo.formato == Formato::Data6)
        escreverDoisDigitos(destino + 4, ano % 100);
    else
        escreverDigitos(destino + 4, 4, static_cast<std::uint64_t>(ano));
}

void escreverCampo(char16_t* destino, const Campo& campo, const ContextoRemessa& contexto) {
    const int largura = campo.largura;
    switch (campo.formato) {
    case Formato::Literal:
        // CobreRegistro checks that a literal's length equals its field's width, so exactly
        // largura characters exist to copy.
        std::copy_n(campo.literal, largura, destino);
        return;
    case Formato::Brancos:
        std::fill_n(destino, largura, u' ');
        return;
    case Formato::Zeros:
        std::fill_n(destino, largura, u'0');
        return;
    case Formato::Texto:
        escreverFormatado(destino, largura, campo.texto(contexto), true, u' ');
        return;
    case Formato::TextoZeros:
        escreverFormatado(destino, largura, campo.texto(contexto), true, u'0');
        return;
    case Formato::NumeroBrancos:
        escreverFormatado(destino, largura, campo.texto(contexto), false, u' ');
        return;
    case Formato::Numerico:
        // A field built by contagem carries a number; one built by numerico carries text.
        if (campo.numero) {
            const qint64 numero = campo.numero(contexto);
            // A negative count (a file number) goes through its text like any
            // numeric field, rather than as the digits of a wrapped value.
            if (numero >= 0)
                escreverDigitos(destino, largura, static_cast<std::uint64_t>(numero));
            else
                escreverFormatado(destino, largura, QString::number(numero), false, u'0');
        } else {
            // Numeric text is right-aligned and zero-filled on the left, keeping its rightmost
            // characters.
            escreverFormatado(destino, largura, campo.texto(contexto), false, u'0');
        }
        return;
    case Formato::Valor:
        escreverDigitos(destino, largura, centavos(campo, contexto));
        return;
    case Formato::Data6:
    case Formato::Data8:
    case Formato::Hora6:
        escreverData(destino, campo, campo.data(contexto));
        return;
    }
}

bool soDigitos(QStringView texto) {
    // An empty text passes; the callers check size or emptiness first.
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool tudo(QStringView texto, char16_t caractere) {
    for (QChar c : texto)
        if (c != caractere)
            return false;
    return true;
}

// No overflow check; callers allow at most 9 digits here, which always fit an int.
int numeroDe(QStringView digitos) {
    int numero = 0;
    for (QChar c : digitos)
        numero = numero * 10 + (c.unicode() - u'0');
    return numero;
}

TDateTime lerData(QStringView texto, qsizetype tamanho, int (*ano)(int)) {
    // An all-zero or all-blank field of the right length means no date and gives 0.
    if (texto.size() == tamanho && (tudo(texto, u'0') || tudo(texto, u' ')))
        return 0;
    if (texto.size() != tamanho || !soDigitos(texto))
        throw ConversionError::notDate(texto.toString());
    // Day is characters 1–2, month 3–4 and year from 5 on: "150324" read by LerData6 gives 15
    // March 2024.
    const QDate dia(ano(numeroDe(texto.sliced(4))), numeroDe(texto.sliced(2, 2)),
                    numeroDe(texto.first(2)));
    // QDate rejects impossible dates such as "310224".
    if (!dia.isValid())
        throw ConversionError::notDate(texto.toString());
    return DayCount::fromDate(dia);
}

} // namespace

QString MontarRegistro(Layout campos, int tamanho, const ContextoRemessa& contexto) {
    // The layouts tile the record (CobreRegistro), so every character is
    // written by a field and the record needs no filling first.
    QString registro(tamanho, Qt::Uninitialized);
    char16_t* inicio = reinterpret_cast<char16_t*>(registro.data());
    for (const Campo& campo : campos)
        escreverCampo(inicio + campo.inicio - 1, campo, contexto);
    return registro;
}

QStringView CampoRetorno(QStringView linha, int inicio, int largura) {
    return CopiarView(linha, inicio, largura);
}

int LerInteiro(QStringView texto) {
    qsizetype i = 0;
    // Only leading blanks are skipped; a trailing blank fails the digit check.
    while (i < texto.size() && texto[i] == u' ')
        ++i;
    bool negativo = false;
    // "-12" gives -12 and " +7" gives 7; a sign with no digits leaves nothing and throws.
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    const QStringView digitos = texto.sliced(i);
    if (digitos.isEmpty() || digitos.size() > 9 || !soDigitos(digitos))
        throw ConversionError::notInteger(texto.toString());
    const int numero = numeroDe(digitos);
    return negativo ? -numero : numero;
}

Money LerValor(QStringView texto) {
    // Both ends are trimmed; no sign is accepted, and 17 digits are the most allowed, which always
    // fits in 64 bits. "000012345" is 12345 cents.
    const QStringView digitos = texto.trimmed();
    if (digitos.isEmpty() || digitos.size() > 17 || !soDigitos(digitos))
        throw ConversionError::notFloat(texto.toString());
    std::int64_t cents = 0;
    for (QChar c : digitos)
        cents = cents * 10 + (c.unicode() - u'0');
    return Money::fromCents(cents);
}

TDateTime LerData6(QStringView texto) {
    // Years 70–99 map to 1970–1999 and 00–69 to 2000–2069.
    return lerData(texto, 6, [](int yy) { return yy > 69 ? 1900 + yy : 2000 + yy; });
}

TDateTime LerData8(QStringView texto) {
    return lerData(texto, 8, [](int yyyy) { return yyyy; });
}
