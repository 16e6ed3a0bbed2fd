// Banco Indusval - Voiter (653).
#include "boleto/BancoRegras.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Banco Indusval S. A. - Voiter");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Modulo10 runs over nosso número at width 8. Neither the free field nor the printed box in
    // this file shows this digit.
    return Modulo10(QString(Zeros(ATitulo.NossoNumero(), 8)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // "30000" + nosso número 8 + CodigoEmpresaBanco 8 + "0000" make 25. No check digit and no
    // agency go into this field.
    return QStringLiteral("30000") + Zeros(ATitulo.NossoNumero(), 8)
        + Zeros(ATitulo.Cedente().CodigoEmpresaBanco(), 8) + QStringLiteral("0000");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    // The printed code is CodigoCedente at width 9 with its digit after a hyphen. It is not the
    // 8-wide CodigoEmpresaBanco used in the bar code.
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 4) + u'/'
        + Zeros(cedente.CodigoCedente(), 9) + u'-' + cedente.DigitoCodigoCedente();
    // The nosso número is printed at width 8 with no digit.
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 8);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "653".
TboBancoRegras regrasTboBanco653()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"653").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"653").LerRetorno;
    return regras;
}
