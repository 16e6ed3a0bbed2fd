// ASA (594), on the layout of bank 212.
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("ASA SCD.");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'/' + CedenteW(ATitulo) + u'-'
        + cedente.DigitoCodigoCedente();
    // The first eleven characters, where the free field keeps the last ten.
    ANossoNumero = InicioZeros(ATitulo.NossoNumero(), 11) + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    UsoBancoF7(ATitulo, AUsoBanco);
}

} // namespace

TboBancoRegras regrasTboBanco594()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = DigitoModelo212;
    regras.GetCampoLivreCodigoBarra = CampoLivreModelo212;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"594").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"594").LerRetorno;
    return regras;
}
