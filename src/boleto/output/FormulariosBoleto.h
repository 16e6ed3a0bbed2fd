#pragma once

#include "boleto/output/ModeloFormulario.h"

#include <QString>
#include <QStringView>

#include <span>

// The four boleto forms. Each constructor lays out its regions from the
// layout tables; the forms differ only in a few boxes and captions.

// Region names.
inline constexpr QStringView kRegiaoComprovanteEntrega = u"QRBandComprovanteEntrega";
inline constexpr QStringView kRegiaoReciboPagador = u"QRSubDetail1";
inline constexpr QStringView kRegiaoFichaRegistro = u"QRFichaRegistro";
inline constexpr QStringView kRegiaoFichaCompensacao = u"bandDetalhe";

// One of the three main regions: its component-name suffix and the places of
// the beneficiary's name and caption with and without the address line.
struct RegiaoPrincipal {
    QStringView regiao;
    QStringView sufixo;
    QStringView logoGeral;
    int topoNome;
    int topoNomeSemEndereco;
    int topoLegendaNome;
    int topoLegendaNomeSemEndereco;
};

std::span<const RegiaoPrincipal> RegioesPrincipais();

// Banks with a logo picture in the main regions; the Comprovante de Entrega
// has all but 707 and 224.
std::span<const QStringView> BancosComLogo();
bool BancoTemLogo(QStringView codigo, bool comprovanteEntrega);

// Name of the logo picture of a bank in a region ("imgBanco341_3").
QString NomeLogoBanco(QStringView codigo, QStringView sufixo);

class TBoleto : public FormularioBoleto {
public:
    TBoleto();
};

class TBoleto021 : public FormularioBoleto {
public:
    TBoleto021();
};

class TBoleto104 : public FormularioBoleto {
public:
    TBoleto104();
};

class TBoletoSemRegistro : public FormularioBoleto {
public:
    TBoletoSemRegistro();
};
