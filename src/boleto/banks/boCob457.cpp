// UY3 (457), on the layout of bank 133.
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("UY3");
}

} // namespace

// Only the name is defined here. The digit, free field and printed boxes come from the shared
// model-133 routines, and the file operations come from OperacoesArquivoBanco for "457".
TboBancoRegras regrasTboBanco457()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    regras.FormatarBoleto = FormatarBoletoModelo133;
    regras.GerarRemessa = OperacoesArquivoBanco(u"457").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"457").LerRetorno;
    return regras;
}
