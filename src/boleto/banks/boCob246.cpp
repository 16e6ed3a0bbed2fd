// ABC do Brasil (246).
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("ABC do Brasil");
}

} // namespace

TboBancoRegras regrasTboBanco246()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    // Uses the same shared 212 digit, free field and display as bank 212. Only the name is this
    // bank's own.
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoletoModelo212;
    regras.GerarRemessa = OperacoesArquivoBanco(u"246").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"246").LerRetorno;
    return regras;
}
