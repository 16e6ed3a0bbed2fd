// BMP (274).
#include "boleto/BancoRegras.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco BMP");
}

} // namespace

// Only the bank name is defined here. The check digit, free field and printed boxes come from the
// shared model-133 routines, and the remittance and return-file operations come from
// OperacoesArquivoBanco built for "274".
TboBancoRegras regrasTboBanco274()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    regras.FormatarBoleto = FormatarBoletoModelo133;
    regras.GerarRemessa = OperacoesArquivoBanco(u"274").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"274").LerRetorno;
    return regras;
}
