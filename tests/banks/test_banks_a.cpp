// Bank rules of 001, 004, 021, 033, 094, 104, 133, 212, 224, 237, 246, 274,
// 275, 329 and 336. Expected values are worked out by hand from each bank's
// rule; the comments show the sums where they help.
#include "boleto/BancoRegras.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>
#include <ostream>

// Tests the bank rules for fifteen bank codes. Each case fills a Dados record, where unset fields
// keep their defaults. titulo builds a fresh TboTitulo from it, and regras looks up the registered
// rules by the code in Dados. The tests then compare bank names, nosso número check digits,
// barcode free fields, the five display fields, the Caixa document-kind codes, the 422
// correspondent path of 237, failures on non-digits, and the mapping of account bank 229 to the
// 237 rules. Cases share no state; only the 422 test depends on the clock, through anoCorrente.
// PrintTo makes gtest show QString values as quoted text in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The fields the rules read. Unset fields keep these values.
struct Dados {
    // Every case sets this code. It picks the rules that regras returns, and it is also the code
    // the title itself uses for DigitoNossoNumero and CodigoBarra.
    const char* banco = "";
    const char* agencia = "1234";
    const char* digitoAgencia = "5";
    const char* conta = "56789";
    const char* digitoConta = "0";
    const char* cedente = "12345";
    const char* digitoCedente = "6";
    // For 001 the length of the agreement picks the form: six characters give the eleven-digit
    // number form, seven give the seventeen-digit one. In the 212, 224 and 246 free fields it is
    // placed whole after the carteira.
    const char* convenio = "";
    const char* carteira = "";
    const char* nossoNumero = "";
    // In the shown cases only 237 reads these. 320 brings the correspondent agency into the digit,
    // 229 and 707 put the beneficiary code into the free field, and 422 adds the current year.
    const char* correspondente = "";
    const char* agenciaCorrespondente = "";
    // The spaces on both sides show which banks trim the value ("X1"), which keep it (" X1 ") and
    // which zero-pad it to width 7 ("00000X1").
    const char* usoBanco = " X1 ";
    // Makes 104 use the beneficiary code as seven positions, as in the free field 7654321000… and
    // the display 1234/7654321-9.
    bool cedente7posicoes = false;
    // A nonzero value makes 001 append the digit to the displayed number. It is also set in the
    // non-digit test so that formatting has to compute a digit.
    int imprimirDigito = 0;
    // With 1, the 237 display uses the three-part form 009/1234/5678901-0, unless correspondent
    // 320 applies.
    int regraPadrao = 0;
    // For 336 this changes the last free-field character: 0 gives 3 and 1 gives 4.
    int tipoImpressao = 0;
    // Most banks in DisplayFields print DM whatever the kind. Under 104 this default maps to RC.
    TEspecieDocumento especie = edRecibo;
};

// Returns a new title that the caller owns. All text fields are converted from Latin-1, so the
// test data must stay in plain ASCII digits and letters.
std::unique_ptr<TboTitulo> titulo(const Dados& d)
{
    auto t = std::make_unique<TboTitulo>();
    // Cedente and ContaBancaria return references, so the setters below write into the title just
    // created, not into copies.
    TboCedente& cedente = t->Cedente();
    TboContaBancaria& conta = cedente.ContaBancaria();
    // Because the title keeps this code, DigitoNossoNumero and CodigoBarra on the title choose
    // rules without calling regras. The 229 test depends on that.
    conta.Banco().setCodigo(QString::fromLatin1(d.banco));
    conta.setCodigoAgencia(QString::fromLatin1(d.agencia));
    conta.setDigitoAgencia(QString::fromLatin1(d.digitoAgencia));
    conta.setNumeroConta(QString::fromLatin1(d.conta));
    conta.setDigitoConta(QString::fromLatin1(d.digitoConta));
    conta.setBancoCorrespondente(QString::fromLatin1(d.correspondente));
    conta.setCodigoAgenciaCorrespondente(QString::fromLatin1(d.agenciaCorrespondente));
    conta.setUsoBanco(QString::fromLatin1(d.usoBanco));
    conta.setImprimirDigitoBoleto(d.imprimirDigito);
    conta.setNossoNumeroRegraPadrao(d.regraPadrao);
    cedente.setCodigoCedente(QString::fromLatin1(d.cedente));
    cedente.setDigitoCodigoCedente(QString::fromLatin1(d.digitoCedente));
    cedente.setCodigoConvenio(QString::fromLatin1(d.convenio));
    cedente.setCedente7posicoes(d.cedente7posicoes);
    t->setCarteira(QString::fromLatin1(d.carteira));
    t->setNossoNumero(QString::fromLatin1(d.nossoNumero));
    t->setTipoImpressaoBoleto(d.tipoImpressao);
    t->setEspecieDocumento(d.especie);
    return t;
}

// Turns a missing registry entry into an Error naming the code, so a test on an unregistered bank
// fails loudly instead of dereferencing null.
const TboBancoRegras& regras(const char* banco)
{
    // localizarCodigo returns a pointer into the registry, or null when no rules exist. The
    // reference returned below points at that entry.
    const TboBancoRegras* r = RegistroBancos::localizarCodigo(QString::fromLatin1(banco));
    if (!r)
        throw Error(QStringLiteral("banco sem regras: %1").arg(QString::fromLatin1(banco)));
    return *r;
}

QString campoLivre(const Dados& d)
{
    // The temporary title from titulo(d) lives until the end of this full expression, so the
    // reference passed to the rules stays valid for the whole call.
    return regras(d.banco).GetCampoLivreCodigoBarra(*titulo(d));
}

// Each field starts with a marker that no bank produces. A field that FormatarBoleto leaves
// untouched shows up as the marker, as in the blank bank-use cases that expect "uso?".
struct Campos {
    QString agenciaCodigoCedente = QStringLiteral("ag?");
    QString nossoNumero = QStringLiteral("nn?");
    QString carteira = QStringLiteral("cart?");
    QString especie = QStringLiteral("esp?");
    QString usoBanco = QStringLiteral("uso?");
};

// FormatarBoleto writes its results through the five references. The fields it does not touch keep
// their markers from Campos.
Campos formatar(const Dados& d)
{
    Campos c;
    regras(d.banco).FormatarBoleto(*titulo(d), c.agenciaCodigoCedente, c.nossoNumero, c.carteira, c.especie,
                                   c.usoBanco);
    return c;
}

// Returns the last two digits of the current year, zero-padded to width 2, so a remainder of 7
// becomes "07". The 422 path builds the same text into the number.
QString anoCorrente()
{
    return QStringLiteral("%1").arg(QDate::currentDate().year() % 100, 2, 10, QChar(u'0'));
}

// Used both by the test that all four operations are present and by the non-digit test.
const char* const kMeusBancos[] = {"001", "004", "021", "033", "094", "104", "133", "212",
                                   "224", "237", "246", "274", "275", "329", "336"};

// A rule set with any of the four members left unset would fail here, before a later test calls
// through it.
TEST(BancosA, EveryBankOffersTheFourOperations)
{
    for (const char* banco : kMeusBancos) {
        const TboBancoRegras& r = regras(banco);
        // The four members are tested as booleans, so each must be non-null for the bank named in
        // the message.
        EXPECT_TRUE(r.GetNomeBanco && r.CalcularDigitoNossoNumero && r.GetCampoLivreCodigoBarra && r.FormatarBoleto)
            << banco;
    }
}

// Names are compared exactly, including the leading space in the 212 name and the mixed capitals.
TEST(BancosA, Names)
{
    const struct {
        const char* banco;
        const char16_t* nome;
    } casos[] = {
        {"001", u"Banco do Brasil SA"}, {"004", u"BANCO DO NORDESTE"}, {"021", u"BANESTES"},
        {"033", u"Santander"},          {"094", u"Banco FINAXIS"},     {"104", u"Caixa Econ. Federal"},
        {"133", u"CRESOL"},             {"212", u" Banco Original S/A"}, {"224", u"BANCO FIBRA"},
        {"237", u"BRADESCO S.A."},      {"246", u"ABC do Brasil"},     {"274", u"Banco BMP"},
        {"275", u"Banco Real S.A."},    {"329", u"QI SCD"},            {"336", u"C6 BANK"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(regras(c.banco).GetNomeBanco(), QString::fromUtf16(c.nome)) << c.banco;
}

// The digit is computed through the title, so this also checks that the title finds its rules from
// the bank code. The second group feeds values longer than each bank's field to show how many
// leftmost characters are dropped.
TEST(BancosA, NossoNumeroDigit)
{
    const struct {
        const char* caso;
        Dados dados;
        const char* digito;
    } casos[] = {
        // 00000000123: 3*2 + 2*3 + 1*4 = 16, 16 mod 11 = 5, 11 - 5 = 6
        {"001 short agreement", {.banco = "001", .convenio = "123456", .nossoNumero = "123"}, "6"},
        // 01234567000000001: 1*2 + 7*3 + 6*4 + 5*5 + 4*6 + 3*7 + 2*8 + 1*9 = 142, mod 11 = 10 -> 1
        {"001 7-char agreement",
         {.banco = "001", .convenio = "1234567", .nossoNumero = "1234567000000001"},
         "1"},
        // 1234567: 7*2 + 6*3 + 5*4 + 4*5 + 3*6 + 2*7 + 1*8 = 112, mod 11 = 2 -> 9
        {"004", {.banco = "004", .nossoNumero = "1234567"}, "9"},
        // 12345678 base 9: 156, mod 11 = 2 -> 9; 123456789 base 10: 210, mod 11 = 1 -> 10 -> 0
        {"021 two digits", {.banco = "021", .nossoNumero = "12345678"}, "90"},
        {"033 seven digits", {.banco = "033", .nossoNumero = "1234567"}, "9"},
        // 123456789012: 4+3+0+45+48+49+48+45+8+9+8+5 = 272, mod 11 = 8 -> 3
        {"033 twelve digits", {.banco = "033", .nossoNumero = "123456789012"}, "3"},
        // P rule of 211234567890: 215, mod 11 = 6 -> 5
        {"094", {.banco = "094", .carteira = "21", .nossoNumero = "1234567890"}, "5"},
        // 14000000000000123: 3*2 + 2*3 + 1*4 + 4*9 + 1*2 = 54, mod 11 = 10 -> 1
        {"104", {.banco = "104", .nossoNumero = "14000000000000123"}, "1"},
        // 0100000000008: 8*2 + 1*7 = 23, mod 11 = 1 -> P
        {"133 remainder 1", {.banco = "133", .carteira = "01", .nossoNumero = "8"}, "P"},
        // 0100000000002: 2*2 + 1*7 = 11, mod 11 = 0 -> 0
        {"133 remainder 0", {.banco = "133", .carteira = "01", .nossoNumero = "2"}, "0"},
        // 0100000012345: 10+12+12+10+6 + 1*7 = 57, mod 11 = 2 -> 9
        {"133", {.banco = "133", .carteira = "01", .nossoNumero = "12345"}, "9"},
        // M10 of 1234 112 0000012345: digit sum 36 -> 4
        {"212", {.banco = "212", .carteira = "112", .nossoNumero = "12345"}, "4"},
        {"224", {.banco = "224", .carteira = "112", .nossoNumero = "12345"}, "4"},
        {"246", {.banco = "246", .carteira = "112", .nossoNumero = "12345"}, "4"},
        // 0900000000002: 2*2 + 9*7 = 67, mod 11 = 1 -> P
        {"237", {.banco = "237", .carteira = "09", .nossoNumero = "00000000002"}, "P"},
        // 0912345678901: 2+0+36+40+42+42+10+12+12+10+6+63 = 275, mod 11 = 0 -> 0
        {"237 remainder 0", {.banco = "237", .carteira = "09", .nossoNumero = "12345678901"}, "0"},
        // 09 21 000000002: 2*2 + 1*5 + 2*6 + 9*7 = 84, mod 11 = 7 -> 4
        {"237 correspondent 320",
         {.banco = "237", .carteira = "09", .nossoNumero = "2", .correspondente = "320",
          .agenciaCorrespondente = "4321"},
         "4"},
        {"237 correspondent 229 as default",
         {.banco = "237", .carteira = "09", .nossoNumero = "00000000002", .correspondente = "229"},
         "P"},
        {"274", {.banco = "274", .carteira = "01", .nossoNumero = "8"}, "P"},
        // M10 of 000000000000123 1234 0056789: digit sum 51 -> 9
        {"275", {.banco = "275", .nossoNumero = "123"}, "9"},
        {"329", {.banco = "329", .carteira = "01", .nossoNumero = "12345"}, "9"},
        // P rule of 010 0000012345, the same 13 digits as the 133 case: 9
        {"336", {.banco = "336", .carteira = "10", .nossoNumero = "12345"}, "9"},

        // Values longer than their piece lose their leftmost characters; a
        // leading 9 that stayed, or one digit more cut, would change the sum.
        // 87654321012: 187, mod 11 = 0 -> 0
        {"001 short agreement, long number",
         {.banco = "001", .convenio = "123456", .nossoNumero = "987654321012"},
         "0"},
        // 87654321098765432: 496, mod 11 = 1 -> 0
        {"001 7-char agreement, long number",
         {.banco = "001", .convenio = "1234567", .nossoNumero = "987654321098765432"},
         "0"},
        // 1234567, as above: 9
        {"004 long number", {.banco = "004", .nossoNumero = "91234567"}, "9"},
        // 12345678 and 123456789, as above: 90
        {"021 long number", {.banco = "021", .nossoNumero = "912345678"}, "90"},
        // 123456789012, as above: 3
        {"033 long number", {.banco = "033", .nossoNumero = "9123456789012"}, "3"},
        // 21 1234567890, as above: 5
        {"094 long pieces", {.banco = "094", .carteira = "921", .nossoNumero = "91234567890"}, "5"},
        // 14000000000000123, as above: 1
        {"104 long number", {.banco = "104", .nossoNumero = "914000000000000123"}, "1"},
        // 12 12345678901: 2+0+36+40+42+42+10+12+12+10+6 + 2*7+1*2 = 228, mod 11 = 8 -> 3
        {"133 long pieces", {.banco = "133", .carteira = "912", .nossoNumero = "912345678901"}, "3"},
        // M10 of 1234 312 1234567890: digit sum 72 -> 8
        {"212 long pieces",
         {.banco = "212", .agencia = "91234", .carteira = "9312", .nossoNumero = "91234567890"},
         "8"},
        // 19 12345678901: 2+0+36+40+42+42+10+12+12+10+6+63+2 = 277, mod 11 = 2 -> 9
        {"237 long pieces", {.banco = "237", .carteira = "919", .nossoNumero = "912345678901"}, "9"},
        // 19 21 876543210: 0+3+8+15+24+35+12+21+32+5+12+63+2 = 232, mod 11 = 1 -> P
        {"237 correspondent 320, long pieces",
         {.banco = "237", .carteira = "919", .nossoNumero = "9876543210", .correspondente = "320",
          .agenciaCorrespondente = "4321"},
         "P"},
        // M10 of 123456789012345 1234 8765432: digit sum 119 -> 1
        {"275 long pieces",
         {.banco = "275", .agencia = "91234", .conta = "98765432", .nossoNumero = "9123456789012345"},
         "1"},
        // 110 1234567890: 0+27+32+35+36+35+8+9+8+5+0+7+2 = 204, mod 11 = 6 -> 5
        {"336 long pieces", {.banco = "336", .carteira = "9110", .nossoNumero = "91234567890"}, "5"},
    };
    // Each case builds its own title, so a failure names only its own case through c.caso.
    for (const auto& c : casos)
        EXPECT_EQ(titulo(c.dados)->DigitoNossoNumero(), QString::fromLatin1(c.digito)) << c.caso;
}

// Each expected free field has 25 characters, the same length the 229 test reads from position 19
// of the full barcode. The comments split each one into its pieces.
TEST(BancosA, FreeField)
{
    const struct {
        const char* caso;
        Dados dados;
        const char* campo;
    } casos[] = {
        // 00000000123 + 1234 + 87654321 + 18
        {"001 short agreement",
         {.banco = "001", .cedente = "87654321", .convenio = "123456", .carteira = "18", .nossoNumero = "123"},
         "0000000012312348765432118"},
        {"001 7-char agreement",
         {.banco = "001", .convenio = "1234567", .carteira = "18", .nossoNumero = "1234567000000001"},
         "0000000123456700000000118"},
        // 0123 + 0045678 + 9 + 1234567 + 9 + 21 + 000
        {"004",
         {.banco = "004", .agencia = "123", .conta = "45678", .digitoConta = "9", .carteira = "21",
          .nossoNumero = "1234567"},
         "0123004567891234567921000"},
        // key 12345678 12345678901 4 021, ASBACE digits 31
        {"021",
         {.banco = "021", .conta = "1234567890", .digitoConta = "1", .nossoNumero = "12345678"},
         "1234567812345678901402131"},
        // The first 11 characters of account and digit together: the digit falls off.
        {"021 long account",
         {.banco = "021", .conta = "123456789012", .digitoConta = "3", .nossoNumero = "12345678"},
         "1234567812345678901402131"},
        // key 00000035 00000000001 4 021: digit 1 = 9 (sum 21); base 7 over
        // ...9 gives remainder 1 (sum 111), so digit 1 becomes 0 and the
        // remainder 5 (sum 93) gives digit 2 = 6
        {"021 first digit moves on",
         {.banco = "021", .conta = "0", .digitoConta = "1", .nossoNumero = "35"},
         "0000003500000000001402106"},
        // 9 + 1234567 + 00000 1234567 + 9 + 0 + 101
        {"033 seven digits",
         {.banco = "033", .cedente = "1234567", .carteira = "101", .nossoNumero = "1234567"},
         "9123456700000123456790101"},
        {"033 twelve digits",
         {.banco = "033", .cedente = "1234567", .carteira = "101", .nossoNumero = "123456789012"},
         "9123456712345678901230101"},
        // Eight digits take the twelve-digit form: 000012345678, digit 9 (156 mod 11 = 2)
        {"033 eight digits",
         {.banco = "033", .cedente = "1234567", .carteira = "101", .nossoNumero = "12345678"},
         "9123456700001234567890101"},
        {"094",
         {.banco = "094", .cedente = "12345678", .carteira = "21", .nossoNumero = "1234567890"},
         "0000123456781234567890213"},
        // 123456 7 | 000 1 000 4 000000123, then base 9 of those 24: 175, mod 11 = 10 -> 1
        {"104",
         {.banco = "104", .cedente = "123456", .digitoCedente = "7", .nossoNumero = "14000000000000123"},
         "1234567000100040000001231"},
        // 7654321 | 000 0 000 0 000000012: 4+3 + 1*3+2*4+3*5+4*6+5*7+6*8+7*9 = 203, mod 11 = 5 -> 6
        {"104 seven-position beneficiary",
         {.banco = "104", .cedente = "7654321", .digitoCedente = "9", .nossoNumero = "12",
          .cedente7posicoes = true},
         "7654321000000000000000126"},
        // 1234 + 01 + 00000012345 + 0056789 + 0
        {"133", {.banco = "133", .carteira = "01", .nossoNumero = "12345"}, "1234010000001234500567890"},
        {"274", {.banco = "274", .carteira = "01", .nossoNumero = "12345"}, "1234010000001234500567890"},
        {"329", {.banco = "329", .carteira = "01", .nossoNumero = "12345"}, "1234010000001234500567890"},
        // 1234 + 112 + 7654321 + 0000012345 + 4
        {"212",
         {.banco = "212", .convenio = "7654321", .carteira = "112", .nossoNumero = "12345"},
         "1234112765432100000123454"},
        {"224",
         {.banco = "224", .convenio = "7654321", .carteira = "112", .nossoNumero = "12345"},
         "1234112765432100000123454"},
        {"246",
         {.banco = "246", .convenio = "7654321", .carteira = "112", .nossoNumero = "12345"},
         "1234112765432100000123454"},
        // 1234 + 09 + 00000000002 + 0056789 + 0
        {"237", {.banco = "237", .carteira = "09", .nossoNumero = "2"}, "1234090000000000200567890"},
        {"237 correspondent 320",
         {.banco = "237", .carteira = "09", .nossoNumero = "2", .correspondente = "320"},
         "1234090000000000200567890"},
        {"237 correspondent 229 uses the beneficiary",
         {.banco = "237", .carteira = "09", .nossoNumero = "2", .correspondente = "229"},
         "1234090000000000200123450"},
        {"237 correspondent 707 uses the beneficiary",
         {.banco = "237", .carteira = "09", .nossoNumero = "2", .correspondente = "707"},
         "1234090000000000200123450"},
        // 1234 + 0056789 + 3 + 0000000000123
        {"275", {.banco = "275", .digitoConta = "3", .nossoNumero = "123"}, "1234005678930000000000123"},
        // 000000012345 + 0000012345 + 10 + 3 (print type 0) or 4
        {"336 print type 0", {.banco = "336", .carteira = "10", .nossoNumero = "12345"},
         "0000000123450000012345103"},
        {"336 print type 1",
         {.banco = "336", .carteira = "10", .nossoNumero = "12345", .tipoImpressao = 1},
         "0000000123450000012345104"},
    };
    // campoLivre calls the bank's rules directly, so the title's own bank lookup is not used here.
    for (const auto& c : casos)
        EXPECT_EQ(campoLivre(c.dados), QString::fromLatin1(c.campo)) << c.caso;
}

// Checks all five output fields of FormatarBoleto. The blank bank-use cases check that some banks
// leave that output alone when the title's value is blank.
TEST(BancosA, DisplayFields)
{
    const struct {
        const char* caso;
        Dados dados;
        const char16_t* agenciaCodigoCedente;
        const char16_t* nossoNumero;
        const char16_t* carteira;
        const char16_t* especie;
        const char16_t* usoBanco;
    } casos[] = {
        {"001", {.banco = "001", .convenio = "123456", .carteira = "18", .nossoNumero = "123"},
         u"1234-5/00012345-6", u"00000000123", u"18", u"DM", u"X1"},
        {"001 with digit",
         {.banco = "001", .convenio = "1234567", .carteira = "18", .nossoNumero = "1234567000000001",
          .imprimirDigito = 1},
         u"1234-5/00012345-6", u"01234567000000001-1", u"18", u"DM", u"X1"},
        {"004", {.banco = "004", .carteira = "21", .nossoNumero = "1234567"},
         u"1234-5/0012345-6", u"1234567-9", u"21", u"DM", u"X1"},
        {"021", {.banco = "021", .carteira = "11", .nossoNumero = "12345678"},
         u"1234/00000012345-6", u"12345678-90", u"11", u"DM", u"X1"},
        {"033 short beneficiary",
         {.banco = "033", .cedente = "1234567", .carteira = "101", .nossoNumero = "1234567"},
         u"1234/1234567", u"000001234567-9", u"101", u"DM", u"X1"},
        {"033 long beneficiary",
         {.banco = "033", .cedente = "12345678", .carteira = "101", .nossoNumero = "123456789012"},
         u"1234/012345678", u"123456789012-3", u"101", u"DM", u"X1"},
        // First ten characters shown; the digit comes from the last ten:
        // P rule of 21 3456789012 = 227, mod 11 = 7 -> 4
        {"094 long number, bank use to width 7",
         {.banco = "094", .cedente = "12345678", .carteira = "21", .nossoNumero = "123456789012"},
         u"1234-5/12345678-6", u"1234567890-4", u"21", u"DM", u"00000X1"},
        {"094 blank bank use keeps the caller's",
         {.banco = "094", .cedente = "123", .carteira = "21", .nossoNumero = "1234567890", .usoBanco = "  "},
         u"1234-5/0000123-6", u"1234567890-5", u"21", u"DM", u"uso?"},
        {"104",
         {.banco = "104", .cedente = "123456", .digitoCedente = "7", .carteira = "1",
          .nossoNumero = "14000000000000123", .especie = edDuplicataMercantialIndicacao},
         u"1234/123456-7", u"14000000000000123-1", u"1 ", u"DMI", u"X1"},
        // 00000000000000012: 2*2 + 1*3 = 7 -> 4
        {"104 seven-position beneficiary, kind without a code",
         {.banco = "104", .cedente = "7654321", .digitoCedente = "9", .carteira = "SR", .nossoNumero = "12",
          .cedente7posicoes = true, .especie = edAluguel},
         u"1234/7654321-9", u"00000000000000012-4", u"SR", u"", u"X1"},
        {"133", {.banco = "133", .carteira = "01", .nossoNumero = "8"},
         u"1234-5/0012345-6", u"01/00000000008-P", u"01", u"DM", u" X1 "},
        {"274", {.banco = "274", .carteira = "01", .nossoNumero = "8"},
         u"1234-5/0012345-6", u"01/00000000008-P", u"01", u"DM", u" X1 "},
        {"212", {.banco = "212", .carteira = "112", .nossoNumero = "12345"},
         u"01234/000123456", u"12345/112/0000012345-4", u"112", u"DM", u"X1"},
        {"246", {.banco = "246", .carteira = "112", .nossoNumero = "12345"},
         u"01234/000123456", u"12345/112/0000012345-4", u"112", u"DM", u"X1"},
        {"224", {.banco = "224", .carteira = "112", .nossoNumero = "12345"},
         u"1234/0000123456", u"1234/112/0000012345-4", u"112", u"DM", u" X1 "},
        {"237 three-part number",
         {.banco = "237", .carteira = "09", .nossoNumero = "12345678901", .regraPadrao = 1},
         u"1234-5/0012345-6", u"009/1234/5678901-0", u"009", u"DM", u"00000X1"},
        {"237 three-part number, blank bank use",
         {.banco = "237", .carteira = "09", .nossoNumero = "12345678901", .usoBanco = "", .regraPadrao = 1},
         u"1234-5/0012345-6", u"009/1234/5678901-0", u"009", u"DM", u"uso?"},
        {"237 two-part number",
         {.banco = "237", .cedente = "123456789", .carteira = "09", .nossoNumero = "12345678901"},
         u"1234-5/123456789-6", u"09/12345678901-0", u"09", u"DM", u" X1 "},
        {"237 correspondent 320 ignores the three-part setting",
         {.banco = "237", .carteira = "09", .nossoNumero = "2", .correspondente = "320",
          .agenciaCorrespondente = "4321", .regraPadrao = 1},
         u"1234-5/0012345-6", u"09/00000000002-4", u"09", u"DM", u" X1 "},
        {"275", {.banco = "275", .digitoConta = "3", .carteira = "57", .nossoNumero = "123"},
         u"1234/0056789-3", u"000000000000123-9", u"7", u"", u"X1"},
        // First eleven characters shown; the digit comes from the last
        // eleven: P rule of 01 56789012345 = 187, mod 11 = 0 -> 0
        {"329", {.banco = "329", .carteira = "01", .nossoNumero = "123456789012345"},
         u"1234/0012345-6", u"12345678901-0", u"001", u"DM", u"00000X1"},
        {"336", {.banco = "336", .carteira = "10", .nossoNumero = "12345"},
         u"1234-5/0012345-6", u"01000000123459", u"010", u"DM", u" X1 "},
    };
    // Each case formats a fresh title, and every field is reported with the case name, so one call
    // can show several mismatches at once.
    for (const auto& c : casos) {
        const Campos campos = formatar(c.dados);
        EXPECT_EQ(campos.agenciaCodigoCedente, QString::fromUtf16(c.agenciaCodigoCedente)) << c.caso;
        EXPECT_EQ(campos.nossoNumero, QString::fromUtf16(c.nossoNumero)) << c.caso;
        EXPECT_EQ(campos.carteira, QString::fromUtf16(c.carteira)) << c.caso;
        EXPECT_EQ(campos.especie, QString::fromUtf16(c.especie)) << c.caso;
        EXPECT_EQ(campos.usoBanco, QString::fromUtf16(c.usoBanco)) << c.caso;
    }
}

// Only kinds that Caixa (104) maps to a code give text. Kinds without one, such as contract or
// warrant, come out as an empty string rather than the marker.
TEST(BancosA, CaixaEspecieCodes)
{
    const struct {
        TEspecieDocumento especie;
        const char* codigo;
    } casos[] = {
        {edApoliceSeguro, "AP"},      {edDuplicataMercantil, "DM"}, {edDuplicataServicoIndicacao, "DSI"},
        {edFatura, "FAT"},            {edNotaCreditoExportacao, "NCE"}, {edNotaPromissoriaRural, "NPR"},
        {edParcelaConsorcio, "PC"},   {edRecibo, "RC"},             {edTriplicataServico, "TS"},
        {edContrato, ""},             {edDividaAtivaUniao, ""},     {edOutros, ""},
        {edWarrant, ""},
    };
    for (const auto& c : casos) {
        // A one-digit number is enough, because only the kind field is read from the result.
        const Dados dados{.banco = "104", .nossoNumero = "1", .especie = c.especie};
        EXPECT_EQ(formatar(dados).especie, QString::fromLatin1(c.codigo)) << c.especie;
    }
}

// Through correspondent 422 the number carries the current year, so the
// expected values are built around it.
TEST(BancosA, BradescoCorrespondent422)
{
    // Read once and reused, so every expected value in this test is built from the same year.
    const QString yy = anoCorrente();
    // ModuloSafra of 12345678: 156, mod 11 = 2 -> 9
    const Dados dados{.banco = "237", .carteira = "09", .nossoNumero = "12345678", .correspondente = "422"};
    // The free field is agency 1234, carteira 09, year, 12345678 with its ModuloSafra digit 9,
    // account 0056789 and 0, which makes 4+2+2+9+7+1 = 25 characters.
    EXPECT_EQ(campoLivre(dados), QStringLiteral("123409") + yy + QStringLiteral("1234567890056789") + u'0');

    // The digit is the P rule over carteira, year, number and its own digit,
    // which is the default rule applied to that eleven-digit number.
    const QByteArray numeroComAno = (yy + QStringLiteral("123456789")).toLatin1();
    // Builds the same eleven digits as a plain 237 title. numeroComAno owns the bytes that the
    // const char* in Dados points to, so it has to outlive semCorrespondente.
    const Dados semCorrespondente{.banco = "237", .carteira = "09", .nossoNumero = numeroComAno.constData()};
    const QString digito = titulo(dados)->DigitoNossoNumero();
    // Equal digits show that the 422 digit is the default 237 rule applied to year, number and the
    // number's own digit.
    EXPECT_EQ(digito, titulo(semCorrespondente)->DigitoNossoNumero());

    // The printed digit after the number is taken over the number as stored:
    // ModuloSafra of 912345678 = 174, mod 11 = 9 -> 2, while the barcode
    // uses that of 12345678 (9).
    const Dados armazenado{.banco = "237", .carteira = "09", .nossoNumero = "912345678", .correspondente = "422"};
    // The stored number has nine characters. Display keeps the last eight, 12345678, but computes
    // the digit after them from all nine, which gives 2.
    const Campos campos = formatar(armazenado);
    EXPECT_EQ(campos.nossoNumero, QStringLiteral("09/") + yy + QStringLiteral("123456782-") + digito);
    // The carteira keeps its two characters here, unlike the three-part 009 form of the default
    // rule.
    EXPECT_EQ(campos.carteira, QStringLiteral("09"));
    // With 422 the surrounding spaces of the bank-use value are trimmed.
    EXPECT_EQ(campos.usoBanco, QStringLiteral("X1"));

    // Copies the 422 data and changes only the bank-use field, so any difference comes from that
    // field alone.
    Dados semUsoBanco = armazenado;
    semUsoBanco.usoBanco = "   ";
    // A value made only of spaces counts as blank and is replaced by this fixed text instead of
    // being kept.
    EXPECT_EQ(formatar(semUsoBanco).usoBanco, QStringLiteral("CIP130"));

    // 00000014: 4*2 + 1*3 = 11, remainder 0, for which the number's own digit
    // is 1 (a plain modulus 11 digit would be 0).
    const Dados restoZero{.banco = "237", .carteira = "09", .nossoNumero = "14", .correspondente = "422"};
    // Remainder 0 gives 1 as the number's own digit, so the free field holds 00000014, then 1,
    // then account 0056789 and 0.
    EXPECT_EQ(campoLivre(restoZero), QStringLiteral("123409") + yy + QStringLiteral("0000001410056789") + u'0');
    // Owns the year-prefixed number for restoZeroPadrao, for the same reason as numeroComAno
    // above.
    const QByteArray restoZeroComAno = (yy + QStringLiteral("000000141")).toLatin1();
    const Dados restoZeroPadrao{.banco = "237", .carteira = "09", .nossoNumero = restoZeroComAno.constData()};
    const QString digitoRestoZero = titulo(restoZero)->DigitoNossoNumero();
    EXPECT_EQ(digitoRestoZero, titulo(restoZeroPadrao)->DigitoNossoNumero());
    // The displayed number carries the digit 1 computed for remainder 0, followed by the same
    // outer digit as the default rule.
    EXPECT_EQ(formatar(restoZero).nossoNumero,
              QStringLiteral("09/") + yy + QStringLiteral("000000141-") + digitoRestoZero);
}

// A letter in the number has to raise ConversionError wherever a modulus reads it. imprimirDigito
// 1 makes 001 compute the digit during formatting as well.
TEST(BancosA, NonDigitReachingAModulusFails)
{
    for (const char* banco : kMeusBancos) {
        const Dados dados{
            .banco = banco, .convenio = "7654321", .carteira = "09", .nossoNumero = "12A4", .imprimirDigito = 1};
        // The convenio of seven characters and carteira 09 give every listed bank a value it
        // reads, so each bank's digit path reaches the letter.
        EXPECT_THROW(titulo(dados)->DigitoNossoNumero(), ConversionError) << banco;
        // Formatting computes the displayed digit, so it meets the same letter and must throw too.
        EXPECT_THROW(formatar(dados), ConversionError) << banco;
    }
    // Free fields that hold a check digit.
    for (const char* banco : {"004", "021", "033", "104", "212", "224", "246"}) {
        // These banks' free fields contain a check digit over the number, so the letter reaches a
        // modulus. The other banks are not checked here.
        const Dados dados{.banco = banco, .convenio = "7654321", .carteira = "09", .nossoNumero = "12A4"};
        EXPECT_THROW(campoLivre(dados), ConversionError) << banco;
    }
    // The 212 digit is M10 over agency, carteira and number, so a letter in the agency fails even
    // though the number is a plain 1.
    const Dados agencia{.banco = "212", .agencia = "12B4", .carteira = "112", .nossoNumero = "1"};
    EXPECT_THROW(titulo(agencia)->DigitoNossoNumero(), ConversionError);
}

// A title whose account bank is 229 uses the 237 rules for its digit and barcode and puts 237 at
// the start of the code.
TEST(BancosA, AccountBank229UsesTheRulesOf237)
{
    const Dados bradesco{.banco = "237", .carteira = "09", .nossoNumero = "00000000002"};
    Dados conta229 = bradesco;
    conta229.banco = "229";
    const auto titulo237 = titulo(bradesco);
    const auto titulo229 = titulo(conta229);
    EXPECT_EQ(titulo229->DigitoNossoNumero(), QStringLiteral("P"));
    EXPECT_EQ(titulo229->DigitoNossoNumero(), titulo237->DigitoNossoNumero());
    // CodigoBarra builds the whole barcode from the title. Its first characters hold the bank of
    // the rules used, not 229.
    const QString codigo229 = titulo229->CodigoBarra()->Codigo();
    EXPECT_TRUE(codigo229.startsWith(u"237")) << codigo229.toStdString();
    // From position 19 on, the code is the free field, the same as the plain 237 FreeField case
    // with carteira 09 and number 2.
    EXPECT_EQ(codigo229.mid(19), QStringLiteral("1234090000000000200567890"));
    // The whole code matches the 237 title, so check digits and every other field agree as well.
    EXPECT_EQ(codigo229, titulo237->CodigoBarra()->Codigo());
}

} // namespace
