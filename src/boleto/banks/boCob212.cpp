// Banco Original (212).
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral(" Banco Original S/A");
}

} // namespace

TboBancoRegras regrasTboBanco212()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    // The digit, free field and display all come from the shared 212 model. A change there also
    // reaches the other banks that register it.
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoletoModelo212;
    regras.GerarRemessa = OperacoesArquivoBanco(u"212").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"212").LerRetorno;
    return regras;
}
