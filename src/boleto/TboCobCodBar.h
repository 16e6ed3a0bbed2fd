#pragma once

#include <QImage>
#include <QString>

// A 44-digit payment barcode, its digitable line and its bar picture. Only the
// code is stored; the rest is derived on each read.
class TboCobCodBar {
public:
    const QString& Codigo() const { return fCodigo; }
    void setCodigo(const QString& AValue) { fCodigo = AValue; }

    // The five fields with their check digits, e.g.
    // "34191.09123 34567.841233 45678.970000 1 10070000012345".
    QString LinhaDigitavel() const;

    // Interleaved 2 of 5 pattern, "1" wide and "0" narrow, bars and spaces
    // alternating from a bar; "Erro" when the code holds a non-digit.
    QString Define2de5() const;

    // Bars 50 pixels high, 1 pixel per narrow and 3 per wide element; a null
    // picture when the code holds a non-digit.
    QImage Imagem() const;

private:
    QString fCodigo;
};
