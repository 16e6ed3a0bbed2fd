// QI SCD (329).
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("QI SCD");
}

} // namespace

TboBancoRegras regrasTboBanco329()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    // The shared model-133 digit and free field are paired with FormatarBoletoInicio11 for the
    // printed boxes. Only the name is defined here, and the file operations come from
    // OperacoesArquivoBanco for "329".
    regras.FormatarBoleto = FormatarBoletoInicio11;
    regras.GerarRemessa = OperacoesArquivoBanco(u"329").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"329").LerRetorno;
    return regras;
}
