// Banco do Brasil (001).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

// A 7-character agreement number selects the 17-digit nosso número.
bool ConvenioSeteDigitos(const TboTitulo& ATitulo)
{
    // Only a length of exactly 7 counts. A 6- or 8-character agreement takes the 11-digit form.
    return ATitulo.Cedente().CodigoConvenio().size() == 7;
}

QString NossoNumeroBanco(const TboTitulo& ATitulo)
{
    return Zeros(ATitulo.NossoNumero(), ConvenioSeteDigitos(ATitulo) ? 17 : 11);
}

QString GetNomeBanco()
{
    return QStringLiteral("Banco do Brasil SA");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // The digit covers the same padded 17- or 11-digit number that the barcode and the display
    // use.
    return Modulo11(NossoNumeroBanco(ATitulo));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Both branches give 25 characters. The seven-digit form is 6 zeros + number 17 + carteira 2.
    // The other form is number 11 + agency 4 + beneficiary 8 + carteira 2.
    if (ConvenioSeteDigitos(ATitulo))
        return QStringLiteral("000000") + NossoNumeroBanco(ATitulo) + Zeros(ATitulo.Carteira(), 2);
    return NossoNumeroBanco(ATitulo) + Zeros(conta.CodigoAgencia(), 4)
        + Zeros(ATitulo.Cedente().CodigoCedente(), 8) + Zeros(ATitulo.Carteira(), 2);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + Zeros(cedente.CodigoCedente(), 8) + u'-' + cedente.DigitoCodigoCedente();
    ANossoNumero = NossoNumeroBanco(ATitulo);
    // The digit is printed only when the account flag is exactly 1. The free field never carries
    // it.
    if (conta.ImprimirDigitoBoleto() == 1)
        ANossoNumero += u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco001()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    // Each call builds the file operations for bank code "001" and takes one member from them.
    regras.GerarRemessa = OperacoesArquivoBanco(u"001").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"001").LerRetorno;
    return regras;
}
