// Daycoval (707), on the layout of bank 212.
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("DAYCOVAL");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The agency digit and the cedente digit are appended as stored, without widening.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + Zeros(cedente.CodigoCedente(), 7) + u'-' + cedente.DigitoCodigoCedente();
    // Agency and digit, carteira and nosso número are separated by slashes, ending in the title's
    // stored digit.
    ANossoNumero = Zeros(conta.CodigoAgencia(), 4) + conta.DigitoAgencia() + u'/' + Zeros(ATitulo.Carteira(), 3)
        + u'/' + Zeros(ATitulo.NossoNumero(), 10) + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    // The bank-use text is copied untrimmed, unlike files that use UsoBancoAparado.
    AUsoBanco = conta.UsoBanco();
}

} // namespace

// The shared model-212 routines supply the digit and the free field; only the name and the printed
// boxes are defined here.
TboBancoRegras regrasTboBanco707()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"707").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"707").LerRetorno;
    return regras;
}
