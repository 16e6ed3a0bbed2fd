// UY3 (457), on the layout of bank 133.
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("UY3");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(ATitulo.Carteira(), 2) + u'/' + Zeros(ATitulo.NossoNumero(), 11) + u'-'
        + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = conta.UsoBanco();
}

} // namespace

TboBancoRegras regrasTboBanco457()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"457").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"457").LerRetorno;
    return regras;
}
