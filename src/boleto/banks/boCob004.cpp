// Banco do Nordeste (004).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("BANCO DO NORDESTE");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // The digit covers only the 7-digit number, without agency or account.
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), 7)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Agency 4 + account 7 + account digit 1 + number 7 + digit 1 + carteira 2 + "000" = 25
    // characters. Width 1 keeps each digit to a single character.
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.NumeroConta(), 7) + Zeros(conta.DigitoConta(), 1)
        + Zeros(ATitulo.NossoNumero(), 7) + Zeros(CalcularDigitoNossoNumero(ATitulo), 1)
        + Zeros(ATitulo.Carteira(), 2) + QStringLiteral("000");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The beneficiary code is seven wide, with its digit after a dash.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + Zeros(cedente.CodigoCedente(), 7) + u'-' + cedente.DigitoCodigoCedente();
    // The printed number uses the same 7-digit padding as the digit, so the display and the
    // barcode show the same number.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 7) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco004()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    // Remittance and return handling come from the file operations built for code "004".
    regras.GerarRemessa = OperacoesArquivoBanco(u"004").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"004").LerRetorno;
    return regras;
}
