#pragma once

#include "common/DayCount.h"
#include "common/Money.h"

#include <QString>
#include <QStringView>
#include <span>

class TboCobranca;
class TboTitulo;

// Code and name of the bank whose file is being written or read, as its
// messages show them.
struct BancoArquivo {
    QStringView codigo;
    QStringView nome;
};

// What a record of a remittance is built from: the collection, the record's
// title (the first title for headers and trailers) and the counts the
// sequence fields need.
struct ContextoRemessa {
    const TboCobranca& cobranca;
    const TboTitulo& titulo;
    const BancoArquivo& banco;
    int indice = 0;      // index of the title in the collection
    int linhasAntes = 0; // records already in the file
};

// How a field's content becomes its characters.
enum class Formato {
    Literal,       // the characters as they are
    Texto,         // trimmed, upper-case, no accents, cut at the right, blanks on the right
    Numerico,      // rightmost characters, "0" on the left
    TextoZeros,    // as Texto, "0" on the right
    NumeroBrancos, // as Numerico, blanks on the left
    Brancos,
    Zeros,
    Valor, // whole cents, "0" on the left
    Data6, // ddmmyy
    Data8, // ddmmyyyy
    Hora6, // hhmmss
};

// One field of a record layout: position (1-based), width, content, format.
// Exactly one content source is set, the one the format needs.
struct Campo {
    int inicio;
    int largura;
    Formato formato;
    const char16_t* literal = nullptr; // Literal
    QString (*texto)(const ContextoRemessa&) =
        nullptr; // Texto, Numerico, TextoZeros, NumeroBrancos
    qint64 (*numero)(const ContextoRemessa&) = nullptr;  // Numerico from a count
    Money (*valor)(const ContextoRemessa&) = nullptr;    // Valor
    TDateTime (*data)(const ContextoRemessa&) = nullptr; // Data6, Data8, Hora6
    const char16_t* nome = nullptr;                      // the property an amount comes from
};

using Layout = std::span<const Campo>;

// True when the fields tile a record of `tamanho` characters in order, with
// no gap and no overlap, and every literal has its field's width. Layout
// tables are checked with it at compile time.
template <std::size_t N> constexpr bool CobreRegistro(const Campo (&campos)[N], int tamanho) {
    int proximo = 1;
    for (const Campo& campo : campos) {
        if (campo.inicio != proximo || campo.largura < 1)
            return false;
        if (campo.formato == Formato::Literal) {
            int largura = 0;
            while (campo.literal[largura] != 0)
                ++largura;
            if (largura != campo.largura)
                return false;
        }
        proximo += campo.largura;
    }
    return proximo == tamanho + 1;
}

// Field constructors, so that a layout table reads as position, width,
// content and format.
constexpr Campo literal(int inicio, int largura, const char16_t* texto) {
    return {inicio, largura, Formato::Literal, texto};
}
constexpr Campo brancos(int inicio, int largura) {
    return {inicio, largura, Formato::Brancos};
}
constexpr Campo zeros(int inicio, int largura) {
    return {inicio, largura, Formato::Zeros};
}
constexpr Campo texto(int inicio, int largura, QString (*f)(const ContextoRemessa&),
                      Formato formato = Formato::Texto) {
    return {inicio, largura, formato, nullptr, f};
}
constexpr Campo numerico(int inicio, int largura, QString (*f)(const ContextoRemessa&)) {
    return {inicio, largura, Formato::Numerico, nullptr, f};
}
constexpr Campo contagem(int inicio, int largura, qint64 (*f)(const ContextoRemessa&)) {
    return {inicio, largura, Formato::Numerico, nullptr, nullptr, f};
}
constexpr Campo valor(int inicio, int largura, const char16_t* nome,
                      Money (*f)(const ContextoRemessa&)) {
    return {inicio, largura, Formato::Valor, nullptr, nullptr, nullptr, f, nullptr, nome};
}
constexpr Campo data(int inicio, int largura, Formato formato,
                     TDateTime (*f)(const ContextoRemessa&)) {
    return {inicio, largura, formato, nullptr, nullptr, nullptr, nullptr, f};
}

// The record of a layout, exactly `tamanho` characters; the layout's fields
// must tile the record (CobreRegistro). Throws Error when an amount is
// negative or does not fit its field.
QString MontarRegistro(Layout campos, int tamanho, const ContextoRemessa& contexto);

// Reading fields of a return line (positions 1-based, inclusive). A line too
// short for a field gives the characters it has, so a number field then
// fails with the conversion error.
QStringView CampoRetorno(QStringView linha, int inicio, int largura);

// A whole number: optional leading blanks and sign, then digits.
int LerInteiro(QStringView texto);
// A count of cents; blanks around the digits are ignored.
Money LerValor(QStringView texto);
// ddmmyy (a year above 69 is 19yy) and ddmmyyyy; all zeros or all blanks
// mean "no date" and give 0.
TDateTime LerData6(QStringView texto);
TDateTime LerData8(QStringView texto);
