#pragma once

#include "boleto/BoletoTipos.h"
#include "boleto/Formatar.h"

#include <QString>
#include <QStringView>

class TboTitulo;

// A number field of a bank rule: the rightmost characters, "0" on the left.
// Made where it is joined (see CampoFormatado).
inline CampoFormatado Zeros(QStringView Texto, int Largura) {
    return {Texto, Largura, false, u'0'};
}

// The first characters of a text, then fitted to the width with "0" on the left.
inline CampoFormatado InicioZeros(QStringView Texto, int Largura) {
    return Zeros(CopiarView(Texto, 1, Largura), Largura);
}

// Nosso número digit of the banks whose remainder 1 is shown as the letter P:
// remainder 0 gives "0", 1 gives "P", any other r gives 11 - r.
QString RegraP(QStringView Valor);

// The two control digits of the Banestes (ASBACE) key.
QString DigitosChaveASBACE(QStringView Chave);

// The beneficiary code with "0" to width 7, or whole when it is longer.
QString CedenteW(const TboTitulo& ATitulo);

// The account's bank-use text without surrounding blanks.
QString UsoBancoAparado(const TboTitulo& ATitulo);

// The account's bank-use text to width 7, written only when it is not blank.
void UsoBancoF7(const TboTitulo& ATitulo, QString& AUsoBanco);

// The current year on the local clock, two digits.
QString AnoCorrenteDoisDigitos();

// Especie code of the Caixa boleto; empty for the kinds it has no code for.
QString EspecieCaixa(TEspecieDocumento Especie);

// Banks that share the 212 layout: M10 of agency, carteira and a 10-digit
// number; free field agency, carteira, agreement, number and digit.
QString DigitoModelo212(const TboTitulo& ATitulo);
QString CampoLivreModelo212(const TboTitulo& ATitulo);
// Display of 212 and 246: five-digit agency, eight-digit code, number under
// agency and carteira, bank-use text trimmed.
void FormatarBoletoModelo212(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                             QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

// Banks that share the 133 layout: P rule of carteira and an 11-digit number;
// free field agency, carteira, number, account and "0".
QString DigitoModelo133(const TboTitulo& ATitulo);
QString CampoLivreModelo133(const TboTitulo& ATitulo);
// Display of 133, 274 and 457: agency with its digit, carteira before the
// number, bank-use text as stored.
void FormatarBoletoModelo133(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                             QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

// Display of 329 and 594: the first eleven characters of the number, where
// the barcode and the digit use the last ones; bank-use text F7.
void FormatarBoletoInicio11(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                            QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco);

// Sicoob nosso número digit: agency (4), account (10) and number (7) as 21
// digits weighted 3, 1, 9, 7 from the left; remainder 0 or 1 gives 0.
QString DigitoNossoNumeroSicoob(QStringView agencia, QStringView numeroConta, QStringView numero);

// Especie code of the Sudameris boleto; empty for the kinds it has no code for.
QString EspecieSudameris(TEspecieDocumento Especie);
