// ASA (594), on the layout of bank 212.
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("ASA SCD.");
}

} // namespace

TboBancoRegras regrasTboBanco594()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    // The shared model-212 digit and free field are paired with FormatarBoletoInicio11 for the
    // printed boxes. Only the name is defined here, and the file operations come from
    // OperacoesArquivoBanco for "594".
    regras.FormatarBoleto = FormatarBoletoInicio11;
    regras.GerarRemessa = OperacoesArquivoBanco(u"594").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"594").LerRetorno;
    return regras;
}
