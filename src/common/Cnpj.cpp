/*
 * Validates, normalises and formats the CNPJ, whose first twelve characters may be digits or
 * upper-case ASCII letters and whose last two are numeric check digits. Normalizar keeps only
 * ASCII letters and digits, upper-casing the letters. Valido expects text already in that shape
 * and recomputes both check digits with a weighted modulus-11 sum over each character's value.
 * Formatar normalises, keeps the rightmost fourteen characters and inserts the mask's punctuation.
 * The helpers work on single UTF-16 code units and count only ASCII as letters or digits.
 */
#include "common/Cnpj.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Twelve base characters plus the two check digits.
constexpr qsizetype Tamanho = 14;

char16_t maiuscula(char16_t c)
{
    // Only ASCII a-z is mapped. Accented or other letters stay as they are and then fail
    // letraOuDigito.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool digito(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool letraOuDigito(char16_t c)
{
    return digito(c) || (c >= u'A' && c <= u'Z');
}

// A character's value in the check digits is its code minus 48: "0"-"9"
// are 0-9 and "A"-"Z" are 17-42.
int valor(char16_t c)
{
    // Lower case is folded first, so "b" and "B" both give 18.
    return maiuscula(c) - u'0';
}

// Weighted sum over the first pesos.size() characters: twelve for the first check digit, and
// thirteen for the second, which includes the first. A remainder of 0 or 1 gives 0; otherwise the
// digit is 11 minus the remainder. Example: a sum of 101 leaves 2, giving 9. The caller must
// supply at least that many characters.
int digitoVerificador(QStringView texto, std::initializer_list<int> pesos)
{
    int soma = 0;
    qsizetype i = 0;
    for (const int peso : pesos)
        soma += valor(texto[i++].unicode()) * peso;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

namespace Cnpj {

QString Normalizar(const QString& texto)
{
    // Fast path: text of only digits and upper-case letters comes back as is. Lower-case letters
    // fail this test and go through the copying loop.
    const bool limpo = std::all_of(texto.begin(), texto.end(),
                                   [](QChar c) { return letraOuDigito(c.unicode()); });
    if (limpo)
        return texto;
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = maiuscula(c.unicode());
        if (letraOuDigito(u))
            resultado.append(QChar(u));
    }
    return resultado;
}

bool Valido(QStringView texto)
{
    // Length and the two numeric positions are checked first, so digitoVerificador never reads
    // past the end.
    if (texto.size() != Tamanho || !digito(texto[12].unicode()) || !digito(texto[13].unicode()))
        return false;
    const bool alfabeto = std::all_of(texto.begin(), texto.end(),
                                      [](QChar c) { return letraOuDigito(maiuscula(c.unicode())); });
    // Fourteen equal characters pass the arithmetic but are no CNPJ.
    const bool repetido = std::all_of(texto.begin(), texto.end(), [&](QChar c) {
        // Since positions 12 and 13 must be digits, only fourteen equal digits such as
        // "11111111111111" reach this rule.
        return maiuscula(c.unicode()) == maiuscula(texto.front().unicode());
    });
    if (!alfabeto || repetido)
        return false;
    // The second sum uses thirteen weights, so the first check digit takes part in it.
    return digitoVerificador(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == valor(texto[12].unicode())
           && digitoVerificador(texto, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})
                  == valor(texto[13].unicode());
}

QString Formatar(const QString& texto)
{
    const QString normalizado = Normalizar(texto);
    QStringView numero(normalizado);
    // A longer text keeps its last fourteen characters, so a fifteen-character input loses its
    // first one.
    if (numero.size() > Tamanho)
        numero = numero.last(Tamanho);
    // A shorter text is padded on the left: "123" becomes eleven blanks followed by "123".
    QString resultado(Tamanho - numero.size(), u' ');
    resultado.append(numero);
    // The mask's literals, from the right so that each place still counts
    // the number's characters before it.
    resultado.insert(12, u'-');
    // Example: "12ABC34501DE35" becomes "12ABC34501DE-35", then "12ABC345/01DE-35", then
    // "12ABC.345/01DE-35", then "12.ABC.345/01DE-35".
    resultado.insert(8, u'/');
    resultado.insert(5, u'.');
    resultado.insert(2, u'.');
    // The result is always eighteen characters long: fourteen plus the four literals.
    return resultado;
}

} // namespace Cnpj
