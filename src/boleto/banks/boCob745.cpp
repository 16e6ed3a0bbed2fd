// Citibank (745).
#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("CITIBANK");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // ModuloCitibank runs over nosso número at width 11.
    return ModuloCitibank(QString(Zeros(ATitulo.NossoNumero(), 11)));
}

QString Convenio(const TboTitulo& ATitulo)
{
    // Surrounding blanks are trimmed first, so they never count toward the 9 characters.
    return Zeros(ATitulo.Cedente().CodigoConvenio().trimmed(), 9);
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // '3' + carteira 3 + convênio 9 + nosso número 11 + digit 1 make 25 characters.
    return u'3' + Zeros(ATitulo.Carteira(), 3) + Convenio(ATitulo) + Zeros(ATitulo.NossoNumero(), 11)
        + CalcularDigitoNossoNumero(ATitulo);
}

// Only the two duplicata kinds have a code; any other kind, and the
// carteira, keep the caller's text.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString&, QString& AEspecieDocumento, QString& AUsoBanco)
{
    AAgenciaCodigoCedente =
        Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4) + u'/' + Convenio(ATitulo);
    // The printed nosso número uses width 10 and the stored digit, while the free field uses width
    // 11 and recomputes the digit.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 10) + u'-' + ATitulo.DigitoNossoNumero();
    if (ATitulo.EspecieDocumento() == edDuplicataMercantil)
        AEspecieDocumento = QStringLiteral("DM");
    else if (ATitulo.EspecieDocumento() == edDuplicataMercantialIndicacao)
        AEspecieDocumento = QStringLiteral("DMI");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "745".
TboBancoRegras regrasTboBanco745()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"745").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"745").LerRetorno;
    return regras;
}
