// Sicredi (748).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("SICREDI");
}

// The beneficiary code, or the account number when the code is zero.
QString Cedente5(const TboTitulo& ATitulo)
{
    // The zero test is made on the padded five characters, the same ones that go into the digit
    // and the barcode.
    const QString cedente = Zeros(ATitulo.Cedente().CodigoCedente(), 5);
    if (cedente == u"00000")
        return Zeros(ATitulo.Cedente().ContaBancaria().NumeroConta(), 5);
    return cedente;
}

QString AgenciaPostoCedente(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Agency (4), posto (2) and beneficiary (5) make the 11-character prefix that both the nosso
    // número digit and the barcode free field use.
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.PostoAgencia(), 2) + Cedente5(ATitulo);
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // The digit is Modulo11 over 19 characters: the 11-character prefix followed by the nosso
    // número padded to 8.
    return Modulo11(QString(AgenciaPostoCedente(ATitulo) + Zeros(ATitulo.NossoNumero(), 8)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    // A registered collection (value 1) is type 1; any other value gives type 3.
    const QChar tipoCobranca = ATitulo.CobrancaRegistrada() == 1 ? u'1' : u'3';
    // Pieces of 1, 1, 9, 11 and 2 characters make 24; the nosso número and its digit together fill
    // the 9-character slot.
    const QString campo = tipoCobranca + Zeros(ATitulo.Carteira(), 1)
        + Zeros(QString(ATitulo.NossoNumero() + CalcularDigitoNossoNumero(ATitulo)), 9)
        + AgenciaPostoCedente(ATitulo) + QStringLiteral("10");
    // The free field's own Modulo11 digit over those 24 characters makes it 25 long.
    return campo + Modulo11(campo);
}

// The printed box shows the beneficiary code itself, never the account
// number that stands in for a zero code in the digit.
void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'.' + conta.PostoAgencia() + u'.'
        + Zeros(cedente.CodigoCedente(), 5);
    const QString& nossoNumero = ATitulo.NossoNumero();
    // Printed as characters 1–2, a slash, characters 3–8, a dash and the stored digit, which is
    // not recomputed here.
    ANossoNumero = Zeros(CopiarView(nossoNumero, 1, 2), 2) + u'/' + Zeros(CopiarView(nossoNumero, 3, 6), 6)
        + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    UsoBancoF7(ATitulo, AUsoBanco);
}

} // namespace

TboBancoRegras regrasTboBanco748()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    // The shown table puts 748 among the codes whose writer and reader do nothing and return
    // false; each call builds a whole pair and only one member is kept.
    regras.GerarRemessa = OperacoesArquivoBanco(u"748").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"748").LerRetorno;
    return regras;
}
