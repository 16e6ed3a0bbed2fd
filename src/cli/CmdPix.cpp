#include "cli/CmdPix.h"

#include "boleto/TboTitulo.h"
#include "boleto/TituloJson.h"
#include "boleto/output/SaidaBoleto.h"
#include "cli/PixCredenciais.h"
#include "cli/TitulosEntrada.h"
#include "common/Errors.h"
#include "erp/ErpSettings.h"
#include "monitor/PspSettings.h"
#include "pix/PixProcess.h"
#include "pix/QrCode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

const char* const Uso =
    "uso: quintrel-boleto pix emitir [--pdf arquivo.pdf] | consultar | cancelar [arquivo.json | -]\n";

struct Instalacao {
    PspSettings psp;
    PixCredenciais credenciais;
};

// What every exchange of a title takes from outside its JSON: the PSP's
// hosts and CA, the credentials.
void prepararEmissao(TboTitulo& titulo, const QJsonObject& entrada, const Instalacao& instalacao)
{
    TEmissaoQrCode& e = titulo.EmissaoQrCode();
    const QJsonValue gerar = entrada.value(QStringLiteral("EmissaoQrCode")).toObject().value(QStringLiteral("Gerar"));
    if (!gerar.isUndefined() && e.Gerar != 1)
        throw Error(QStringLiteral("EmissaoQrCode.Gerar é %1: o título não pede cobrança Pix").arg(e.Gerar));
    e.Gerar = 1;
    e.Hosts = instalacao.psp.hosts;
    e.ArquivoCA = instalacao.psp.caBundle;
    instalacao.credenciais.aplicar(e);
}

// The title as it came, with what identifies its charge now; a secret it
// carried is never echoed.
QJsonObject tituloComCobranca(const QJsonObject& entrada, const TQrCodePIX& qr)
{
    QJsonObject saida = entrada;
    QJsonObject emissao = saida.value(QStringLiteral("EmissaoQrCode")).toObject();
    emissao.remove(QStringLiteral("ClientSecret"));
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
    const TQrCodePIX& qr = titulo.EmissaoQrCode().Vencimento != 0 ? titulo.GerarCobrancaPix()
                                                                  : titulo.GerarCobrancaImediataPix();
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
    if (!e.idLocation.trimmed().isEmpty()) {
        const QString idLocation = e.idLocation.trimmed();
        const std::unique_ptr<TConsultaImediata> consulta = titulo.ConsultarCobrancaImediataTXId();
        if (consulta->QrCodePIX.IdTX.isEmpty())
            throw Error(QStringLiteral("Nenhuma cobrança encontrada na location %1.").arg(idLocation));
        return situacao(consulta->QrCodePIX.IdTX, idLocation, consulta->CobCompleta);
    }
    if (e.TXID.trimmed().isEmpty())
        throw Error(QStringLiteral("Informe EmissaoQrCode.idLocation ou EmissaoQrCode.TXID."));
    TDadosPagamento pagamento;
    TPixCobCompleta cobranca;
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
    if (!titulo.CancelarCobrancaPix())
        throw Error(QStringLiteral("O PSP não cancelou a cobrança %1.").arg(txid));
    return QJsonObject{{QStringLiteral("TXID"), txid},
                       {QStringLiteral("status"), PixStatusCobrancaToString(stcREMOVIDA_PELO_USUARIO_RECEBEDOR)}};
}

using Operacao = QJsonObject (*)(TboTitulo&, const QJsonObject&, bool imprimir);

struct Comando {
    const char* nome;
    Operacao operacao;
};

const Comando kComandos[] = {
    {"emitir", emitir},
    {"consultar", consultar},
    {"cancelar", cancelar},
};

} // namespace

int runPix(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    QStringList argumentos = arguments;
    const QString nome = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    Operacao operacao = nullptr;
    for (const Comando& comando : kComandos) {
        if (nome == QLatin1String(comando.nome))
            operacao = comando.operacao;
    }
    QString pdf;
    QJsonDocument documento;
    try {
        if (operacao == emitir)
            pdf = TirarOpcao(argumentos, QStringLiteral("--pdf"));
        if (!operacao || argumentos.size() > 1 || (!argumentos.isEmpty() && argumentos[0].startsWith(u"--"))) {
            std::fputs(Uso, err);
            return 2;
        }
        documento = LerDocumentoEntrada(argumentos.value(0));
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto pix: %s\n", qPrintable(e.message()));
        return 2;
    }

    initPixProcess();
    const QString configuracao = ErpSettings::defaultFilePath();
    const Instalacao instalacao{PspSettings::fromFile(configuracao), PixCredenciais::carregar(configuracao)};
    const QJsonArray entradas = documento.isArray() ? documento.array() : QJsonArray{documento.object()};
    QJsonArray saidas;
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
            std::vector<std::unique_ptr<FormularioBoleto>> formularios;
            std::vector<const FormularioBoleto*> paginas;
            for (const auto& titulo : emitidos) {
                formularios.push_back(FormularioPreenchido(*titulo));
                paginas.push_back(formularios.back().get());
            }
            SalvarPDF(paginas, pdf);
        } catch (const Error& e) {
            std::fprintf(err, "quintrel-boleto pix: %s\n", qPrintable(e.message()));
            falhou = true;
        }
    }
    const QJsonDocument resultado = documento.isArray() ? QJsonDocument(saidas) : QJsonDocument(saidas.at(0).toObject());
    const QByteArray json = resultado.toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), out);
    return falhou ? 1 : 0;
}
