// Itaú (341).
#include "boleto/BancoRegras.h"
#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "boleto/cnab/ArquivosBanco.h"

namespace {

// Wraps a value and a width into a CampoFormatado whose fill character is '0'. The pieces are then
// joined with + into QStrings.
CampoFormatado comZeros(const QString& valor, int largura) {
    return {valor, largura, false, u'0'};
}

QString GetNomeBanco() {
    return QStringLiteral("Banco Itaú S.A.");
}

QString CalcularDigitoNossoNumero(const TboTitulo& ATitulo) {
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Modulo10 runs over agency 4, account 5, carteira 3 and nosso número 8, which is 20
    // characters in all. The free field calls this same function, so its digit always matches.
    return Modulo10(QString(comZeros(conta.CodigoAgencia(), 4) + comZeros(conta.NumeroConta(), 5) +
                            comZeros(ATitulo.Carteira(), 3) + comZeros(ATitulo.NossoNumero(), 8)));
}

QString GetCampoLivreCodigoBarra(const TboTitulo& ATitulo) {
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Agency and account are kept together because the free field gives them a Modulo10 digit of
    // their own.
    const QString agenciaConta =
        comZeros(conta.CodigoAgencia(), 4) + comZeros(conta.NumeroConta(), 5);
    // Carteira 3 + nosso número 8 + digit + agency/account 9 + its digit + "000" make 25
    // characters when each digit is one character.
    return comZeros(ATitulo.Carteira(), 3) + comZeros(ATitulo.NossoNumero(), 8) +
           CalcularDigitoNossoNumero(ATitulo) + agenciaConta + Modulo10(agenciaConta) +
           QStringLiteral("000");
}

void FormatarBoleto(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                    QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco) {
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The printed box uses the cedente's CodigoCedente at width 5, while the digit and the free
    // field use the account's NumeroConta.
    AAgenciaCodigoCedente = comZeros(conta.CodigoAgencia(), 4) + u'/' +
                            comZeros(cedente.CodigoCedente(), 5) + u'-' +
                            cedente.DigitoCodigoCedente();
    // This prints the digit stored on the title, so it matches the bar code only when that field
    // was filled from CalcularDigitoNossoNumero.
    ANossoNumero = comZeros(ATitulo.Carteira(), 3) + u'/' + comZeros(ATitulo.NossoNumero(), 8) +
                   u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = comZeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    // trimmed() drops leading and trailing blanks from the bank-use text.
    AUsoBanco = conta.UsoBanco().trimmed();
}

} // namespace

TboBancoRegras regrasTboBanco341() {
    TboBancoRegras regras;
    regras.GetNomeBanco = GetNomeBanco;
    regras.CalcularDigitoNossoNumero = CalcularDigitoNossoNumero;
    regras.GetCampoLivreCodigoBarra = GetCampoLivreCodigoBarra;
    regras.FormatarBoleto = FormatarBoleto;
    regras.GerarRemessa = OperacoesArquivoBanco(u"341").GerarRemessa;
    regras.LerRetorno = OperacoesArquivoBanco(u"341").LerRetorno;
    return regras;
}
