// Banco Industrial do Brasil (604), on the layout of bank 212.
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("BANCO INDUSTRIAL DO BRASIL");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The agency and its digit (4 + 1) are built once and reused at the start of both printed
    // boxes.
    const QString agencia = Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.DigitoAgencia(), 1);
    // The cedente code at width 8 and its digit are joined with no separator.
    AAgenciaCodigoCedente = agencia + u'/' + Zeros(cedente.CodigoCedente(), 8)
        + Zeros(cedente.DigitoCodigoCedente(), 1);
    // The printed nosso número reads "AAAAD/CCC/NNNNNNNNNN-D", with agency and carteira before the
    // number. Its digit is the one stored on the title.
    ANossoNumero = agencia + u'/' + Zeros(ATitulo.Carteira(), 3) + u'/' + Zeros(ATitulo.NossoNumero(), 10)
        + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// The digit and free field come from the shared model-212 routines; only the name and the printed
// boxes are defined here.
TboBancoRegras regrasTboBanco604()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"604").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"604").LerRetorno;
    return regras;
}
