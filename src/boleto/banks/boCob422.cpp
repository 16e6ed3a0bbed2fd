// Banco Safra (422).
#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco Safra");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // ModuloSafra runs over nosso número at width 8.
    return ModuloSafra(QString(Zeros(ATitulo.NossoNumero(), 8)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // '7' + agency 5 + account 8 + cedente digit 1 + nosso número 8 + digit 1 + '2' make 25. The
    // account's NumeroConta is paired here with the cedente's DigitoCodigoCedente.
    return u'7' + Zeros(conta.CodigoAgencia(), 5) + Zeros(conta.NumeroConta(), 8)
        + Zeros(cedente.DigitoCodigoCedente(), 1) + Zeros(ATitulo.NossoNumero(), 8)
        + Zeros(CalcularDigitoNossoNumero(ATitulo), 1) + u'2';
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    // The printed box uses CodigoCedente at width 8, while the free field uses the account's
    // NumeroConta at the same width.
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 5) + u'/'
        + Zeros(cedente.CodigoCedente(), 8) + u'-' + Zeros(cedente.DigitoCodigoCedente(), 1);
    // This prints the digit stored on the title, not a recomputed one.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 8) + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "422".
TboBancoRegras regrasTboBanco422()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"422").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"422").LerRetorno;
    return regras;
}
