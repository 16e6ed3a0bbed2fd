/*
 * Implements the pix command. The input (one object or an array) is read whole, and each element
 * becomes a TboTitulo through LerTituloJson. Each title takes the PSP hosts, CA and credentials
 * from the settings file and is passed to the operation named by the first argument. Results and
 * {"erro": ...} entries are appended in input order, so the output has the input's shape. A
 * failing title sets exit status 1 without stopping the batch. With --pdf, only the titles whose
 * operation succeeded are filled again and saved as one PDF.
 */
#include "cli/CmdPix.h"

#include "boleto/TboTitulo.h"
#include "boleto/TituloJson.h"
#include "boleto/output/SaidaBoleto.h"
#include "cli/EntradaBytes.h"
#include "cli/LinhaDeComando.h"
#include "cli/PixCredenciais.h"
#include "cli/SaidaComando.h"
#include "common/Errors.h"
#include "erp/ErpSettings.h"
#include "monitor/PspSettings.h"
#include "pix/PixProcess.h"
#include "pix/QrCode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <string_view>

namespace {

constexpr Opcao kOpcoes[] = {
    {"pdf", 0, "ARQUIVO", "emitir: também imprime num PDF os boletos das cobranças feitas"},
    {"saida", 'o', "ARQUIVO", "grava em ARQUIVO (inteiro ou nada) em vez da saída padrão"},
    {"indentado", 0, {}, "JSON indentado, como nas versões anteriores"},
};

constexpr SintaxeComando kSintaxe{
    "pix", "(emitir | consultar | cancelar) [opções] [titulos.json | -]",
    "A cobrança Pix de cada título no PSP. emitir cria a cobrança (com vencimento\n"
    "quando EmissaoQrCode traz Vencimento, imediata se não) e devolve o título com o\n"
    "QRCodePix; consultar mostra a situação da cobrança da location ou do TXID;\n"
    "cancelar remove a cobrança com vencimento do TXID. Um título que falha sai como\n"
    "{\"erro\": ...} e a saída é 1. As credenciais vêm do ambiente ou das\n"
    "configurações, nunca da linha de comando.\n",
    kOpcoes, 1, 2, "falta a operação: emitir, consultar ou cancelar"};

// The whole input as one JSON document: a batch of charges is short.
QJsonDocument lerDocumento(const QString& arquivo)
{
    EntradaBytes entrada(arquivo);
    QByteArray texto;
    // A 64 KiB stack block; reading stops when ler returns 0.
    char bloco[1 << 16];
    while (const qsizetype lidos = entrada.ler(bloco, sizeof bloco))
        texto.append(bloco, lidos);
    return LerDocumentoJson(texto);
}

struct Instalacao {
    PspSettings psp;
    PixCredenciais credenciais;
};

// What every exchange of a title takes from outside its JSON: the PSP's
// hosts and CA, the credentials.
void prepararEmissao(TboTitulo& titulo, const QJsonObject& entrada, const Instalacao& instalacao)
{
    TEmissaoQrCode& e = titulo.EmissaoQrCode();
    // Gerar is checked only when the input JSON has the key. For example, "Gerar": 0 is refused,
    // while an absent key is forced to 1 below.
    const QJsonValue gerar = entrada.value(QStringLiteral("EmissaoQrCode")).toObject().value(QStringLiteral("Gerar"));
    if (!gerar.isUndefined() && e.Gerar != 1)
        throw Error(QStringLiteral("EmissaoQrCode.Gerar é %1: o título não pede cobrança Pix").arg(e.Gerar));
    e.Gerar = 1;
    // The settings' hosts and CA replace any the JSON carried.
    e.Hosts = instalacao.psp.hosts;
    e.ArquivoCA = instalacao.psp.caBundle;
    instalacao.credenciais.aplicar(e);
}

// The title as it came, with what identifies its charge now; a secret it
// carried is never echoed.
QJsonObject tituloComCobranca(const QJsonObject& entrada, const TQrCodePIX& qr)
{
    // A copy of the input, so the caller's fields pass through unchanged apart from the entries
    // set below.
    QJsonObject saida = entrada;
    QJsonObject emissao = saida.value(QStringLiteral("EmissaoQrCode")).toObject();
    // ClientSecret is dropped from the echoed EmissaoQrCode.
    emissao.remove(QStringLiteral("ClientSecret"));
    // The PSP's TXID, idLocation and Location overwrite whatever the input held under these names.
    emissao.insert(QStringLiteral("TXID"), qr.IdTX);
    emissao.insert(QStringLiteral("idLocation"), qr.idLocation);
    emissao.insert(QStringLiteral("Location"), qr.Location);
    saida.insert(QStringLiteral("EmissaoQrCode"), emissao);
    saida.insert(QStringLiteral("QRCodePix"), QJsonObject{{QStringLiteral("idLocation"), qr.idLocation},
                                                          {QStringLiteral("Location"), qr.Location},
                                                          {QStringLiteral("QrCode"), qr.QrCode},
                                                          {QStringLiteral("IdTX"), qr.IdTX}});
    return saida;
}

// A charge with due date when the Pix settings carry one, otherwise an
// immediate charge.
QJsonObject emitir(TboTitulo& titulo, const QJsonObject& entrada, bool imprimir)
{
    // A title that cannot be printed gets no charge.
    if (imprimir)
        FormularioPreenchido(titulo);
    // A nonzero Vencimento selects the charge with a due date; zero selects the immediate charge.
    const TQrCodePIX& qr = titulo.EmissaoQrCode().Vencimento != 0 ? titulo.GerarCobrancaPix()
                                                                  : titulo.GerarCobrancaImediataPix();
    // A reply without a TXID or a QR code text counts as a failed emission.
    if (qr.IdTX.isEmpty() || qr.QrCode.isEmpty())
        throw Error(QStringLiteral("O PSP não criou a cobrança Pix."));
    return tituloComCobranca(entrada, qr);
}

QJsonObject situacao(const QString& txid, const QString& idLocation, const TPixCobCompleta& cobranca)
{
    QJsonObject saida{{QStringLiteral("TXID"), txid},
                      {QStringLiteral("status"), PixStatusCobrancaToString(cobranca.status)}};
    if (!idLocation.isEmpty())
        saida.insert(QStringLiteral("idLocation"), idLocation);
    // Only the first payment of the charge is reported, with its amount at two decimals and its
    // time in ISO form.
    if (!cobranca.pix.isEmpty()) {
        const TPix& pagamento = cobranca.pix.constFirst();
        saida.insert(QStringLiteral("valor"), pagamento.valor.toString(2));
        saida.insert(QStringLiteral("endToEndId"), pagamento.endToEndId);
        saida.insert(QStringLiteral("horario"), pagamento.horario.AsISO());
    }
    return saida;
}

// The immediate charge behind the location (as the monitor asks), or the one
// of the txid when no location is known.
QJsonObject consultar(TboTitulo& titulo, const QJsonObject&, bool)
{
    const TEmissaoQrCode& e = titulo.EmissaoQrCode();
    // An idLocation that is blank or only spaces counts as absent, so the TXID path is taken.
    if (!e.idLocation.trimmed().isEmpty()) {
        const QString idLocation = e.idLocation.trimmed();
        const std::unique_ptr<TConsultaImediata> consulta = titulo.ConsultarCobrancaImediataTXId();
        // An empty IdTX from the location query means no charge was found there.
        if (consulta->QrCodePIX.IdTX.isEmpty())
            throw Error(QStringLiteral("Nenhuma cobrança encontrada na location %1.").arg(idLocation));
        return situacao(consulta->QrCodePIX.IdTX, idLocation, consulta->CobCompleta);
    }
    if (e.TXID.trimmed().isEmpty())
        throw Error(QStringLiteral("Informe EmissaoQrCode.idLocation ou EmissaoQrCode.TXID."));
    TDadosPagamento pagamento;
    TPixCobCompleta cobranca;
    // The request is built from the title's due-date settings, with the trimmed TXID set on it. A
    // false return or an empty charge is reported as not found.
    TCobranca pedido = CobrancaComVencimentoDe(e);
    pedido.QR_TXID = e.TXID.trimmed();
    if (!TFQrCode::ConsultarCobrancaImediata(ConfiguracaoPixDe(e), pedido, pagamento, cobranca) || cobranca.IsEmpty())
        throw Error(QStringLiteral("Nenhuma cobrança encontrada com o txid %1.").arg(pedido.QR_TXID));
    return situacao(pedido.QR_TXID, {}, cobranca);
}

QJsonObject cancelar(TboTitulo& titulo, const QJsonObject&, bool)
{
    const QString txid = titulo.EmissaoQrCode().TXID.trimmed();
    if (txid.isEmpty())
        throw Error(QStringLiteral("Informe EmissaoQrCode.TXID da cobrança com vencimento a cancelar."));
    // A false return from the PSP exchange becomes an error for this title.
    if (!titulo.CancelarCobrancaPix())
        throw Error(QStringLiteral("O PSP não cancelou a cobrança %1.").arg(txid));
    // The status is the fixed removed-by-receiver value, not one read back from the PSP.
    return QJsonObject{{QStringLiteral("TXID"), txid},
                       {QStringLiteral("status"), PixStatusCobrancaToString(stcREMOVIDA_PELO_USUARIO_RECEBEDOR)}};
}

using Operacao = QJsonObject (*)(TboTitulo&, const QJsonObject&, bool imprimir);

struct Comando {
    const char* nome;
    Operacao operacao;
};

// Looked up by exact name, so for example "Emitir" is an unknown operation.
const Comando kComandos[] = {
    {"emitir", emitir},
    {"consultar", consultar},
    {"cancelar", cancelar},
};

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err)
{
    const QString nome = argumentos.argumentos().first();
    Operacao operacao = nullptr;
    for (const Comando& comando : kComandos) {
        // There is no break here; the names are distinct, so at most one entry matches.
        if (nome == QLatin1String(comando.nome))
            operacao = comando.operacao;
    }
    if (!operacao)
        throw ErroDeUso(QStringLiteral("operação desconhecida: %1").arg(nome));
    const QString pdf = argumentos.valor("pdf");
    // --pdf given to consultar or cancelar is a usage error, raised before the input is read.
    if (!pdf.isEmpty() && operacao != emitir)
        throw ErroDeUso(QStringLiteral("--pdf é só de emitir"));
    QJsonDocument documento;
    // An unreadable input is reported and gives exit status 2, before the output is opened or any
    // PSP is contacted.
    try {
        documento = lerDocumento(argumentos.argumentos().value(1));
    } catch (const Error& e) {
        Relatar(err, kSintaxe.nome, e.message());
        return 2;
    }
    // Opened only after the input is read. It writes to --saida (whole or nothing, as the option
    // help says) or else to out.
    SaidaComando saida(out, argumentos.valor("saida"));

    initPixProcess();
    const QString configuracao = ErpSettings::defaultFilePath();
    const Instalacao instalacao{PspSettings::fromFile(configuracao), PixCredenciais::carregar(configuracao)};
    const QJsonArray entradas = documento.isArray() ? documento.array() : QJsonArray{documento.object()};
    QJsonArray saidas;
    // Only titles whose operation returned normally are kept, because the move happens after the
    // operation succeeds.
    std::vector<std::unique_ptr<TboTitulo>> emitidos;
    bool falhou = false;
    for (const QJsonValue& valor : entradas) {
        auto titulo = std::make_unique<TboTitulo>();
        try {
            LerTituloJson(valor, *titulo);
            prepararEmissao(*titulo, valor.toObject(), instalacao);
            saidas.append(operacao(*titulo, valor.toObject(), !pdf.isEmpty()));
            emitidos.push_back(std::move(titulo));
        } catch (...) {
            falhou = true;
            saidas.append(QJsonObject{{QStringLiteral("erro"), messageOf(std::current_exception())}});
        }
    }

    // The boletos of the charges made, with their QR codes.
    if (!pdf.isEmpty() && !emitidos.empty()) {
        try {
            // formularios owns the forms while paginas holds raw pointers for SalvarPDF's span, so
            // both vectors must live until SalvarPDF returns.
            std::vector<std::unique_ptr<FormularioBoleto>> formularios;
            std::vector<const FormularioBoleto*> paginas;
            for (const auto& titulo : emitidos) {
                formularios.push_back(FormularioPreenchido(*titulo));
                paginas.push_back(formularios.back().get());
            }
            SalvarPDF(paginas, pdf);
        } catch (const Error& e) {
            Relatar(err, kSintaxe.nome, e.message());
            falhou = true;
        }
    }
    // For a single-object input, saidas holds exactly one entry.
    const QJsonDocument resultado = documento.isArray() ? QJsonDocument(saidas) : QJsonDocument(saidas.at(0).toObject());
    const bool indentado = argumentos.tem("indentado");
    QByteArray json = resultado.toJson(indentado ? QJsonDocument::Indented : QJsonDocument::Compact);
    // Only the compact output gets a line end appended here.
    if (!indentado)
        json.append('\n');
    saida.escrever(std::string_view(json.constData(), std::size_t(json.size())));
    saida.concluir();
    return falhou ? 1 : 0;
}

} // namespace

int runPix(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
