// Finaxis (094).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco FINAXIS");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Carteira 2 + number 10 = 12 characters go to RegraP, so the digit can be "P".
    return RegraP(QString(Zeros(ATitulo.Carteira(), 2) + Zeros(ATitulo.NossoNumero(), 10)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // Beneficiary 12 + number 10 + carteira 2 + the fixed "3" = 25 characters. The agency is not
    // part of the field.
    return Zeros(ATitulo.Cedente().CodigoCedente(), 12) + Zeros(ATitulo.NossoNumero(), 10)
        + Zeros(ATitulo.Carteira(), 2) + u'3';
}

// The printed number shows the first ten characters, while the barcode and
// the digit use the last ten.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    // Example: for "123456789012" the display shows "1234567890", while the barcode and the digit
    // use "3456789012".
    ANossoNumero = InicioZeros(ATitulo.NossoNumero(), 10) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    // AUsoBanco changes only when the account's bank-use text is not blank.
    UsoBancoF7(ATitulo, AUsoBanco);
}

} // namespace

TboBancoRegras regrasTboBanco094()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"094").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"094").LerRetorno;
    return regras;
}
