// Banco Real ABN AMRO (356).
#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco Real ABN AMRO");
}

// Agency and account, the seven digits that follow the agency everywhere.
QString AgenciaConta(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.NumeroConta(), 7);
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Modulo10 runs over nosso número at width 15 followed by the 11 characters from AgenciaConta.
    return Modulo10(QString(Zeros(ATitulo.NossoNumero(), 15) + AgenciaConta(ATitulo)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const QString agenciaConta = AgenciaConta(ATitulo);
    // The free field uses nosso número at width 13, and its middle digit is taken over those 13
    // plus agency and account, 24 characters in all. It is not the 15-wide digit from
    // CalcularDigitoNossoNumero, so the two digits can differ.
    const QString nossoNumero = Zeros(ATitulo.NossoNumero(), 13);
    // Agency/account 11 + digit 1 + nosso número 13 make 25 characters.
    return agenciaConta + Modulo10(QString(nossoNumero + agenciaConta)) + nossoNumero;
}

// The printed box takes its digit over a seven-digit nosso número, not the
// thirteen of the free field.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    const QString nossoNumero = Zeros(ATitulo.NossoNumero(), 7);
    // The character after the account is the Modulo10 result over the seven-digit nosso número,
    // agency and account. It is not the account's own digit.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + Zeros(conta.NumeroConta(), 7) + u'-'
        + Modulo10(QString(nossoNumero + AgenciaConta(ATitulo)));
    // The nosso número is printed at width 7 with no separate digit.
    ANossoNumero = nossoNumero;
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "356".
TboBancoRegras regrasTboBanco356()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"356").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"356").LerRetorno;
    return regras;
}
