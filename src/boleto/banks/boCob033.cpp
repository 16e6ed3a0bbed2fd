// Santander (033).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

bool NossoNumeroCurto(const TboTitulo& ATitulo)
{
    // Seven characters or fewer counts as short. An empty number is short too and ends up as
    // twelve zeros.
    return ATitulo.NossoNumero().size() <= 7;
}

// Twelve digits: a short number is padded to 7 and preceded by five zeros.
QString NossoNumeroBanco(const TboTitulo& ATitulo)
{
    // Example: number "123" gives "00000" + "0000123" = "000000000123".
    if (NossoNumeroCurto(ATitulo))
        return QStringLiteral("00000") + Zeros(ATitulo.NossoNumero(), 7);
    return Zeros(ATitulo.NossoNumero(), 12);
}

QString GetNomeBanco()
{
    return QStringLiteral("Santander");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // The digit is taken over 7 or 12 digits, matching the short or long test above.
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), NossoNumeroCurto(ATitulo) ? 7 : 12)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // Fixed "9", beneficiary 7, number 12, digit, fixed "0", then carteira 3.
    return u'9' + Zeros(ATitulo.Cedente().CodigoCedente(), 7) + NossoNumeroBanco(ATitulo)
        + CalcularDigitoNossoNumero(ATitulo) + u'0' + Zeros(ATitulo.Carteira(), 3);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const QString& codigoCedente = cedente.CodigoCedente();
    // A code of up to 7 characters is padded to 7, and a longer one to 9. So an 8-character code
    // gains one leading zero, and no digit follows the code.
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 4) + u'/'
        + Zeros(codigoCedente, codigoCedente.size() <= 7 ? 7 : 9);
    ANossoNumero = NossoNumeroBanco(ATitulo) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco033()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"033").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"033").LerRetorno;
    return regras;
}
