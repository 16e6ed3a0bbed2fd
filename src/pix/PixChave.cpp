/*
 * Classifies a Pix key by trying the kinds in a fixed order: CNPJ, an all-digit CPF, a "+55"
 * mobile number, an e-mail address, then a 36-character random key. Each test works on the trimmed
 * text, and the first kind that matches wins. CPF keys are checked with two modulus-11 check
 * digits. A text that falls into a kind's shape but fails its check gets tchNenhuma and is not
 * tried against the later kinds.
 */
#include "pix/PixChave.h"

#include "common/Cnpj.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Empty text is not all digits. Only the ASCII characters '0' to '9' count, so other Unicode
// digits are rejected.
bool allDigits(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Precondition: the character at i is an ASCII digit, which callers make sure of with allDigits
// first.
int digitAt(QStringView text, qsizetype i)
{
    return text.at(i).unicode() - u'0';
}

// Modulus-11 check digit over the given weights.
int checkDigit(QStringView digits, qsizetype count, const int* weights)
{
    // Multiplies each of the first count digits by its weight and sums them. A remainder of 0 or 1
    // gives check digit 0. Any other remainder r gives 11 - r; for example, a remainder of 9 gives
    // 2.
    int sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += digitAt(digits, i) * weights[i];
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

// Repeated-digit numbers such as 11111111111 have valid check digits, so they are rejected
// separately.
bool allSame(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); });
}

} // namespace

// The first check digit is computed over 9 digits with weights 10 to 2. The second is computed
// over 10 digits (including the first check digit) with weights 11 to 2.
bool CPFValido(QStringView digits)
{
    if (digits.size() != 11 || !allDigits(digits) || allSame(digits))
        return false;
    static constexpr int W1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int W2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return checkDigit(digits, 9, W1) == digitAt(digits, 9)
           && checkDigit(digits, 10, W2) == digitAt(digits, 10);
}

bool EmailValido(const QString& text)
{
    // Built once and shared by all calls. The domain needs at least one dot, and no domain label
    // may start or end with a hyphen.
    static const QRegularExpression re(QStringLiteral(
        R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]*[A-Za-z0-9])?)+$)"));
    return re.match(text).hasMatch();
}

TPixTipoChave DetectarTipoChave(const QString& chave)
{
    const QString key = chave.trimmed();
    // CNPJ is tested first so that a 14-digit CNPJ is not taken for something else. An all-digit
    // text that is not a valid 11-digit CPF ends as tchNenhuma and never reaches the later tests.
    if (Cnpj::Valido(key))
        return tchCNPJ;
    if (allDigits(key))
        return key.size() == 11 && CPFValido(key) ? tchCPF : tchNenhuma;
    // "+55" followed by exactly 11 digits, making 14 characters in all.
    if (key.startsWith(QLatin1String("+55")) && key.size() == 14 && allDigits(QStringView(key).mid(3)))
        return tchCelular;
    if (key.contains(QLatin1Char('@')))
        return EmailValido(key) ? tchEmail : tchNenhuma;
    // The 8-4-4-4-12 layout, with hyphens at 8, 13, 18 and 23. Every other position takes any
    // ASCII letter (in either case) or digit.
    if (key.size() == 36) {
        bool ok = true;
        for (qsizetype i = 0; i < key.size() && ok; ++i) {
            const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
            ok = dashPlace ? key[i] == u'-' : (key[i].isLetterOrNumber() && key[i].unicode() < 128);
        }
        if (ok)
            return tchAleatoria;
    }
    return tchNenhuma;
}
