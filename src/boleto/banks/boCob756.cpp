// Sicoob (756).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("SICOOB");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    const TboCedente& cedente = ATitulo.Cedente();
    // The digit comes from the agency as stored, the beneficiary code padded to 9 followed by its
    // own digit, and the nosso número padded to 7.
    return DigitoNossoNumeroSicoob(cedente.ContaBancaria().CodigoAgencia(),
                                   QString(Zeros(cedente.CodigoCedente(), 9)
                                           + Zeros(cedente.DigitoCodigoCedente(), 1)),
                                   QString(Zeros(ATitulo.NossoNumero(), 7)));
}

QString CedenteSemZeros(const TboCedente& cedente)
{
    // Leading zeros are stripped before padding to six, so a code stored wider than six characters
    // with leading zeros still fits the six-character slot.
    return Zeros(RetiraZerosEsquerda(cedente.CodigoCedente()), 6);
}

// The instalment is left-aligned: "1" becomes "100".
QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboCedente& cedente = ATitulo.Cedente();
    // Carteira (1), agency (4), carteira again (2), code (6), code digit (1), nosso número (7),
    // its digit (1) and instalment (3) make 25 characters.
    return Zeros(ATitulo.Carteira(), 1) + Zeros(cedente.ContaBancaria().CodigoAgencia(), 4)
        + Zeros(ATitulo.Carteira(), 2) + CedenteSemZeros(cedente)
        + Zeros(cedente.DigitoCodigoCedente(), 1) + Zeros(ATitulo.NossoNumero(), 7)
        + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + Formatar(ATitulo.Parcela(), 3, true, u'0');
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The box shows the agency, a slash, the six-character code and the code digit as stored, with
    // no separator before the digit.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + CedenteSemZeros(cedente)
        + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 7);
    // The digit is printed only when the account's flag is 1, and it is the stored digit rather
    // than a fresh calculation.
    if (conta.ImprimirDigitoBoleto() == 1)
        ANossoNumero += u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 1);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco756()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    // The shown table puts 756 among the codes whose file operations do nothing and return false.
    regras.GerarRemessa = OperacoesArquivoBanco(u"756").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"756").LerRetorno;
    return regras;
}
