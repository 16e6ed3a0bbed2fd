// QI SCD (329).
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("QI SCD");
}

// The printed number shows the first eleven characters, while the barcode
// and the digit use the last eleven.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 4) + u'/' + CedenteW(ATitulo) + u'-'
        + cedente.DigitoCodigoCedente();
    ANossoNumero = InicioZeros(ATitulo.NossoNumero(), 11) + u'-' + DigitoModelo133(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    UsoBancoF7(ATitulo, AUsoBanco);
}

} // namespace

TboBancoRegras regrasTboBanco329()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo133;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo133;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"329").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"329").LerRetorno;
    return regras;
}
