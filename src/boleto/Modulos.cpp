/*
 * Computes the check digits used by the bank rules and the barcode, and the barcode's due-date
 * factor. The modulus-11 variants share one weighted sum taken from the right and differ only in
 * how the remainder becomes a digit. Every routine reads characters through digito, so a non-digit
 * throws before any result.
 */
#include "boleto/Modulos.h"

#include "common/Errors.h"

#include <cmath>

namespace {

[[noreturn]] void naoNumerico(QChar c) {
    throw ConversionError::notInteger(QString(c));
}

int digito(QChar c) {
    const char16_t u = c.unicode();
    if (u < u'0' || u > u'9')
        naoNumerico(c);
    return u - u'0';
}

// Results are 0..10; literals make returning them free of allocation.
QString textoInteiro(int valor) {
    static const QString kTextos[] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),  QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),  QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
    };
    if (valor >= 0 && valor <= 10)
        return kTextos[valor];
    return QString::number(valor);
}

// Weighted sum of Modulo11, ModuloSafra and ModuloCitibank.
int somaPonderada11(QStringView Valor, int Base) {
    int soma = 0;
    int peso = 2;
    // Weights run from 2 up to Base and then restart at 2. Example: "123" with base 9 gives 3×2 +
    // 2×3 + 1×4 = 16, remainder 5.
    for (qsizetype i = Valor.size() - 1; i >= 0; --i) {
        soma += digito(Valor[i]) * peso;
        peso = peso < Base ? peso + 1 : 2;
    }
    return soma;
}

constexpr char16_t kPesosRural[] = u"019731973197319731973";
constexpr qsizetype kTamanhoRural = 21;

constexpr TDateTime kInicioPrimeiroCiclo = 35710; // 07/10/1997
constexpr TDateTime kInicioSegundoCiclo = 45710;  // 22/02/2025

} // namespace

int Modulo10Digito(QStringView Valor) {
    // The sum of the digits of twice each digit.
    constexpr int kDobro[] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
    int soma = 0;
    bool dobrar = true;
    for (qsizetype i = Valor.size() - 1; i >= 0; --i) {
        const int d = digito(Valor[i]);
        soma += dobrar ? kDobro[d] : d;
        dobrar = !dobrar;
    }
    // Example: "12" doubles the 2 to 4 and adds 1, and the sum 5 gives 5; a sum ending in 0 gives
    // 0.
    const int resultado = 10 - soma % 10;
    return resultado > 9 ? 0 : resultado;
}

QString Modulo10(QStringView Valor) {
    return textoInteiro(Modulo10Digito(Valor));
}

int Modulo11Resto(QStringView Valor, int Base) {
    return somaPonderada11(Valor, Base) % 11;
}

QString Modulo11(QStringView Valor, int Base, bool Resto) {
    const int resto = Modulo11Resto(Valor, Base);
    if (Resto)
        return textoInteiro(resto);
    // Remainders 0 and 1 both give 0; "123" gives 11 - 5 = 6.
    const int resultado = 11 - resto;
    return textoInteiro(resultado > 9 ? 0 : resultado);
}

QString ModuloCitibank(QStringView Valor) {
    const int resto = Modulo11Resto(Valor, 9);
    return textoInteiro(resto <= 1 ? 0 : 11 - resto);
}

QString ModuloSafra(QStringView Valor, int Base, bool Resto) {
    const int resto = Modulo11Resto(Valor, Base);
    if (Resto)
        return textoInteiro(resto);
    // Remainder 0 gives 1 and remainder 1 gives 0, where Modulo11 gives 0 for both.
    if (resto == 0)
        return textoInteiro(1);
    return textoInteiro(resto == 1 ? 0 : 11 - resto);
}

QString ModuloRural(QStringView Valor) {
    // The weights cover 21 characters; a longer value is no valid input.
    if (Valor.size() > kTamanhoRural)
        throw ConversionError::notInteger(Valor.toString());
    int soma = 0;
    for (qsizetype i = 0; i < Valor.size(); ++i)
        soma += digito(Valor[i]) * (kPesosRural[i] - u'0');
    return textoInteiro(soma % 10);
}

QString CalcularFatorVencimento(TDateTime DataDesejada) {
    // The factor counts whole days since the cycle's start. From the second start the count begins
    // again at 1000, so that day gives "1000" and five days later "1005". A date before the first
    // start gives a negative factor.
    const double dias = DataDesejada >= kInicioSegundoCiclo
                            ? std::trunc(DataDesejada - kInicioSegundoCiclo) + 1000
                            : std::trunc(DataDesejada - kInicioPrimeiroCiclo);
    return QString::number(static_cast<qint64>(dias));
}
