// Bradesco (237) and its correspondent variants.
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

const QString& Correspondente(const TboTitulo& ATitulo)
{
    // Returned by reference. An empty value selects the default branches below.
    return ATitulo.Cedente().ContaBancaria().BancoCorrespondente();
}

// Through correspondent 422 the number carries the current year and a
// check digit of its own.
QString NossoNumeroCorrespondente422(const TboTitulo& ATitulo)
{
    // Two-digit year + 8-digit number + the ModuloSafra check over that padded number. The year
    // comes from the clock at each call.
    const QString numero = Zeros(ATitulo.NossoNumero(), 8);
    return AnoCorrenteDoisDigitos() + numero + ModuloSafra(numero);
}

QString GetNomeBanco()
{
    return QStringLiteral("BRADESCO S.A.");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    const QString& correspondente = Correspondente(ATitulo);
    const QString carteira = Zeros(ATitulo.Carteira(), 2);
    // For correspondent 320: carteira 2 + correspondent agency 2 + number 9 = 13 characters go
    // into RegraP.
    if (correspondente == u"320")
        return RegraP(QString(carteira + Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgenciaCorrespondente(), 2)
                              + Zeros(ATitulo.NossoNumero(), 9)));
    if (correspondente == u"422")
        return RegraP(QString(carteira + NossoNumeroCorrespondente422(ATitulo)));
    // Every other correspondent, or none, uses carteira 2 + number 11.
    return RegraP(QString(carteira + Zeros(ATitulo.NossoNumero(), 11)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    const QString& correspondente = conta.BancoCorrespondente();
    // Only 422 changes the number in the free field. For 320 this field uses the plain 11-digit
    // number, even though its digit is computed differently.
    const QString numero = correspondente == u"422" ? NossoNumeroCorrespondente422(ATitulo)
                                                    : Zeros(ATitulo.NossoNumero(), 11);
    // For 229 and 707 the beneficiary code replaces the account number; both are seven wide.
    const QString contaOuCedente = correspondente == u"229" || correspondente == u"707"
        ? Zeros(ATitulo.Cedente().CodigoCedente(), 7)
        : Zeros(conta.NumeroConta(), 7);
    // Agency 4 + carteira 2 + number + 7 + the fixed "0". With the plain number this comes to 25
    // characters.
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(ATitulo.Carteira(), 2) + numero + contaOuCedente + u'0';
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    const QString& correspondente = conta.BancoCorrespondente();
    const QString& nossoNumero = ATitulo.NossoNumero();
    // The digit is worked out once, before the branches, and all three branches print it.
    const QString digito = CalcularDigitoNossoNumero(ATitulo);
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    AEspecieDocumento = QStringLiteral("DM");
    // Example: "12345678901" prints as the three-digit carteira, "1234", "5678901" and the digit.
    // These are the first four and last seven characters, padded separately.
    if (correspondente.isEmpty() && conta.NossoNumeroRegraPadrao() == 1) {
        ANossoNumero = Zeros(ATitulo.Carteira(), 3) + u'/' + InicioZeros(nossoNumero, 4) + u'/'
            + Zeros(nossoNumero, 7) + u'-' + digito;
        ACarteira = Zeros(ATitulo.Carteira(), 3);
        UsoBancoF7(ATitulo, AUsoBanco);
    } else if (correspondente == u"422") {
        // The printed check digit is taken over the number as stored.
        ANossoNumero = Zeros(ATitulo.Carteira(), 2) + u'/' + AnoCorrenteDoisDigitos() + Zeros(nossoNumero, 8)
            + ModuloSafra(nossoNumero) + u'-' + digito;
        ACarteira = Zeros(ATitulo.Carteira(), 2);
        const QString usoBanco = UsoBancoAparado(ATitulo);
        // The trimmed bank-use text is used, or "CIP130" when it is empty.
        AUsoBanco = usoBanco.isEmpty() ? QStringLiteral("CIP130") : usoBanco;
    } else {
        ANossoNumero = Zeros(ATitulo.Carteira(), 2) + u'/' + Zeros(nossoNumero, 11) + u'-' + digito;
        ACarteira = Zeros(ATitulo.Carteira(), 2);
        // The default branch prints the bank-use text untrimmed, with the carteira at two digits.
        AUsoBanco = conta.UsoBanco();
    }
}

} // namespace

TboBancoRegras regrasTboBanco237()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"237").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"237").LerRetorno;
    return regras;
}
