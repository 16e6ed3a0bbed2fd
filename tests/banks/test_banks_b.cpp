// Bank rules of the banks from 347 on: names, nosso número digits, barcode
// free fields and the display fields of the printed boleto. Expected values
// are worked out by hand from the banks' rules; the comments show the sums.
#include "boleto/BancoRegras.h"
#include "boleto/TboTitulo.h"
#include "common/DayCount.h"
#include "common/Errors.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string_view>

using namespace Qt::StringLiterals;

void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

// What a case sets on the title; fields left out keep the title's defaults.
// Designated initialisers must follow this order.
struct Dados {
    const char* agencia = "";
    const char* digitoAgencia = "";
    const char* posto = "";
    const char* conta = "";
    const char* digitoConta = "";
    const char* tipoConta = "";
    const char* correspondente = "";
    const char* tipoContrato = "";
    const char* numeroContrato = "";
    const char* digitoContrato = "";
    const char* usoBanco = "";
    int imprimirDigito = 0;
    const char* cedente = "";
    const char* digitoCedente = "";
    const char* convenio = "";
    const char* empresa = "";
    const char* carteira = "";
    const char* nossoNumero = "";
    const char* parcela = "";
    int registrada = 1;
    const char* dataJuliana = "";
    TDateTime vencimento = 0;
    TEspecieDocumento especie = edRecibo;
};

void preencher(TboTitulo& titulo, const char* banco, const Dados& d)
{
    TboCedente& cedente = titulo.Cedente();
    TboContaBancaria& conta = cedente.ContaBancaria();
    conta.Banco().setCodigo(QString::fromUtf8(banco));
    conta.setCodigoAgencia(QString::fromUtf8(d.agencia));
    conta.setDigitoAgencia(QString::fromUtf8(d.digitoAgencia));
    conta.setPostoAgencia(QString::fromUtf8(d.posto));
    conta.setNumeroConta(QString::fromUtf8(d.conta));
    conta.setDigitoConta(QString::fromUtf8(d.digitoConta));
    conta.setTipoConta(QString::fromUtf8(d.tipoConta));
    conta.setBancoCorrespondente(QString::fromUtf8(d.correspondente));
    conta.setTipoContrato(QString::fromUtf8(d.tipoContrato));
    conta.setNumeroContrato(QString::fromUtf8(d.numeroContrato));
    conta.setDigitoContrato(QString::fromUtf8(d.digitoContrato));
    conta.setUsoBanco(QString::fromUtf8(d.usoBanco));
    conta.setImprimirDigitoBoleto(d.imprimirDigito);
    cedente.setCodigoCedente(QString::fromUtf8(d.cedente));
    cedente.setDigitoCodigoCedente(QString::fromUtf8(d.digitoCedente));
    cedente.setCodigoConvenio(QString::fromUtf8(d.convenio));
    cedente.setCodigoEmpresaBanco(QString::fromUtf8(d.empresa));
    titulo.setCarteira(QString::fromUtf8(d.carteira));
    titulo.setNossoNumero(QString::fromUtf8(d.nossoNumero));
    titulo.setParcela(QString::fromUtf8(d.parcela));
    titulo.setCobrancaRegistrada(d.registrada);
    titulo.setDataJuliana(QString::fromUtf8(d.dataJuliana));
    titulo.setDataVencimento(d.vencimento);
    titulo.setEspecieDocumento(d.especie);
}

const TboBancoRegras& regras(const char* banco)
{
    const TboBancoRegras* r = RegistroBancos::localizarCodigo(QString::fromUtf8(banco));
    if (!r)
        throw Error(u"banco sem regras: "_s + QString::fromUtf8(banco));
    return *r;
}

struct CasoNome {
    const char* banco;
    const char* nome;
};

const CasoNome kNomes[] = {
    {"347", "SUDAMERIS"},
    {"356", "Banco Real ABN AMRO"},
    {"399", "HSBC"},
    {"409", "UNIBANCO"},
    {"422", "Banco Safra"},
    {"453", "BANCO RURAL"},
    {"457", "UY3"},
    {"479", "Bank Boston"},
    {"594", "ASA SCD."},
    {"604", "BANCO INDUSTRIAL DO BRASIL"},
    {"643", "Banco Pine S/A"},
    {"653", "Banco Indusval S. A. - Voiter"},
    {"707", "DAYCOVAL"},
    {"745", "CITIBANK"},
    {"748", "SICREDI"},
    {"756", "SICOOB"},
};

} // namespace

TEST(BancosB, CadaBancoTemNomeENenhumaOperacaoDeBoletoFalta)
{
    for (const CasoNome& caso : kNomes) {
        SCOPED_TRACE(caso.banco);
        const TboBancoRegras& r = regras(caso.banco);
        ASSERT_NE(r.GetNomeBanco, nullptr);
        EXPECT_EQ(r.GetNomeBanco(), QString::fromUtf8(caso.nome));
        EXPECT_NE(r.CalcularDigitoNossoNumero, nullptr);
        EXPECT_NE(r.GetCampoLivreCodigoBarra, nullptr);
        EXPECT_NE(r.FormatarBoleto, nullptr);
    }
}

namespace {

struct CasoRegra {
    const char* caso;
    const char* banco;
    Dados dados;
    const char* digito;
    const char* campoLivre;
};

const CasoRegra kRegras[] = {
    // M11 base 9 of 12+123456: 6*2+5*3+4*4+3*5+2*6+1*7+2*8+1*9 = 102, r 3, 11-3 = 8.
    // M10 of 0000000123456 1234 7654321: digit sum 61, 10-1 = 9.
    {"347", "347", {.agencia = "1234", .cedente = "7654321", .carteira = "12", .nossoNumero = "123456"},
     "8", "1234765432190000000123456"},
    // The digit takes six digits of the number, the free field thirteen:
    // the 9 in front changes only the free field (M10 sum 61 + 9 = 70, 0).
    {"347 numero longo", "347",
     {.agencia = "1234", .cedente = "7654321", .carteira = "12", .nossoNumero = "9123456"},
     "8", "1234765432100000009123456"},
    // M10 of 000000987654321 1234 0054321: 29 from agency and account, 47 from
    // the number, 76, 10-6 = 4.
    {"356", "356", {.agencia = "1234", .conta = "54321", .nossoNumero = "987654321"},
     "4", "1234005432140000987654321"},
    // Fifteen digits of the number in the digit: 29 + 68 = 97, 10-7 = 3; the
    // free field drops the leading 12: 29 + 63 = 92, 10-2 = 8.
    {"356 numero de quinze digitos", "356",
     {.agencia = "1234", .conta = "54321", .nossoNumero = "123456789012345"},
     "3", "1234005432183456789012345"},
    // Base 7 over 1234567890: 0+27+32+35+36+35+8+9+8+5 = 195, r 8, 11-8 = 3.
    {"399 registrada", "399",
     {.agencia = "1234", .conta = "12345", .digitoConta = "67", .nossoNumero = "1234567890"},
     "3", "1234567890312341234567001"},
    {"399 correspondente 637, digito de um caractere", "399",
     {.agencia = "1234", .conta = "123456", .digitoConta = "6", .correspondente = "637",
      .nossoNumero = "1234567890"},
     "3", "1234567890312341234566001"},
    {"399 correspondente 637, digito de dois caracteres", "399",
     {.agencia = "1234", .conta = "123456", .digitoConta = "67", .correspondente = "637",
      .nossoNumero = "1234567890"},
     "3", "1234567890312342345667001"},
    // Registered forms apply to any value but 0.
    {"399 CobrancaRegistrada 2", "399",
     {.agencia = "1234", .conta = "12345", .digitoConta = "67", .nossoNumero = "1234567890",
      .registrada = 2},
     "3", "1234567890312341234567001"},
    // Non-registered: base 9 over the number as stored, 286 = 26*11, digit 0;
    // the free field drops the last three characters: 1234567890 to 13.
    {"399 nao registrada", "399",
     {.cedente = "1234567", .nossoNumero = "1234567890123", .registrada = 0, .dataJuliana = "3426"},
     "0", "1234567000123456789034262"},
    // 2*2+1*3 = 7, 11-7 = 4; nothing stands before the last three: 13 zeros.
    {"399 nao registrada, numero de dois caracteres", "399",
     {.cedente = "1234567", .nossoNumero = "12", .registrada = 0, .dataJuliana = "3426"},
     "4", "1234567000000000000034262"},
    // 1234567890: 0+27+32+35+36+35+32+27+4+3 = 231 = 21*11, digit 0;
    // second digit over 1 1234567890 0: 257, r 4, 7. Due 15/03/2026.
    {"409", "409",
     {.agencia = "1234", .digitoAgencia = "5", .nossoNumero = "1234567890",
      .vencimento = DayCount::encode(2026, 3, 15)},
     "0", "0426031512345123456789007"},
    // No due date: the empty date is 30/12/1899.
    {"409 sem vencimento", "409", {.agencia = "1234", .digitoAgencia = "5", .nossoNumero = "1234567890"},
     "0", "0499123012345123456789007"},
    // 8*2+7*3+6*4+5*5+4*6+3*7+2*8+1*9 = 156, r 2, 11-2 = 9.
    {"422", "422",
     {.agencia = "1234", .conta = "123456", .digitoCedente = "7", .nossoNumero = "12345678"},
     "9", "7012340012345671234567892"},
    // Remainder 0 gives 1 in this bank, not 0.
    {"422 resto zero", "422",
     {.agencia = "1234", .conta = "123456", .digitoCedente = "7", .nossoNumero = "00000000"},
     "1", "7012340012345670000000012"},
    // Weights 019731973197319731973 over 1234 01 1234567 8 7654321: 378, r 8, 10-8 = 2.
    {"453", "453",
     {.agencia = "1234", .tipoContrato = "01", .numeroContrato = "1234567", .digitoContrato = "8",
      .nossoNumero = "7654321"},
     "2", "0234011234567876543212000"},
    // Last digit 5 instead of 1 adds 4*3: 390, r 0, digit 0.
    {"453 resto zero", "453",
     {.agencia = "1234", .tipoContrato = "01", .numeroContrato = "1234567", .digitoContrato = "8",
      .nossoNumero = "7654325"},
     "0", "0234011234567876543250000"},
    // Base 7 remainder of 11 12345678901: 221 = 20*11 + 1, the letter P.
    {"457 P", "457",
     {.agencia = "1234", .conta = "54321", .carteira = "11", .nossoNumero = "12345678901"},
     "P", "1234111234567890100543210"},
    // 11 00000000002: 2*2 + 1*7 + 1*2 = 13, r 2, 11-2 = 9.
    {"457", "457", {.agencia = "1234", .conta = "54321", .carteira = "11", .nossoNumero = "2"},
     "9", "1234110000000000200543210"},
    // Base 9 over 12345678: 156, r 2, 9; the free field takes 14 digits.
    {"479", "479", {.cedente = "123456789", .nossoNumero = "12345678"},
     "9", "1234567890000001234567898"},
    // The digit takes the last eight digits only, the free field fourteen.
    {"479 numero longo", "479", {.cedente = "123456789", .nossoNumero = "9912345678"},
     "9", "1234567890000991234567898"},
    // M10 of 1234 110 1234567890: digit sum 64, 10-4 = 6.
    {"594", "594",
     {.agencia = "1234", .convenio = "7654321", .carteira = "110", .nossoNumero = "1234567890"},
     "6", "1234110765432112345678906"},
    {"604", "604",
     {.agencia = "1234", .convenio = "7654321", .carteira = "110", .nossoNumero = "1234567890"},
     "6", "1234110765432112345678906"},
    {"643", "643",
     {.agencia = "1234", .convenio = "7654321", .carteira = "110", .nossoNumero = "1234567890"},
     "6", "1234110765432112345678906"},
    {"707", "707",
     {.agencia = "1234", .convenio = "7654321", .carteira = "110", .nossoNumero = "1234567890"},
     "6", "1234110765432112345678906"},
    // M10 of 12345678: 7+7+3+5+8+3+4+1 = 38, 10-8 = 2; not part of the free field.
    {"653", "653", {.empresa = "98765", .nossoNumero = "12345678"},
     "2", "3000012345678000987650000"},
    // 00000000123: 6+6+4 = 16, r 5, 11-5 = 6.
    {"745", "745", {.convenio = " 987654321 ", .carteira = "112", .nossoNumero = "123"},
     "6", "3112987654321000000001236"},
    // Remainder 1 gives 0.
    {"745 resto um", "745", {.convenio = "987654321", .carteira = "112", .nossoNumero = "12345678901"},
     "0", "3112987654321123456789010"},
    // Base 9 over 0100 02 12345 21000001: 95, r 7, 4. Free field 1 1 210000014
    // 0100 02 12345 10, then base 9 over those 24: 179, r 3, 8.
    {"748 registrada", "748",
     {.agencia = "0100", .posto = "02", .cedente = "12345", .carteira = "1", .nossoNumero = "21000001"},
     "4", "1121000001401000212345108"},
    {"748 nao registrada", "748",
     {.agencia = "0100", .posto = "02", .cedente = "12345", .carteira = "1", .nossoNumero = "21000001",
      .registrada = 0},
     "4", "3121000001401000212345101"},
    // Nine characters: the digit takes the last eight (sum 95 as above), the
    // free field the last nine of number and digit.
    {"748 numero de nove caracteres", "748",
     {.agencia = "0100", .posto = "02", .cedente = "12345", .carteira = "1", .nossoNumero = "321000001"},
     "4", "1121000001401000212345108"},
    // Only 1 is registered collection; any other value takes the "3".
    {"748 CobrancaRegistrada 2", "748",
     {.agencia = "0100", .posto = "02", .cedente = "12345", .carteira = "1", .nossoNumero = "21000001",
      .registrada = 2},
     "4", "3121000001401000212345101"},
    // A zero beneficiary code gives way to the account number.
    {"748 cedente zero", "748",
     {.agencia = "0100", .posto = "02", .conta = "54321", .cedente = "0", .carteira = "1",
      .nossoNumero = "21000001"},
     "6", "1121000001601000254321107"},
    // 4327 0000022392 0000001 weighted 3197...: 82 + 70 + 3 = 155, r 1, digit 0.
    {"756", "756",
     {.agencia = "4327", .cedente = "2239", .digitoCedente = "2", .carteira = "1", .nossoNumero = "1",
      .parcela = "1"},
     "0", "1432701002239200000010100"},
    // Number 2 weighs 6 instead of 3: 158, r 4, 7; instalment 2 is 200.
    {"756 parcela 2", "756",
     {.agencia = "4327", .cedente = "2239", .digitoCedente = "2", .carteira = "1", .nossoNumero = "2",
      .parcela = "2"},
     "7", "1432701002239200000027200"},
    {"756 parcela 001", "756",
     {.agencia = "4327", .cedente = "0002239", .digitoCedente = "2", .carteira = "1", .nossoNumero = "1",
      .parcela = "001"},
     "0", "1432701002239200000010001"},
};

} // namespace

TEST(BancosB, DigitoDoNossoNumeroECampoLivre)
{
    for (const CasoRegra& caso : kRegras) {
        SCOPED_TRACE(caso.caso);
        TboTitulo titulo;
        preencher(titulo, caso.banco, caso.dados);
        EXPECT_EQ(titulo.DigitoNossoNumero(), QString::fromUtf8(caso.digito));
        const QString campoLivre = regras(caso.banco).GetCampoLivreCodigoBarra(titulo);
        EXPECT_EQ(campoLivre, QString::fromUtf8(caso.campoLivre));
        EXPECT_EQ(campoLivre.size(), 25);
        const auto codigoBarra = titulo.CodigoBarra();
        EXPECT_EQ(codigoBarra->Codigo().left(3), QString::fromUtf8(caso.banco));
        EXPECT_EQ(codigoBarra->Codigo().mid(19), campoLivre);
    }
}

namespace {

struct Campos {
    const char* agenciaCodigoCedente;
    const char* nossoNumero;
    const char* carteira;
    const char* especie;
    const char* usoBanco;
};

// What the caller passes in; a box the bank leaves alone keeps it.
constexpr Campos kPadrao{"AG?", "NN?", "CART?", "ESP?", "USO?"};

struct CasoFormatar {
    const char* caso;
    const char* banco;
    Dados dados;
    Campos esperado;
};

const CasoFormatar kFormatar[] = {
    {"347", "347",
     {.agencia = "1234", .usoBanco = " X ", .cedente = "7654321", .carteira = "1", .nossoNumero = "123456",
      .especie = edDuplicataServicoIndicacao},
     {"1234.7654321.9", "0000000123456", "1 ", "08", "X"}},
    // The box takes its digit over 7654321 1234 0054321: 60, digit 0, where
    // the free field (13 digits of the number) has 4.
    {"356", "356",
     {.agencia = "1234", .conta = "54321", .usoBanco = " X ", .carteira = "5", .nossoNumero = "987654321"},
     {"1234/0054321-0", "7654321", "05", "DM", "X"}},
    {"399 registrada", "399",
     {.agencia = "1234", .conta = "12345", .digitoConta = "67", .usoBanco = " X ", .nossoNumero = "1234567890"},
     {"1234/12345-67", "1234567890-3", "CART?", "", "X"}},
    {"399 correspondente 637", "399",
     {.agencia = "1234", .conta = "123456", .digitoConta = "6", .correspondente = "637", .usoBanco = " X ",
      .nossoNumero = "1234567890"},
     {"1234/123456-6", "1234567890-3", "CART?", "", "X"}},
    {"399 correspondente 637, digito de dois caracteres", "399",
     {.agencia = "1234", .conta = "123456", .digitoConta = "67", .correspondente = "637", .usoBanco = " X ",
      .nossoNumero = "1234567890"},
     {"1234/23456-67", "1234567890-3", "CART?", "", "X"}},
    {"399 nao registrada", "399",
     {.agencia = "1234", .conta = "12345", .usoBanco = "X", .nossoNumero = "1234567890123", .registrada = 0},
     {"AG?", "NN?", "CART?", "", "USO?"}},
    {"399 CobrancaRegistrada 2", "399",
     {.agencia = "1234", .conta = "12345", .usoBanco = "X", .nossoNumero = "1234567890", .registrada = 2},
     {"AG?", "NN?", "CART?", "", "USO?"}},
    {"409", "409",
     {.agencia = "123", .digitoAgencia = "5", .usoBanco = " X ", .cedente = "4567", .digitoCedente = "8",
      .carteira = "1", .nossoNumero = "1234567890"},
     {" 123-5/004567-8", "1/12345678900/7", "1  ", "DM", "X"}},
    {"422", "422",
     {.agencia = "1234", .usoBanco = " X ", .cedente = "123456", .digitoCedente = "7", .carteira = "1",
      .nossoNumero = "12345678"},
     {"01234/00123456-7", "12345678-9", "01", "DM", "X"}},
    {"453", "453",
     {.agencia = "1234", .digitoConta = "4", .tipoConta = "3", .tipoContrato = "01",
      .numeroContrato = "1234567", .digitoContrato = "8", .carteira = "9", .nossoNumero = "7654321"},
     {"1234 03.0000000-4", "7654321-2", "CV", "DM", "0000000000"}},
    {"453 UsoBanco preenchido", "453",
     {.agencia = "1234", .conta = "98765", .digitoConta = "4", .tipoConta = "3", .tipoContrato = "01",
      .numeroContrato = "1234567", .digitoContrato = "8", .usoBanco = "abc", .nossoNumero = "7654321"},
     {"1234 03.0098765-4", "7654321-2", "CV", "DM", "0000000ABC"}},
    // A beneficiary code longer than 7 is shown whole; bank use as stored.
    {"457", "457",
     {.agencia = "1234", .digitoAgencia = "5", .usoBanco = " X ", .cedente = "123456789",
      .digitoCedente = "0", .carteira = "11", .nossoNumero = "12345678901"},
     {"1234-5/123456789-0", "11/12345678901-P", "11", "DM", " X "}},
    {"479", "479",
     {.agencia = "12", .usoBanco = " X ", .cedente = "345", .carteira = "CR", .nossoNumero = "12345678"},
     {"12/345", "      12345678-9", "CR ", "DM", "X"}},
    // Shows the first eleven characters of the number, while digit and free
    // field use the last ten.
    {"594", "594",
     {.agencia = "1234", .usoBanco = "12", .cedente = "12345", .digitoCedente = "9", .carteira = "110",
      .nossoNumero = "123456789012"},
     {"1234/0012345-9", "12345678901-6", "110", "DM", "0000012"}},
    {"594 UsoBanco em branco", "594",
     {.agencia = "1234", .usoBanco = "  ", .cedente = "12345", .digitoCedente = "9", .carteira = "110",
      .nossoNumero = "1234567890"},
     {"1234/0012345-9", "01234567890-6", "110", "DM", "USO?"}},
    {"604", "604",
     {.agencia = "1234", .digitoAgencia = "5", .usoBanco = " X ", .cedente = "12345", .digitoCedente = "9",
      .carteira = "110", .nossoNumero = "1234567890"},
     {"12345/000123459", "12345/110/1234567890-6", "110", "DM", "X"}},
    {"643", "643",
     {.agencia = "1234", .usoBanco = " X ", .cedente = "12345", .carteira = "110", .nossoNumero = "1234567890"},
     {"1234/0012345", "1234/110/12345678906", "110", "DM", " X "}},
    {"653", "653",
     {.agencia = "1234", .usoBanco = " X ", .cedente = "12345", .digitoCedente = "9", .carteira = "1",
      .nossoNumero = "12345678"},
     {"1234/000012345-9", "12345678", "001", "DM", "X"}},
    {"707", "707",
     {.agencia = "1234", .digitoAgencia = "5", .usoBanco = " X ", .cedente = "12345", .digitoCedente = "9",
      .carteira = "110", .nossoNumero = "1234567890"},
     {"1234-5/0012345-9", "12345/110/1234567890-6", "110", "DM", " X "}},
    // The box shows ten digits of a number whose digit is taken over eleven.
    {"745 duplicata mercantil", "745",
     {.agencia = "1234", .usoBanco = " X ", .convenio = "987654321", .nossoNumero = "12345678901",
      .especie = edDuplicataMercantil},
     {"1234/987654321", "2345678901-0", "CART?", "DM", "X"}},
    {"745 duplicata por indicacao", "745",
     {.agencia = "1234", .convenio = "987654321", .nossoNumero = "123",
      .especie = edDuplicataMercantialIndicacao},
     {"1234/987654321", "0000000123-6", "CART?", "DMI", ""}},
    {"745 recibo", "745",
     {.agencia = "1234", .convenio = "987654321", .nossoNumero = "123", .especie = edRecibo},
     {"1234/987654321", "0000000123-6", "CART?", "ESP?", ""}},
    // The agency-digit form is never what the caller receives.
    {"748", "748",
     {.agencia = "0100", .digitoAgencia = "9", .posto = "02", .usoBanco = "X", .cedente = "12345",
      .digitoCedente = "3", .carteira = "1", .nossoNumero = "21000001"},
     {"0100.02.12345", "21/000001-4", "001", "DM", "000000X"}},
    // The box splits the first eight characters of the number.
    {"748 numero de nove caracteres", "748",
     {.agencia = "0100", .posto = "02", .cedente = "12345", .carteira = "1", .nossoNumero = "321000001"},
     {"0100.02.12345", "32/100000-4", "001", "DM", "USO?"}},
    // The box shows the beneficiary code itself, not the account behind a zero one.
    {"748 cedente zero", "748",
     {.agencia = "0100", .posto = "02", .conta = "54321", .usoBanco = " ", .cedente = "0", .carteira = "1",
      .nossoNumero = "21000001"},
     {"0100.02.00000", "21/000001-6", "001", "DM", "USO?"}},
    {"756", "756",
     {.agencia = "4327", .usoBanco = " X ", .cedente = "0002239", .digitoCedente = "2", .carteira = "1",
      .nossoNumero = "1"},
     {"4327/0022392", "0000001", "1", "DM", "X"}},
    {"756 com digito", "756",
     {.agencia = "4327", .imprimirDigito = 1, .cedente = "2239", .digitoCedente = "2", .carteira = "1",
      .nossoNumero = "2"},
     {"4327/0022392", "0000002-7", "1", "DM", ""}},
};

} // namespace

TEST(BancosB, CamposDoBoleto)
{
    for (const CasoFormatar& caso : kFormatar) {
        SCOPED_TRACE(caso.caso);
        TboTitulo titulo;
        preencher(titulo, caso.banco, caso.dados);
        QString agencia = QString::fromUtf8(kPadrao.agenciaCodigoCedente);
        QString nossoNumero = QString::fromUtf8(kPadrao.nossoNumero);
        QString carteira = QString::fromUtf8(kPadrao.carteira);
        QString especie = QString::fromUtf8(kPadrao.especie);
        QString usoBanco = QString::fromUtf8(kPadrao.usoBanco);
        regras(caso.banco).FormatarBoleto(titulo, agencia, nossoNumero, carteira, especie, usoBanco);
        EXPECT_EQ(agencia, QString::fromUtf8(caso.esperado.agenciaCodigoCedente));
        EXPECT_EQ(nossoNumero, QString::fromUtf8(caso.esperado.nossoNumero));
        EXPECT_EQ(carteira, QString::fromUtf8(caso.esperado.carteira));
        EXPECT_EQ(especie, QString::fromUtf8(caso.esperado.especie));
        EXPECT_EQ(usoBanco, QString::fromUtf8(caso.esperado.usoBanco));
    }
}

TEST(BancosB, EspecieDoSudameris)
{
    const std::pair<TEspecieDocumento, const char*> casos[] = {
        {edDuplicataMercantil, "01"}, {edDuplicataMercantialIndicacao, "01"},
        {edDuplicataServico, "08"},   {edDuplicataServicoIndicacao, "08"},
        {edNotaSeguro, "03"},         {edRecibo, "05"},
        {edCheque, ""},               {edWarrant, ""},
    };
    for (const auto& [especieDocumento, codigo] : casos) {
        SCOPED_TRACE(codigo);
        TboTitulo titulo;
        preencher(titulo, "347", {.agencia = "1234", .nossoNumero = "1", .especie = especieDocumento});
        QString agencia, nossoNumero, carteira, usoBanco;
        QString especie = u"ESP?"_s;
        regras("347").FormatarBoleto(titulo, agencia, nossoNumero, carteira, especie, usoBanco);
        EXPECT_EQ(especie, QString::fromUtf8(codigo));
    }
}

// A letter that the field formatter keeps reaches a modulus routine and fails
// the operation; nothing catches it.
TEST(BancosB, CaracterNaoNumericoFalhaComErroDeConversao)
{
    for (const CasoNome& banco : kNomes) {
        SCOPED_TRACE(banco.banco);
        TboTitulo titulo;
        preencher(titulo, banco.banco,
                  {.agencia = "1234", .conta = "12345", .cedente = "12345", .carteira = "1",
                   .nossoNumero = "12A45"});
        EXPECT_THROW(titulo.DigitoNossoNumero(), ConversionError);
        const auto campoLivre = [&] { return regras(banco.banco).GetCampoLivreCodigoBarra(titulo); };
        // These free fields carry the number without any digit over it.
        const std::map<std::string_view, QString> semDigito{
            {"457", u"12340100000012A4500123450"_s}, {"653", u"3000000012A45000000000000"_s}};
        if (const auto it = semDigito.find(banco.banco); it != semDigito.end())
            EXPECT_EQ(campoLivre(), it->second);
        else
            EXPECT_THROW(campoLivre(), ConversionError);
    }

    // Where the number takes part in no modulus, the agency's letter does.
    TboTitulo titulo;
    preencher(titulo, "356", {.agencia = "12B4", .conta = "54321", .nossoNumero = "1"});
    EXPECT_THROW(titulo.DigitoNossoNumero(), ConversionError);
    QString agencia, nossoNumero, carteira, especie, usoBanco;
    EXPECT_THROW(regras("356").FormatarBoleto(titulo, agencia, nossoNumero, carteira, especie, usoBanco),
                 ConversionError);
}
