// C6 Bank (336).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("C6 BANK");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // RegraP runs over carteira at width 3 followed by nosso número at width 10. These are the
    // same 13 characters that FormatarBoleto prints before the digit.
    return RegraP(QString(Zeros(ATitulo.Carteira(), 3) + Zeros(ATitulo.NossoNumero(), 10)));
}

// The last character tells the bank how the boleto is printed.
QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // The widths 12 + 10 + 2 + 1 make 25. A TipoImpressaoBoleto() of 0 ends the field with '3',
    // and any other value ends it with '4'. The carteira is 2 wide here but 3 wide in the digit
    // and the printed box.
    return Zeros(ATitulo.Cedente().CodigoCedente(), 12) + Zeros(ATitulo.NossoNumero(), 10)
        + Zeros(ATitulo.Carteira(), 2) + (ATitulo.TipoImpressaoBoleto() == 0 ? u'3' : u'4');
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    // The printed form is the 13 characters fed to RegraP with the digit appended directly, with
    // no separator.
    ANossoNumero = Zeros(ATitulo.Carteira(), 3) + Zeros(ATitulo.NossoNumero(), 10)
        + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    // The bank-use text is copied as stored, without the trimming UsoBancoAparado applies in other
    // banks.
    AUsoBanco = conta.UsoBanco();
}

} // namespace

TboBancoRegras regrasTboBanco336()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"336").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"336").LerRetorno;
    return regras;
}
