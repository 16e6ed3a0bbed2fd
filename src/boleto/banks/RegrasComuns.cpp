/*
 * Shared helpers for the bank rules: check-digit routines (the P rule, the two-digit ASBACE key,
 * the Sicoob weighting), especie code tables, and complete digit, free-field and display functions
 * for banks that share a layout. Bank files either call these helpers inside their own functions
 * or put the shared functions straight into their TboBancoRegras. The functions read from a
 * TboTitulo, its beneficiary and its account, and keep no state between calls. Display functions
 * return their results through reference parameters. UsoBancoF7 writes only when the bank-use text
 * is not blank, so otherwise its callers leave the caller's value in place. Non-digit input makes
 * the local digit loops throw ConversionError.
 */
#include "boleto/banks/RegrasComuns.h"

#include "boleto/Formatar.h"
#include "boleto/Modulos.h"
#include "boleto/TboTitulo.h"
#include "common/DayCount.h"
#include "common/Errors.h"

#include <algorithm>
#include <array>
#include <utility>

QString RegraP(QStringView Valor)
{
    // Remainders 2 to 10 give "9" down to "1", so the result is always a single character.
    const int resto = Modulo11Resto(Valor, 7);
    if (resto == 0)
        return QStringLiteral("0");
    if (resto == 1)
        return QStringLiteral("P");
    return QString::number(11 - resto);
}

namespace {

// Weights 2, 1 from the right; a product above 9 counts minus 9.
int PrimeiroDigitoASBACE(QStringView Chave)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = Chave.size() - 1; i >= 0; --i) {
        const QChar c = Chave[i];
        // Any character outside 0-9 aborts, and the whole key goes into the error. An empty key
        // gives sum 0 and digit 0.
        if (c < u'0' || c > u'9')
            throw ConversionError::notInteger(Chave.toString());
        int produto = (c.unicode() - u'0') * peso;
        if (produto > 9)
            produto -= 9;
        soma += produto;
        peso = peso == 2 ? 1 : 2;
    }
    // Example: key "45" gives 5×2=10, which counts as 1, plus 4×1=4, for a sum of 5. The remainder
    // is 5, so the digit is 5. A sum that is a multiple of 10 gives digit 0.
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

} // namespace

QString DigitosChaveASBACE(QStringView Chave)
{
    int digito1 = PrimeiroDigitoASBACE(Chave);
    const QString chave = Chave.toString();
    // Remainder 1 is not allowed for the second digit: the first one moves
    // on. The weight of the first digit is 2, so only one value of it can
    // give remainder 1 and the loop turns at most once.
    for (;;) {
        // The candidate first digit is appended as a character, so the remainder covers the key
        // followed by that digit. When the digit is 9, the step below wraps it to 0.
        const int resto = Modulo11Resto(QString(chave + QChar(u'0' + digito1)), 7);
        if (resto == 1) {
            digito1 = (digito1 + 1) % 10;
            continue;
        }
        // Remainders 2 to 10 give 9 down to 1, so the returned pair is always two characters.
        const int digito2 = resto == 0 ? 0 : 11 - resto;
        return QString::number(digito1) + QString::number(digito2);
    }
}

QString CedenteW(const TboTitulo& ATitulo)
{
    // The width is the larger of 7 and the code's own length, so a longer code is never cut. "123"
    // becomes "0000123", and a nine-character code stays as it is.
    const QString& codigo = ATitulo.Cedente().CodigoCedente();
    return Zeros(codigo, std::max(7, static_cast<int>(codigo.size())));
}

QString UsoBancoAparado(const TboTitulo& ATitulo)
{
    return ATitulo.Cedente().ContaBancaria().UsoBanco().trimmed();
}

void UsoBancoF7(const TboTitulo& ATitulo, QString& AUsoBanco)
{
    // Blankness is tested on the trimmed text, but the untrimmed text is what gets padded. When
    // the text is blank, AUsoBanco keeps whatever the caller passed in.
    const QString& usoBanco = ATitulo.Cedente().ContaBancaria().UsoBanco();
    if (!usoBanco.trimmed().isEmpty())
        AUsoBanco = Zeros(usoBanco, 7);
}

QString AnoCorrenteDoisDigitos()
{
    // A year ending in 7 is written "07". The clock is read again on every call.
    const int ano = DayCount::toDate(DayCount::today()).year();
    return QStringLiteral("%1").arg(ano % 100, 2, 10, QChar(u'0'));
}

namespace {

constexpr std::array<std::pair<TEspecieDocumento, const char*>, 22> EspeciesCaixa{{
    {edApoliceSeguro, "AP"},
    {edCheque, "CH"},
    {edDuplicataMercantil, "DM"},
    {edDuplicataMercantialIndicacao, "DMI"},
    {edDuplicataRural, "DR"},
    {edDuplicataServico, "DS"},
    {edDuplicataServicoIndicacao, "DSI"},
    {edFatura, "FAT"},
    {edLetraCambio, "LC"},
    {edMensalidadeEscolar, "ME"},
    {edNotaCreditoComercial, "NCC"},
    {edNotaCreditoExportacao, "NCE"},
    {edNotaCreditoIndustrial, "NCI"},
    {edNotaCreditoRural, "NCR"},
    {edNotaDebito, "ND"},
    {edNotaPromissoria, "NP"},
    {edNotaPromissoriaRural, "NPR"},
    {edNotaSeguro, "NS"},
    {edParcelaConsorcio, "PC"},
    {edRecibo, "RC"},
    {edTriplicataMercantil, "TM"},
    {edTriplicataServico, "TS"},
}};

} // namespace

QString EspecieCaixa(TEspecieDocumento Especie)
{
    // This is a linear search, and the first match wins. A kind that is not listed gives a null
    // QString, which tests as empty.
    const auto it = std::find_if(EspeciesCaixa.begin(), EspeciesCaixa.end(),
                                 [Especie](const auto& par) { return par.first == Especie; });
    return it == EspeciesCaixa.end() ? QString() : QString::fromLatin1(it->second);
}

QString DigitoModelo212(const TboTitulo& ATitulo)
{
    // Agency 4 + carteira 3 + number 10 = 17 digits go into the base-10 routine. The agreement
    // code is not part of the digit.
    return Modulo10(QString(Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4)
                            + Zeros(ATitulo.Carteira(), 3) + Zeros(ATitulo.NossoNumero(), 10)));
}

QString CampoLivreModelo212(const TboTitulo& ATitulo)
{
    // Agency 4 + carteira 3 + agreement 7 + number 10 = 24 characters, followed by the digit.
    return Zeros(ATitulo.Cedente().ContaBancaria().CodigoAgencia(), 4) + Zeros(ATitulo.Carteira(), 3)
        + Zeros(ATitulo.Cedente().CodigoConvenio(), 7) + Zeros(ATitulo.NossoNumero(), 10)
        + DigitoModelo212(ATitulo);
}

void FormatarBoletoModelo212(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                             QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    // The agency is five wide here but four wide inside the number and its digit. The code's digit
    // follows the code with no separator.
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 5) + u'/' + Zeros(cedente.CodigoCedente(), 8)
        + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(conta.CodigoAgencia(), 4) + Zeros(conta.DigitoAgencia(), 1) + u'/'
        + Zeros(ATitulo.Carteira(), 3) + u'/' + Zeros(ATitulo.NossoNumero(), 10) + u'-'
        + DigitoModelo212(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    AUsoBanco = UsoBancoAparado(ATitulo);
}

QString DigitoModelo133(const TboTitulo& ATitulo)
{
    // Carteira 2 + number 11 = 13 characters go to RegraP, so the printed digit may be "P".
    return RegraP(QString(Zeros(ATitulo.Carteira(), 2) + Zeros(ATitulo.NossoNumero(), 11)));
}

QString CampoLivreModelo133(const TboTitulo& ATitulo)
{
    const TboContaBancaria& conta = ATitulo.Cedente().ContaBancaria();
    // Agency 4 + carteira 2 + number 11 + account 7 + the fixed "0" = 25 characters. The check
    // digit is not part of this field.
    return Zeros(conta.CodigoAgencia(), 4) + Zeros(ATitulo.Carteira(), 2) + Zeros(ATitulo.NossoNumero(), 11)
        + Zeros(conta.NumeroConta(), 7) + u'0';
}

void FormatarBoletoModelo133(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                             QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    const TboContaBancaria& conta = cedente.ContaBancaria();
    AAgenciaCodigoCedente = Zeros(conta.CodigoAgencia(), 4) + u'-' + conta.DigitoAgencia() + u'/'
        + CedenteW(ATitulo) + u'-' + cedente.DigitoCodigoCedente();
    ANossoNumero = Zeros(ATitulo.Carteira(), 2) + u'/' + Zeros(ATitulo.NossoNumero(), 11) + u'-'
        + DigitoModelo133(ATitulo);
    ACarteira = Zeros(ATitulo.Carteira(), 2);
    AEspecieDocumento = QStringLiteral("DM");
    // Unlike the 212 display, the bank-use text is copied untrimmed.
    AUsoBanco = conta.UsoBanco();
}

void FormatarBoletoInicio11(const TboTitulo& ATitulo, QString& AAgenciaCodigoCedente, QString& ANossoNumero,
                            QString& ACarteira, QString& AEspecieDocumento, QString& AUsoBanco)
{
    const TboCedente& cedente = ATitulo.Cedente();
    AAgenciaCodigoCedente = Zeros(cedente.ContaBancaria().CodigoAgencia(), 4) + u'/' + CedenteW(ATitulo) + u'-'
        + cedente.DigitoCodigoCedente();
    // The digit is the one stored on the title, not computed here. When the number is longer than
    // eleven, the display differs from the stored digit's basis.
    ANossoNumero = InicioZeros(ATitulo.NossoNumero(), 11) + u'-' + ATitulo.DigitoNossoNumero();
    ACarteira = Zeros(ATitulo.Carteira(), 3);
    AEspecieDocumento = QStringLiteral("DM");
    // AUsoBanco is written only when the account's bank-use text is not blank.
    UsoBancoF7(ATitulo, AUsoBanco);
}

QString DigitoNossoNumeroSicoob(QStringView agencia, QStringView numeroConta, QStringView numero)
{
    static constexpr std::array<int, 4> pesos{3, 1, 9, 7};
    // Agency 4 + account 10 + number 7 = 21 digits. The weights repeat by position from the left,
    // so indexes 0, 4, 8, 12, 16 and 20 take weight 3.
    const QString valor = Zeros(agencia, 4) + Zeros(numeroConta, 10) + Zeros(numero, 7);
    int soma = 0;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor[i];
        if (c < u'0' || c > u'9')
            throw ConversionError::notInteger(valor);
        soma += (c.unicode() - u'0') * pesos[static_cast<std::size_t>(i % 4)];
    }
    const int resto = soma % 11;
    // Remainder 5 gives "6", while 0 and 1 both give "0", so the digit is always one character.
    return QString::number(resto <= 1 ? 0 : 11 - resto);
}

namespace {

// Each indicação variant shares the code of its plain kind: 01 for the merchant duplicata and 08
// for the service one.
constexpr std::array<std::pair<TEspecieDocumento, const char*>, 6> EspeciesSudameris{{
    {edDuplicataMercantil, "01"},
    {edDuplicataMercantialIndicacao, "01"},
    {edDuplicataServico, "08"},
    {edDuplicataServicoIndicacao, "08"},
    {edNotaSeguro, "03"},
    {edRecibo, "05"},
}};

} // namespace

QString EspecieSudameris(TEspecieDocumento Especie)
{
    const auto it = std::find_if(EspeciesSudameris.begin(), EspeciesSudameris.end(),
                                 [Especie](const auto& par) { return par.first == Especie; });
    return it == EspeciesSudameris.end() ? QString() : QString::fromLatin1(it->second);
}
