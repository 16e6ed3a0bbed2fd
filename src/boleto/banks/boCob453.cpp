// Banco Rural (453).
#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("BANCO RURAL");
}

// Contract type, number and digit: the account's part of the key.
QString Contrato(const TboContaBancaria& conta)
{
    // The contract part is 2 + 7 + 1 = 10 characters, and both the digit and the free field use
    // it.
    return Zeros(conta.TipoContrato(), 2) + Zeros(conta.NumeroContrato(), 7)
        + Zeros(conta.DigitoContrato(), 1);
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // ModuloRural's result is read as an integer and turned into its complement to 10: a remainder
    // of 3 gives 7, and 0 stays 0 instead of becoming 10. Text that QString::toInt cannot parse
    // reads as 0 and so gives digit 0.
    const int resto = ModuloRural(QString(Zeros(conta.CodigoAgencia(), 4) + Contrato(conta)
                                          + Zeros(ATitulo.NossoNumero(), 7)))
                          .toInt();
    return QString::number(resto == 0 ? 0 : 10 - resto);
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // '0' + agency 3 + contract 10 + nosso número 7 + digit 1 + "000" make 25. The agency is 3
    // wide here, although the digit was taken over a 4-wide agency.
    return u'0' + Zeros(conta.CodigoAgencia(), 3) + Contrato(conta) + Zeros(ATitulo.NossoNumero(), 7)
        + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + QStringLiteral("000");
}

// The bank-use box is always written, even from a blank text.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // The printed box uses TipoConta, NumeroConta and DigitoConta, not the contract fields of the
    // bar code: "AAAA TT.CCCCCCC-D".
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u' ' + Zeros(conta.TipoConta(), 2) + u'.'
        + Zeros(conta.NumeroConta(), 7) + u'-' + conta.DigitoConta();
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 7) + u'-' + ATitulo.DigitoNossoNumero();
    // The carteira is fixed at "CV", whatever the title holds.
    ACarteira = QStringLiteral("CV");
    AEspecieDocumento = QStringLiteral("DM");
    // The bank-use text is widened to 10 characters.
    AUsoBanco = Zeros(conta.UsoBanco(), 10);
}

} // namespace

TboBancoRegras regrasTboBanco453()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"453").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"453").LerRetorno;
    return regras;
}
