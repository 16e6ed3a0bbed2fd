// BMP (274).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco BMP");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    return DigitoModelo133(ATitulo);
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    return CampoLivreModelo133(ATitulo);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(ATitulo.Carteira(), 2) + u'/' + Zeros(ATitulo.NossoNumero(), 11) + u'-'
        + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = conta.UsoBanco();
}

} // namespace

TboBancoRegras regrasTboBanco274()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"274").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"274").LerRetorno;
    return regras;
}
