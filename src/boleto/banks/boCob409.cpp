// Unibanco (409).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/banks/RegrasComuns.h"
#include "common/DayCount.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

QString GetNomeBanco()
{
    return QStringLiteral("UNIBANCO");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo)
{
    // Modulo11 runs over nosso número at width 10.
    return Modulo11(QString(Zeros(ATitulo.NossoNumero(), 10)));
}

// Second digit of the free field and of the printed nosso número.
QString SegundoDigito(const TboTitulo& ATitulo, const QString& ADigito)
{
    // Modulo11 runs over '1', the 10-wide nosso número and the first digit, which is 12
    // characters. Any change to the first digit changes this one too.
    return Modulo11(QString(u'1' + Zeros(ATitulo.NossoNumero(), 10) + ADigito));
}

QString VencimentoAAMMDD(TDateTime AData)
{
    // DayCount::toDate turns the TDateTime into a QDate first. Each part is padded to two digits;
    // for example, a year ending in 07, month 3 and day 9 give "070309".
    const QDate data = DayCount::toDate(AData);
    return QStringLiteral("%1%2%3")
        .arg(data.year() % 100, 2, 10, QChar(u'0'))
        .arg(data.month(), 2, 10, QChar(u'0'))
        .arg(data.day(), 2, 10, QChar(u'0'));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // The digit is computed once and passed to SegundoDigito, so both digits in the field come
    // from the same value.
    const QString digito = CalcularDigitoNossoNumero(ATitulo);
    // "04" + due date 6 + agency 4 + agency digit 1 + nosso número 10 + two digits make 25. The
    // due date is part of the bar code, so changing it changes the free field.
    return QStringLiteral("04") + VencimentoAAMMDD(ATitulo.DataVencimento())
        + Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.DigitoAgencia(), 1)
        + Zeros(ATitulo.NossoNumero(), 10) + digito + SegundoDigito(ATitulo, digito);
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The box reads "AAAA-D/CCCCCC-D", with the agency digit and the cedente digit each at width
    // 1.
    AAgenciaCodigoCedente = Formatar(conta.CodigoAgencia(), 4, false) + u'-'
        + Zeros(conta.DigitoAgencia(), 1) + u'/' + Zeros(cedente.CodigoCedente(), 6) + u'-'
        + Zeros(cedente.DigitoCodigoCedente(), 1);
    // The printed form uses the title's stored digit, while the free field recomputes it. In both
    // places the second digit comes from SegundoDigito over whichever first digit is used.
    const QString digito = ATitulo.DigitoNossoNumero();
    // The layout is "1/NNNNNNNNNND/S", and its leading "1" is the same '1' that SegundoDigito puts
    // in front of its input.
    ANossoNumero = QStringLiteral("1/") + Zeros(ATitulo.NossoNumero(), 10) + digito + u'/'
        + SegundoDigito(ATitulo, digito);
    ACarteira = Formatar(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

} // namespace

// Each table entry points at this file's functions. The file operations come from
// OperacoesArquivoBanco built with "409".
TboBancoRegras regrasTboBanco409()
{
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"409").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"409").LerRetorno;
    return regras;
}
