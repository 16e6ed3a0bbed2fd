/*
 * Checks the Pix record types from PixSchemas.h by moving them through JSON text. Each test fills
 * a record, either with setAsJSON or by setting fields, then compares its AsJSON or toJsonObject
 * output with expected JSON or checks the fields that were read. Three helpers keep the tests
 * short: parse turns text into a QJsonObject, expectJson compares a record's text as objects, and
 * errorOf catches the message of an EPixException thrown while reading. Together the tests fix the
 * shared conventions: status text matched trimmed and case-insensitively, fixed-point amounts
 * written with a dot and two decimals, unset fields left out of output, and strict reading only
 * for what settlement reads.
 */
#include "pix/PixSchemas.h"

#include "common/Errors.h"

#include <gtest/gtest.h>

#include "pix/QStringPrinter.h"

#include <QJsonDocument>

#include <functional>

namespace {

// Malformed text gives an empty object rather than an error, so both sides of a comparison must be
// valid JSON for an equality to prove anything.
QJsonObject parse(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Compares JSON texts as objects, so key order and spacing do not matter.
void expectJson(const TPixSchema& record, const char* expected)
{
    // The raw text is streamed on failure so the log shows the record's actual output, not only
    // the two parsed objects.
    EXPECT_EQ(parse(record.AsJSON()), parse(QString::fromUtf8(expected)))
        << record.AsJSON().toStdString();
}

// Returns the EPixException message, or an empty QString when reading succeeds. The record keeps
// whatever the read left in it, which later checks rely on, such as loc.id after the string id is
// read. Other exception types are not caught and so fail the test.
QString errorOf(TPixSchema& record, const char* json)
{
    try {
        record.setAsJSON(QString::fromUtf8(json));
    } catch (const EPixException& e) {
        return e.message();
    }
    // Tests compare this with QString() to assert that a read did not throw.
    return {};
}

} // namespace

// Reading trims surrounding spaces and ignores case, but it needs the whole name. A trailing
// underscore, an unknown name such as PAGA, or empty text all give stcNENHUM.
TEST(PixStatusCobranca, StringsReadTrimmedAndIgnoringCase)
{
    const struct {
        const char* text;
        TPixStatusCobranca status;
    } cases[] = {
        {"ATIVA", stcATIVA},
        {"CONCLUIDA", stcCONCLUIDA},
        {"  concluida  ", stcCONCLUIDA},
        {"REMOVIDA_PELO_USUARIO_RECEBEDOR", stcREMOVIDA_PELO_USUARIO_RECEBEDOR},
        {"removida_pelo_psp", stcREMOVIDA_PELO_PSP},
        {"PAGA", stcNENHUM},
        {"CONCLUIDA_", stcNENHUM},
        {"", stcNENHUM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToPixStatusCobranca(QString::fromUtf8(c.text)), c.status) << c.text;

    // Each real status comes back unchanged after being written and read again. stcNENHUM is
    // written as empty text, which the table above shows reads back as stcNENHUM.
    for (auto status : {stcATIVA, stcCONCLUIDA, stcREMOVIDA_PELO_USUARIO_RECEBEDOR,
                        stcREMOVIDA_PELO_PSP})
        EXPECT_EQ(StringToPixStatusCobranca(PixStatusCobrancaToString(status)), status);
    EXPECT_TRUE(PixStatusCobrancaToString(stcNENHUM).isEmpty());
}

// Amounts are fixed-point with four implied decimals: 10.50 is held as 105000 and 0.01 as 100.
// Output always has two decimals, so 1234.5 reads to 12345000 and is written back as 1234.50.
TEST(PixSchemas, AmountsAreExactAndLocaleFree)
{
    // The suite runs under pt_BR, where the C library would write "10,50".
    const struct {
        const char* read;
        const char* written;
        std::int64_t raw;
    } cases[] = {
        {"10.50", "10.50", 105000},
        {"1234.5", "1234.50", 12345000},
        {"0.01", "0.01", 100},
        {"100000000.00", "100000000.00", 1000000000000},
    };
    for (const auto& c : cases) {
        TPix pix;
        // The amount is given as a JSON string, and %1 inserts the case's text.
        pix.setAsJSON(QStringLiteral(R"({"valor":"%1"})").arg(QString::fromUtf8(c.read)));
        EXPECT_EQ(pix.valor.raw(), c.raw) << c.read;

        TPixCobSolicitada cob;
        // Copying the amount into a charge and writing that charge tests the output path apart
        // from the reading path.
        cob.valor.original = pix.valor;
        // The largest case, raw 10^12, checks that the written form stays plain digits with a dot
        // at that size.
        EXPECT_EQ(cob.toJsonObject()["valor"].toObject()["original"].toString(),
                  QString::fromUtf8(c.written));
    }
}

// Clear brings a record back to the state IsEmpty reports. Because unset fields are left out, an
// empty record writes as {}.
TEST(PixSchemas, ClearedRecordsAreEmpty)
{
    TPixLocation loc;
    loc.tipoCob = tcoCob;
    loc.txid = QStringLiteral("abc");
    EXPECT_FALSE(loc.IsEmpty());
    loc.Clear();
    EXPECT_TRUE(loc.IsEmpty());
    EXPECT_EQ(loc.AsJSON(), QStringLiteral("{}"));

    TPixCobCompleta cob;
    // The pix list is filled from text, so the later isEmpty check shows that Clear also empties
    // nested lists and not only scalar fields.
    cob.setAsJSON(QStringLiteral(R"({"txid":"x","pix":[{"endToEndId":"E1"}]})"));
    EXPECT_FALSE(cob.IsEmpty());
    cob.Clear();
    EXPECT_TRUE(cob.IsEmpty());
    EXPECT_TRUE(cob.pix.isEmpty());
}

TEST(PixLocation, ReadsAnswerWithExactIdAndWritesOnlyWhatIsSet)
{
    TPixLocationCompleta loc;
    // 9007199254740993 is one past 2^53, so a double could not hold it. The equality below shows
    // the id is read as an exact 64-bit integer.
    loc.setAsJSON(QStringLiteral(
        R"({"id": 9007199254740993, "location": "pix.example.com/qr/v2/9d36b84f",
            "tipoCob": "cob", "criacao": "2026-12-10T22:30:00.123-03:00"})"));
    EXPECT_EQ(loc.id, Q_INT64_C(9007199254740993));
    EXPECT_EQ(loc.location, QStringLiteral("pix.example.com/qr/v2/9d36b84f"));
    EXPECT_EQ(loc.tipoCob, tcoCob);
    EXPECT_TRUE(loc.txid.isEmpty());
    // criacao keeps its milliseconds and its -03:00 offset as written, with no conversion to UTC.
    EXPECT_EQ(loc.criacao.AsISO(), QStringLiteral("2026-12-10T22:30:00.123-03:00"));
    // The check is made on the text, so the digits actually written are what is tested.
    EXPECT_TRUE(loc.AsJSON().contains(QStringLiteral("\"id\":9007199254740993")));

    TPixLocation request;
    request.tipoCob = tcoCobV;
    // Only tipoCob is set, so id, txid, location and criacao are all absent from the request.
    expectJson(request, R"({"tipoCob":"cobv"})");

    // A fractional id is refused, with the field name and raw value in the message. A numeric
    // string is accepted and converted, as the loc.id check after it shows.
    EXPECT_EQ(errorOf(loc, R"({"id": 7.5})"), QStringLiteral("Campo \"id\" com valor inválido: 7.5"));
    EXPECT_EQ(errorOf(loc, R"({"id": "12345678"})"), QString());
    EXPECT_EQ(loc.id, 12345678);
}

TEST(PixTokenResposta, ReadsTheTokenAnswer)
{
    TPixTokenResposta token;
    token.setAsJSON(QStringLiteral(
        R"({"access_token":"abc.def","token_type":"Bearer","expires_in":300,"refresh_token":"r1"})"));
    EXPECT_EQ(token.access_token, QStringLiteral("abc.def"));
    EXPECT_EQ(token.expires_in, 300);
    EXPECT_EQ(token.refresh_token, QStringLiteral("r1"));

    // Text that is not JSON reports the position where parsing failed. A top-level array is
    // refused because records read only objects.
    EXPECT_EQ(errorOf(token, "<html>"), QStringLiteral("JSON inválido na posição 1"));
    EXPECT_EQ(errorOf(token, "[1]"), QStringLiteral("JSON inválido: um objeto era esperado"));
}

TEST(PixProblema, ErrorAnswersAndTheirHttpFallback)
{
    TPixProblema p;
    // LerRespostaDeErro takes the HTTP status, the reason phrase and the body. A problem body
    // fills status, title, correlationId and the violacoes list.
    p.LerRespostaDeErro(400, QStringLiteral("Bad Request"), QByteArray(R"({
        "type": "https://pix.example.com/api/v2/error/CobOperacaoInvalida",
        "title": "Cobrança inválida.", "status": 400,
        "detail": "A requisição que busca alterar ou criar uma cobrança não respeita o schema.",
        "correlationId": "c-1",
        "violacoes": [{"razao": "O campo cob.valor.original não respeita o schema.",
                       "propriedade": "cob.valor.original", "valor": "-1"}]})"));
    EXPECT_EQ(p.status, 400);
    EXPECT_EQ(p.title, QStringLiteral("Cobrança inválida."));
    EXPECT_EQ(p.correlationId, QStringLiteral("c-1"));
    ASSERT_EQ(p.violacoes.size(), 1);
    EXPECT_EQ(p.violacoes[0].propriedade, QStringLiteral("cob.valor.original"));
    EXPECT_EQ(p.violacoes[0].valor, QStringLiteral("-1"));

    // When the body is not a usable problem object, the HTTP status is used, the title falls back
    // to the reason phrase, and detail keeps the raw body. The 404 body still gives its title,
    // while the 401 body, whose status is not a number, falls back entirely.
    const struct {
        int status;
        const char* body;
        int expectedStatus;
        const char* expectedTitle;
        const char* expectedDetail;
    } fallbacks[] = {
        {502, "Bad gateway from proxy", 502, "Bad Gateway", "Bad gateway from proxy"},
        {500, "", 500, "Bad Gateway", ""},
        {404, R"({"title":"Não encontrada","status":404})", 404, "Não encontrada",
         R"({"title":"Não encontrada","status":404})"},
        {401, R"({"status":"x"})", 401, "Bad Gateway", R"({"status":"x"})"},
    };
    // The same object is reused across cases, so the empty violacoes check also proves that each
    // read drops the list left by the first answer.
    for (const auto& f : fallbacks) {
        p.LerRespostaDeErro(f.status, QStringLiteral("Bad Gateway"), QByteArray(f.body));
        EXPECT_EQ(p.status, f.expectedStatus) << f.body;
        EXPECT_EQ(p.title, QString::fromUtf8(f.expectedTitle)) << f.body;
        EXPECT_EQ(p.detail, QString::fromUtf8(f.expectedDetail)) << f.body;
        EXPECT_TRUE(p.violacoes.isEmpty());
    }
}

TEST(PixCobSolicitada, WritesOnlyWhatIsSet)
{
    TPixCobSolicitada cob;
    cob.chave = QStringLiteral("pagamentos@example.com");
    cob.valor.original = Money::fromCents(1050);
    // Money::fromCents(1050) is written as "10.50". Calendario and devedor are absent because
    // nothing in them is set yet.
    expectJson(cob, R"({"chave":"pagamentos@example.com","valor":{"original":"10.50"}})");

    // Setting these fields makes calendario and devedor appear, along with modalidadeAlteracao
    // next to original.
    cob.calendario.expiracao = 3600;
    cob.valor.modalidadeAlteracao = 1;
    cob.devedor.cpf = QStringLiteral("12345678909");
    cob.devedor.nome = QStringLiteral("Fulano de Tal");
    expectJson(cob, R"({"calendario":{"expiracao":3600},
                        "devedor":{"cpf":"12345678909","nome":"Fulano de Tal"},
                        "valor":{"original":"10.50","modalidadeAlteracao":1},
                        "chave":"pagamentos@example.com"})");
}

TEST(PixCobCompleta, ReadsStatusAndPaymentsAndKeepsThemInItsText)
{
    const char* answer = R"({
        "calendario": {"criacao": "2026-12-10T20:00:00Z", "expiracao": 3600},
        "txid": "7978c0c97ea847e78e8849634473c1f1", "revisao": 0,
        "loc": {"id": 12345678, "location": "pix.example.com/qr/v2/abc", "tipoCob": "cob"},
        "location": "pix.example.com/qr/v2/abc", "status": " Concluida ",
        "devedor": {"cnpj": "12345678000195", "nome": "Empresa"},
        "valor": {"original": "10.50"}, "chave": "pagamentos@example.com",
        "pix": [
            {"endToEndId": "E12345678202612110130abcdef12345", "txid": "7978c0c97ea847e78e8849634473c1f1",
             "valor": "10.50", "horario": "2026-12-11T01:30:00Z",
             "componentesValor": {"original": {"valor": "10.50"}},
             "devolucoes": [{"id": "D1", "valor": "1.00", "status": "EM_PROCESSAMENTO"}]},
            {"endToEndId": "E2", "valor": "3.00", "horario": "2026-12-10T22:30:00-03:00"}
        ]})";
    TPixCobCompleta cob;
    // The status text " Concluida " is trimmed and matched case-insensitively, giving
    // stcCONCLUIDA.
    cob.setAsJSON(QString::fromUtf8(answer));
    EXPECT_EQ(cob.status, stcCONCLUIDA);
    EXPECT_EQ(cob.loc.id, 12345678);
    ASSERT_EQ(cob.pix.size(), 2);
    EXPECT_EQ(cob.pix[0].valor, Money::fromCents(1050));
    EXPECT_EQ(cob.pix[0].endToEndId, QStringLiteral("E12345678202612110130abcdef12345"));

    // The wall clock as written, the offset apart.
    EXPECT_EQ(cob.pix[0].horario.data, QDate(2026, 12, 11));
    EXPECT_EQ(cob.pix[0].horario.hora, QTime(1, 30));
    // Z reads as offset 0 and -03:00 reads as -180 minutes. The second payment stays at 22:30 on
    // the 10th rather than moving to 01:30 on the 11th.
    EXPECT_EQ(cob.pix[0].horario.offsetMinutos, 0);
    EXPECT_EQ(cob.pix[1].horario.data, QDate(2026, 12, 10));
    EXPECT_EQ(cob.pix[1].horario.hora, QTime(22, 30));
    EXPECT_EQ(cob.pix[1].horario.offsetMinutos, -180);

    // The text form carries what was read, refunds included.
    TPixCobCompleta again;
    // Reading the written text back and writing it again gives identical text, so nothing that was
    // read is lost in between.
    again.setAsJSON(cob.AsJSON());
    EXPECT_EQ(again.AsJSON(), cob.AsJSON());
    const QJsonObject written = parse(cob.AsJSON());
    // Status is written in its canonical upper-case form, although it was read as " Concluida ".
    EXPECT_EQ(written["status"].toString(), QStringLiteral("CONCLUIDA"));
    EXPECT_EQ(written["pix"].toArray()[0].toObject()["devolucoes"].toArray()[0].toObject()["id"]
                  .toString(),
              QStringLiteral("D1"));
    EXPECT_EQ(written["pix"].toArray()[1].toObject()["horario"].toString(),
              QStringLiteral("2026-12-10T22:30:00-03:00"));

    // An unknown status does not fail the read; it only maps to stcNENHUM.
    cob.setAsJSON(QStringLiteral(R"({"status":"PAGA"})"));
    EXPECT_EQ(cob.status, stcNENHUM);
    // A malformed amount inside pix does fail the read, and the message names the field and quotes
    // its text.
    EXPECT_EQ(errorOf(cob, R"({"pix":[{"valor":"10,50x"}]})"),
              QStringLiteral("Campo \"valor\" com valor inválido: 10,50x"));
}

// multa, juros and desconto each pair a modalidade enum with valorPerc. pvmPercentual writes as
// modalidade 2 with "2.00", while juros with pjmNenhum is left out. The percentage discount writes
// only its fixed-date list, and validadeAposVencimento appears as 0 although it was never set.
TEST(PixCobVSolicitada, DueDateChargeWithFineInterestAndDiscount)
{
    TPixCobVSolicitada cob;
    cob.calendario.dataDeVencimento = QDate(2026, 12, 20);
    cob.chave = QStringLiteral("12345678909");
    cob.valor.original = Money::fromCents(123450);
    cob.valor.multa.modalidade = pvmPercentual;
    cob.valor.multa.valorPerc = Money::fromCents(200);
    cob.valor.juros.modalidade = pjmNenhum;
    cob.valor.desconto.modalidade = pdmPercentual;
    cob.valor.desconto.valorPerc = Money::fromCents(150); // not written with fixed dates
    cob.valor.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 20), Money::fromCents(150));
    expectJson(cob, R"({"calendario":{"dataDeVencimento":"2026-12-20","validadeAposVencimento":0},
                        "valor":{"original":"1234.50",
                                 "multa":{"modalidade":2,"valorPerc":"2.00"},
                                 "desconto":{"modalidade":2,"descontoDataFixa":
                                             [{"data":"2026-12-20","valorPerc":"1.50"}]}},
                        "chave":"12345678909"})");

    // Moving to a per-day modality drops the fixed-date list from output and writes valorPerc
    // instead, as modalidade 3. Clearing the fine's value removes multa entirely.
    cob.valor.desconto.modalidade = pdmValorDiaCorrido;
    cob.valor.multa.valorPerc = Money();
    EXPECT_EQ(cob.toJsonObject()["valor"].toObject()["desconto"].toObject(),
              parse(QStringLiteral(R"({"modalidade":3,"valorPerc":"1.50"})")));
    EXPECT_FALSE(cob.toJsonObject()["valor"].toObject().contains(QStringLiteral("multa")));

    // The list holds at most three entries. The one added earlier plus these two reach the limit,
    // and a fourth throws without being stored, as the size check after the catch shows.
    cob.valor.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 10), Money::fromCents(300));
    cob.valor.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 5), Money::fromCents(400));
    try {
        cob.valor.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 1), Money::fromCents(500));
        FAIL() << "a fourth fixed-date discount was accepted";
    } catch (const EPixException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Limite de descontoDataFixa atingido (3)"));
    }
    EXPECT_EQ(cob.valor.desconto.descontoDataFixa().size(), 3);

    TPixCobVSolicitada back;
    // The round trip through text keeps the modalities and all three fixed-date discounts.
    back.setAsJSON(cob.AsJSON());
    EXPECT_EQ(back.AsJSON(), cob.AsJSON());

    // The parts read on their own are strict ...
    TPixCalendarioCobV calendario;
    // A date not in yyyy-MM-dd form is refused when calendario is read by itself.
    EXPECT_EQ(errorOf(calendario, R"({"dataDeVencimento":"20/12/2026"})"),
              QStringLiteral("Campo \"dataDeVencimento\" com valor inválido: 20/12/2026"));
    TPixCobVValor valor;
    // modalidade 9 is outside the juros enum, so reading valor by itself fails.
    EXPECT_EQ(errorOf(valor, R"({"juros":{"modalidade":9}})"),
              QStringLiteral("Campo \"modalidade\" com valor inválido: 9"));
    // ... but in an answer nothing reads them: a bad one is left empty.
    EXPECT_EQ(errorOf(back, R"({"chave":"k","calendario":{"dataDeVencimento":"20/12/2026"},
                               "valor":{"original":"1.00","juros":{"modalidade":9}}})"),
              QString());
    // The rest of the answer is still read: chave is taken, while calendario and valor stay empty.
    EXPECT_EQ(back.chave, QStringLiteral("k"));
    EXPECT_TRUE(back.calendario.IsEmpty());
    EXPECT_TRUE(back.valor.IsEmpty());
}

// Each case sets one part of TPixCobVValor. A part with modalidade 0 or a zero value is left out
// of the object. A fixed-date list drops its zero-valued entries, and the whole part goes when no
// entry is left.
TEST(PixCobVValor, FineInterestOrDiscountWithoutModalityOrValueIsLeftOut)
{
    const Money zero;
    const Money two = Money::fromCents(200);
    const struct {
        const char* name;
        // std::function lets the table hold lambdas that capture the shared zero and two amounts
        // by reference.
        std::function<void(TPixCobVValor&)> set;
        const char* part;
        const char* expected; // nullptr: left out
    } cases[] = {
        {"fine, modality 0", [&](TPixCobVValor& v) { v.multa.valorPerc = two; }, "multa", nullptr},
        {"fine, value 0", [&](TPixCobVValor& v) { v.multa.modalidade = pvmValorFixo; }, "multa", nullptr},
        {"fine", [&](TPixCobVValor& v) { v.multa.modalidade = pvmValorFixo; v.multa.valorPerc = two; },
         "multa", R"({"modalidade":1,"valorPerc":"2.00"})"},
        {"interest, modality 0", [&](TPixCobVValor& v) { v.juros.valorPerc = two; }, "juros", nullptr},
        {"interest, value 0", [&](TPixCobVValor& v) { v.juros.modalidade = pjmValorDiasUteis; }, "juros",
         nullptr},
        {"discount, modality 0", [&](TPixCobVValor& v) { v.desconto.valorPerc = two; }, "desconto", nullptr},
        {"discount per day, value 0",
         [&](TPixCobVValor& v) { v.desconto.modalidade = pdmValorDiaUtil; }, "desconto", nullptr},
        {"fixed-date discount, value 0",
         [&](TPixCobVValor& v) {
             v.desconto.modalidade = pdmValorFixo;
             v.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 20), zero);
         },
         "desconto", nullptr},
        {"fixed-date discounts, one of value 0",
         [&](TPixCobVValor& v) {
             v.desconto.modalidade = pdmValorFixo;
             v.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 10), zero);
             v.desconto.AdicionarDescontoDataFixa(QDate(2026, 12, 20), two);
         },
         "desconto", R"({"modalidade":1,"descontoDataFixa":[{"data":"2026-12-20","valorPerc":"2.00"}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPixCobVValor value;
        // original is the same in every case, so only the part under test differs between cases.
        value.original = Money::fromCents(1000);
        c.set(value);
        const QJsonObject json = value.toJsonObject();
        const QString part = QString::fromLatin1(c.part);
        // A null expected means the key must be missing, not present as an empty object.
        if (!c.expected) {
            EXPECT_FALSE(json.contains(part)) << value.AsJSON().toStdString();
            continue;
        }
        EXPECT_EQ(json[part].toObject(), parse(QString::fromUtf8(c.expected)));
    }
}

TEST(PixCobCompleta, OnlyWhatSettlementReadsCanFailAnAnswer)
{
    // A paid charge whose unread parts have unexpected forms (an offset of
    // hours only is valid ISO 8601 too) still reads as paid.
    TPixCobCompleta cob;
    // Fields outside settlement have wrong types or forms here, such as expiracao as text, revisao
    // as text and chave as a number. The read still succeeds, with status, loc id and the first
    // payment intact.
    EXPECT_EQ(errorOf(cob, R"({"calendario":{"criacao":"2026-12-10T20:00:00-0300x","expiracao":"1h"},
                              "txid":"T1","revisao":"zero","status":"CONCLUIDA","chave":7,
                              "loc":{"id":"12345678","criacao":"ontem","tipoCob":1},
                              "devedor":{"nome":["x"]},"valor":{"original":"10,50"},
                              "pix":[{"endToEndId":"E1","valor":"10.50","horario":"2026-12-10T20:00:00-03",
                                      "infoPagador":{"a":1},"chave":false},
                                     {"valor":"abc"}, 5]})"),
              QString());
    EXPECT_EQ(cob.status, stcCONCLUIDA);
    // loc.id arrives as a string and is converted to the integer.
    EXPECT_EQ(cob.loc.id, 12345678);
    ASSERT_EQ(cob.pix.size(), 3);
    EXPECT_EQ(cob.pix[0].valor, Money::fromCents(1050));
    EXPECT_EQ(cob.pix[0].horario.hora, QTime(20, 0));
    // The hour-only offset -03 reads as -180 minutes.
    EXPECT_EQ(cob.pix[0].horario.offsetMinutos, -180);
    // Three entries are kept, although the second holds nothing read and reports empty.
    EXPECT_TRUE(cob.pix[1].IsEmpty());
    EXPECT_TRUE(cob.calendario.IsEmpty());

    // What settlement reads stays strict.
    const struct {
        const char* json;
        const char* message;
    } strict[] = {
        {R"({"status":1})", "Campo \"status\" com valor inválido: 1"},
        {R"({"loc":{"id":7.5}})", "Campo \"id\" com valor inválido: 7.5"},
        {R"({"pix":[{"valor":"10,50x"}]})", "Campo \"valor\" com valor inválido: 10,50x"},
        {R"({"pix":[{"valor":1e300}]})", "Campo \"valor\" com valor inválido: 1e+300"},
        {R"({"pix":[{"valor":"922337203685478"}]})",
         "Campo \"valor\" com valor inválido: 922337203685478"},
        {R"({"pix":[{"endToEndId":5}]})", "Campo \"endToEndId\" com valor inválido: 5"},
        {R"({"pix":[{"horario":"10/12/2026"}]})", "Campo \"horario\" com valor inválido: 10/12/2026"},
        {R"({"pix":["E1"]})", "Campo \"pix\" com valor inválido: E1"},
    };
    // 1e300 is quoted the way Qt writes it back, as 1e+300. 922337203685478 is refused because
    // four implied decimals would make it 9223372036854780000, past the int64 maximum.
    for (const auto& c : strict)
        EXPECT_EQ(errorOf(cob, c.json), QString::fromUtf8(c.message)) << c.json;
}

TEST(PixCobVRevisada, CancellationSendsOnlyTheStatus)
{
    TPixCobVRevisada revisao;
    revisao.status = stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    // A cancellation revision writes only the status key.
    EXPECT_EQ(revisao.AsJSON(), QStringLiteral(R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})"));

    TPixCobVGerada gerada;
    // TPixCobVGerada reads the created due-date charge, including its nested loc id and
    // calendario.validadeAposVencimento.
    gerada.setAsJSON(QStringLiteral(
        R"({"txid":"T1","loc":{"id":7,"location":"pix.example.com/qr/v2/cobv/1"},
            "pixCopiaECola":"000201...","status":"ATIVA",
            "calendario":{"dataDeVencimento":"2026-12-20","validadeAposVencimento":30}})"));
    EXPECT_EQ(gerada.loc.id, 7);
    EXPECT_EQ(gerada.pixCopiaECola, QStringLiteral("000201..."));
    EXPECT_EQ(gerada.calendario.validadeAposVencimento, 30);
}

// fromISO returns an optional, and an empty one means the text was refused.
TEST(PixDataHora, ReadsIsoDateTimesAsWritten)
{
    const struct {
        const char* text;
        bool valid;
        const char* written;
        // Minutes east of UTC, so -03:00 is -180 and +05:30 is 330.
        int offset;
    } cases[] = {
        {"2026-12-10T22:30:00-03:00", true, "2026-12-10T22:30:00-03:00", -180},
        {"2026-12-11T01:30:00Z", true, "2026-12-11T01:30:00Z", 0},
        {"2026-12-11T01:30:00.358123+0530", true, "2026-12-11T01:30:00.358+05:30", 330},
        {"2026-12-11T01:30:00", true, "2026-12-11T01:30:00", 0},
        {"2026-12-10T20:00:00-03", true, "2026-12-10T20:00:00-03:00", -180},
        {"2026-12-10T20:00:00.5+01", true, "2026-12-10T20:00:00.500+01:00", 60},
        {"2026-12-10T20:00:00-03:0", false, "", 0},
        {"2026-12-10T20:00:00-0", false, "", 0},
        {"2026-02-30T01:30:00Z", false, "", 0},
        {"2026-12-11 1:30:00Z", false, "", 0},
        {"2026-12-11T01:30:00+3", false, "", 0},
        {"2026-12-11T01:30:00.Z", false, "", 0},
    };
    // Fractions are cut to milliseconds, so .358123 becomes .358 and .5 becomes .500. +0530 is
    // written +05:30, -03 is written -03:00, and text with no offset is written with none and
    // offset 0. One-digit or incomplete offsets, 30 February, a space instead of T, and a dot with
    // no digits are refused.
    for (const auto& c : cases) {
        const auto parsed = TPixDataHora::fromISO(QString::fromUtf8(c.text));
        // ASSERT stops the test at a wrong validity, so the dereferences below never touch an
        // empty optional.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->AsISO(), QString::fromUtf8(c.written));
        EXPECT_EQ(parsed->offsetMinutos, c.offset);
    }
}
