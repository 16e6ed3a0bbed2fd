// Banestes (021).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("BANESTES");
}

// Two digits: base 9, then base 10 over the number followed by the first.
QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Both digits start from the 8-digit padded number. The second also covers the first, so a
    // change to the first changes the second.
    const QString numero = Zeros(ATitulo.NossoNumero(), 8);
    const QString digito1 = Modulo11(numero);
    return digito1 + Modulo11(QString(numero + digito1), 10);
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // The account and its digit are joined before cutting. Only the first 11 characters of the
    // joined text are kept, then padded to 11.
    const QString contaComDigito = conta.NumeroConta() + conta.DigitoConta();
    // Number 8 + account 11 + the fixed "4021" = 23 characters. DigitosChaveASBACE appends two
    // more, for 25.
    const QString chave = Zeros(ATitulo.NossoNumero(), 8) + Zeros(CopiarView(contaComDigito, 1, 11), 11)
        + QStringLiteral("4021");
    return chave + DigitosChaveASBACE(chave);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The beneficiary code is eleven wide here, with its digit after a dash.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + Zeros(cedente.CodigoCedente(), 11) + u'-'
        + cedente.DigitoCodigoCedente();
    // The display shows the 8-digit number, a dash, then both check digits together.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 8) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco021()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"021").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"021").LerRetorno;
    return regras;
}
