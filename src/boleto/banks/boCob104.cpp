// Caixa (104).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("Caixa Econ. Federal");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), 17)));
}

QString CodigoCedenteBanco(const TboCedente& ACedente)
{
    // The Cedente7posicoes flag picks width 7 or 6 for the beneficiary code, in both the barcode
    // and the display.
    return Zeros(ACedente.CodigoCedente(), ACedente.Cedente7posicoes() ? 7 : 6);
}

// The beneficiary, then the 17-digit number in the bank's order (characters
// 3-5, 1, 6-8, 2, 9-17), then the base-9 digit of those 24.
QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const QString numero = Zeros(ATitulo.NossoNumero(), 17);
    QString campo = CodigoCedenteBanco(cedente);
    // A six-digit code is followed by its one-digit check, so both forms give 7 characters before
    // the number.
    if (!cedente.Cedente7posicoes())
        campo += Zeros(cedente.DigitoCodigoCedente(), 1);
    // Example: number "00012345678901234" contributes "012", "0", "345", "0" and "678901234",
    // which gives "01203450678901234".
    campo.append(CopiarView(numero, 3, 3))
        .append(CopiarView(numero, 1, 1))
        .append(CopiarView(numero, 6, 3))
        .append(CopiarView(numero, 2, 1))
        .append(CopiarView(numero, 9, 9));
    // 7 + 17 = 24 characters, then the check digit over all of them, appended last.
    return campo + Modulo11(campo);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 4) + u'/' + CodigoCedenteBanco(cedente)
        + u'-' + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(ATitulo.NossoNumero(), 17) + u'-' + CalcularDigitoNossoNumero(ATitulo);
    // The carteira goes through Formatar here, not through the zero-padding used elsewhere.
    ACarteira = Formatar(ATitulo.Carteira(), 2);
    // An especie that is not in the Caixa table prints empty.
    AEspecieDocumento = EspecieCaixa(ATitulo.EspecieDocumento());
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

TboBancoRegras regrasTboBanco104()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"104").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"104").LerRetorno;
    return regras;
}
