// Sudameris (347).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("SUDAMERIS");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Modulo11 runs over carteira at width 2 and nosso número at width 6. Neither the free field
    // nor the printed nosso número in this file uses this digit.
    return Modulo11(QString(Zeros(ATitulo.Carteira(), 2) + Zeros(ATitulo.NossoNumero(), 6)));
}

// The digit that ties nosso número, agency and beneficiary together; it
// stands in the free field and in the printed agency box.
QString DigitoAgenciaCedente(const TboTitulo& ATitulo)
{
    // The input is 13 + 4 + 7 = 24 characters. A change to any of nosso número, agency or code
    // changes the digit.
    return Modulo10(QString(Zeros(ATitulo.NossoNumero(), 13)
                            + Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4)
                            + Zeros(ATitulo.Cedente().CodigoCedente(), 7)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // Agency 4 + code 7 + the combined digit + nosso número 13 make 25 characters.
    return Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4)
        + Zeros(ATitulo.Cedente().CodigoCedente(), 7) + DigitoAgenciaCedente(ATitulo)
        + Zeros(ATitulo.NossoNumero(), 13);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    // The box shows the same three parts that open the free field, separated by dots:
    // "AAAA.CCCCCCC.D".
    AAgenciaCodigoCedente = Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4) + u'.'
        + Zeros(ATitulo.Cedente().CodigoCedente(), 7) + u'.' + DigitoAgenciaCedente(ATitulo);
    // The nosso número is printed at width 13 with no digit at all.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 13);
    ACarteira = Formatar(ATitulo.Carteira(), 2);
    // EspecieSudameris maps the espécie from the title's document kind instead of using a fixed
    // "DM".
    AEspecieDocumento = EspecieSudameris(ATitulo.EspecieDocumento());
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco347()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"347").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"347").LerRetorno;
    return regras;
}
