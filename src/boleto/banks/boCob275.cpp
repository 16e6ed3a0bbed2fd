// Banco Real (275).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco Real S.A.");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Modulo10 runs over nosso número at width 15, then agency at width 4, then account at width
    // 7. The free field below never calls this digit; only the printed nosso número shows it.
    return Modulo10(QString(Zeros(ATitulo.NossoNumero(), 15) + Zeros(conta.CodigoAgencia(), 4)
                            + Zeros(conta.NumeroConta(), 7)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // The widths 4, 7, 1 and 13 add up to the 25 characters of the free field. Nosso número is 13
    // wide here, not the 15 used for its digit.
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.NumeroConta(), 7) + Zeros(conta.DigitoConta(), 1)
        + Zeros(ATitulo.NossoNumero(), 13);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // The box reads "AAAA/CCCCCCC-D", with the account digit appended as stored and not widened.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + Zeros(conta.NumeroConta(), 7) + u'-'
        + conta.DigitoConta();
    // The digit is recomputed here instead of read from the title, so it always matches
    // CalcularDigitoNossoNumero.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 15) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 1);
    // The espécie box is always left blank for this bank.
    AEspecieDocumento.clear();
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each entry of the table points at this file's functions. GerarRemessa and LerRetorno each come
// from an OperacoesArquivoBanco built with "275".
TboBancoRegras regrasTboBanco275()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"275").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"275").LerRetorno;
    return regras;
}
