// Bank Boston (479).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Bank Boston");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Modulo11 runs over nosso número at width 8, yet the free field and the printed box show the
    // number at width 14.
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), 8)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // Code 9 + nosso número 14 + digit 1 + '8' make 25 characters.
    return Zeros(ATitulo.Cedente().CodigoCedente(), 9) + Zeros(ATitulo.NossoNumero(), 14)
        + CalcularDigitoNossoNumero(ATitulo) + u'8';
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    // Agency and code are joined exactly as stored, with no widening.
    AAgenciaCodigoCedente = cedente.ContaBancaria().CodigoAgencia() + u'/' + cedente.CodigoCedente();
    // This prints the digit stored on the title, not a recomputed one.
    ANossoNumero = Formatar(ATitulo.NossoNumero(), 14, false) + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Formatar(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "479".
TboBancoRegras regrasTboBanco479()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"479").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"479").LerRetorno;
    return regras;
}
