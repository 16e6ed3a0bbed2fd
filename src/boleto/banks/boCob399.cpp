// HSBC (399), registered and non-registered collection.
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("HSBC");
}

bool NaoRegistrada(const TboTitulo& ATitulo)
{
    // Only 0 counts as non-registered. Any other value takes the registered rules for the digit
    // and the free field.
    return ATitulo.CobrancaRegistrada() == 0;
}

QString DigitoRegistrada(const TboTitulo& ATitulo)
{
    // This passes 7 as Modulo11's second argument over nosso número at width 10; the
    // non-registered path omits that argument.
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), 10)), 7);
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Non-registered titles take Modulo11 over the nosso número as stored, without widening it.
    if (NaoRegistrada(ATitulo))
        return Modulo11(ATitulo.NossoNumero());
    return DigitoRegistrada(ATitulo);
}

// Accounts of the "637" correspondent carry six account digits and a
// one-character digit; all others five digits and a two-digit digit.
bool ContaDoCorrespondente637(const TboContaBancaria& conta)
{
    // Both tests are needed: a "637" account whose digit is not one character long falls back to
    // the five-digit layout.
    return conta.BancoCorrespondente() == u"637" && conta.DigitoConta().size() == 1;
}

QString CampoLivreNaoRegistrada(const TboTitulo& ATitulo)
{
    const QString& nossoNumero = ATitulo.NossoNumero();
    // Without its last three characters; fewer than three leave nothing.
    const QString semFinal = Copiar(nossoNumero, 1, nossoNumero.size() - 3);
    // Code 7 + shortened nosso número 13 + Julian date 4 + '2' make 25 characters.
    return Zeros(ATitulo.Cedente().CodigoCedente(), 7) + Zeros(semFinal, 13)
        + Zeros(ATitulo.DataJuliana(), 4) + u'2';
}

QString CampoLivreRegistrada(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Either branch gives seven characters when the digit has the expected length: 6 + 1 or 5 + 2.
    const QString conta637 = ContaDoCorrespondente637(conta)
        ? QString(Zeros(conta.NumeroConta(), 6) + conta.DigitoConta())
        : QString(Zeros(conta.NumeroConta(), 5) + Zeros(conta.DigitoConta(), 2));
    // Nosso número 10 + digit 1 + agency 4 + account 7 + "001" make 25 characters.
    return Zeros(ATitulo.NossoNumero(), 10) + DigitoRegistrada(ATitulo)
        + Zeros(conta.CodigoAgencia(), 4) + conta637 + QStringLiteral("001");
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    return NaoRegistrada(ATitulo) ? CampoLivreNaoRegistrada(ATitulo) : CampoLivreRegistrada(ATitulo);
}

// The carteira is never written; the other boxes only for registered titles.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString&, QString& AEspecieDocumento, QString& AUsoBanco)
{
    AEspecieDocumento.clear();
    // This tests for exactly 1, unlike NaoRegistrada. For any other value the espécie is still
    // cleared, but agency, nosso número and bank-use keep the caller's text.
    if (ATitulo.CobrancaRegistrada() != 1)
        return;
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // This is the same choice as in CampoLivreRegistrada, with a hyphen before the digit:
    // "CCCCCC-D" or "CCCCC-DD".
    const QString contaDigito = ContaDoCorrespondente637(conta)
        ? QString(Zeros(conta.NumeroConta(), 6) + u'-' + conta.DigitoConta())
        : QString(Zeros(conta.NumeroConta(), 5) + u'-' + Zeros(conta.DigitoConta(), 2));
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + contaDigito;
    // This prints the digit stored on the title rather than calling DigitoRegistrada.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 10) + u'-' + ATitulo.DigitoNossoNumero();
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco399()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"399").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"399").LerRetorno;
    return regras;
}
