#pragma once

#include "boleto/output/FormulariosBoleto.h"

#include <QString>
#include <QStringList>

class TboTitulo;

// Filling a new form from a title. The title is only read, except that
// building its barcode sets or clears its ChaveASBACE. Errors of the
// nosso número check, of the bank's FormatarBoleto, of the barcode and of
// the QR code reach the caller.
void PrepararBoleto(TboTitulo& ATitulo, TBoleto& ABoleto);
void PrepararBoleto021(TboTitulo& ATitulo, TBoleto021& ABoleto021);
void PrepararBoleto104(TboTitulo& ATitulo, TBoleto104& ABoleto104);
void PrepararBoletoSemRegistro(TboTitulo& ATitulo, TBoletoSemRegistro& ABoleto);

// The five texts the bank's FormatarBoleto may change, plus the CIP.
struct ValoresBoleto {
    QString AgenciaCodigoCedente;
    QString NossoNumero;
    QString Carteira;
    QString EspecieDocumento;
    QString UsoBanco;
    QString CIP;
};

// Working values of a filling; `semRegistro` for the unregistered form
// (agency/code is the beneficiary code, no check digit). Throws
// "Nosso Número em branco ou Inválido (...)!" or a ConversionError.
ValoresBoleto CalcularValoresBoleto(const TboTitulo& ATitulo, bool semRegistro);

// Which instruction lines a form lists besides the generated ones.
struct RegraInstrucoes {
    bool proprias329Primeiro; // bank 329 lists the title's own lines first
    int linhasCorrespondente320; // 0, 2 or 3 lines for correspondent bank 320
};

QStringList InstrucoesBoleto(const TboTitulo& ATitulo, RegraInstrucoes regra);
