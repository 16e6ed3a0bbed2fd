#pragma once

#include <QChar>
#include <QString>
#include <QStringBuilder>
#include <QStringView>

// Fixed-width field of a barcode, a printed box or a bank file: upper-cased,
// trimmed, reduced to the kept character set (accented capitals lose their
// accent, anything else becomes a blank), then cut or filled to the width.
// Left mode keeps the rightmost characters. Never fails.
QString Formatar(QStringView Texto, int TamanhoDesejado, bool AcrescentarADireita = true,
                 QChar CaracterAcrescentar = u' ');

// The same written at `destino`, which has room for the width.
void FormatarEm(QChar* destino, QStringView Texto, int TamanhoDesejado, bool AcrescentarADireita,
                QChar CaracterAcrescentar);

// Formatar's field made where it is used: joined to other texts with +
// (QStringBuilder) it is written straight into the result, without a string
// of its own; anywhere else it becomes that string. It refers to the text it
// is made from, so it is used within the expression that makes it.
struct CampoFormatado {
    QStringView texto;
    int largura;
    bool aDireita;
    QChar enchimento;

    operator QString() const { return Formatar(texto, largura, aDireita, enchimento); }
};

template <> struct QConcatenable<CampoFormatado> {
    using type = CampoFormatado;
    using ConvertTo = QString;
    enum { ExactSize = true };
    static qsizetype size(const CampoFormatado& c) { return c.largura > 0 ? c.largura : 0; }
    static void appendTo(const CampoFormatado& c, QChar*& saida) {
        FormatarEm(saida, c.texto, c.largura, c.aDireita, c.enchimento);
        saida += size(c);
    }
};

// Edit mask "mask;0;fill": '0', '9', '#' and letters' positions take the
// text's characters, "\x" inserts x, a leading '!' aligns the text right.
QString FormatarComMascara(QStringView StringFormato, QStringView Texto);

// The text from its first '-' or non-zero digit on; empty when there is none.
QString RetiraZerosEsquerda(QStringView Valor);

// Substring with 1-based start that never throws: a start before 1 counts
// from 1, a start past the end or a count below 1 gives the empty text, and a
// count past the end gives the rest.
QString Copiar(QStringView Texto, qsizetype inicio1, qsizetype quantidade);
QStringView CopiarView(QStringView Texto, qsizetype inicio1, qsizetype quantidade);
