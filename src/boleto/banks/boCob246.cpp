// ABC do Brasil (246).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("ABC do Brasil");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    return DigitoModelo212(ATitulo);
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    return CampoLivreModelo212(ATitulo);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 5) + u'/' + Zeros(cedente.CodigoCedente(), 8)
        + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.DigitoAgencia(), 1) + u'/'
        + Zeros(ATitulo.Carteira(), 3) + u'/' + Zeros(ATitulo.NossoNumero(), 10) + u'-'
        + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco246()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"246").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"246").LerRetorno;
    return regras;
}
