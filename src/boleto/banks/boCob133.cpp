// Cresol (133).
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("CRESOL");
}

} // namespace

TboBancoRegras regrasTboBanco133()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    // The digit, free field and display all come from the shared 133 model. A change there also
    // reaches the other banks that register it.
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    regras.FormatarBoleto = FormatarBoletoModelo133;
    regras.GerarRemessa = OperacoesArquivoBanco(u"133").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"133").LerRetorno;
    return regras;
}
