// Banco Fibra (224).
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("BANCO FIBRA");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The agency is four wide and the code nine wide, with its digit appended directly. The 212
    // display uses five and eight.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + Zeros(cedente.CodigoCedente(), 9)
        + cedente.DigitoCodigoCedente();
    // The number is shown without the agency digit, but its check is the same DigitoModelo212 that
    // the barcode uses.
    ANossoNumero = Zeros(conta.CodigoAgencia(), 4) + u'/' + Zeros(ATitulo.Carteira(), 3) + u'/'
        + Zeros(ATitulo.NossoNumero(), 10) + u'-' + DigitoModelo212(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    // The bank-use text goes out untrimmed.
    AUsoBanco = conta.UsoBanco();
}

} // namespace

TboBancoRegras regrasTboBanco224()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    // The digit and free field come from the 212 model. Only the display is this bank's own.
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"224").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"224").LerRetorno;
    return regras;
}
