// quintrel-boleto pix emitir / consultar / cancelar as processes against the
// stand-in PSP over HTTPS, in the sandbox and in production with the client
// certificate; the credentials come from the environment and the settings
// file, never from the command line.

#include "StandinPki.h"
#include "StandinPsp.h"

#include "pix/PixProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray ClientId = "cliente-emissor";
const QByteArray ClientSecret = "segredo-do-emissor-7";

// Holds the result of one pix run: the exit code, both output streams as text, and standard output
// parsed as JSON, which is a null document when the output isn't JSON.
struct Saida {
    int status = -1;
    QJsonDocument json;
    QString out;
    QString err;
};

// The URL inside a dynamic BR Code: field 26 (merchant account), sub-field 25.
QString urlDoBrCode(const QString& codigo)
{
    // Walks the text as id-length-value fields: a two-character id, a two-digit decimal length,
    // then the value. For "000201" followed by "2604ABCD", it skips "00" (length 2) to index 6,
    // finds "26" with length 4 and returns "ABCD". An id that is not found gives an empty string.
    const auto campo = [](const QString& texto, const QString& id) -> QString {
        for (qsizetype i = 0; i + 4 <= texto.size();) {
            const QString tag = texto.mid(i, 2);
            const int tamanho = texto.mid(i + 2, 2).toInt();
            if (tag == id)
                return texto.mid(i + 4, tamanho);
            i += 4 + tamanho;
        }
        return {};
    };
    // Applied twice: first to get field 26 from the whole code, then to get sub-field 25 from
    // inside it.
    return campo(campo(codigo, QStringLiteral("26")), QStringLiteral("25"));
}

// Renders a cropped part of page 1 to a grayscale PNG and decodes it with zbarimg. Returns the
// payload trimmed, or an empty string when no QR code is read. Both pdftoppm and zbarimg must be
// installed.
QString decodificarQrDaPagina(const QString& pdf, const QString& pasta)
{
    // The Recibo's QR code, cut from page 1 at 300 dpi (the form's boxes
    // are laid out in 96-dpi pixels).
    QProcess render;
    // -x, -y, -W and -H crop in 300-dpi pixels, and -singlefile makes pdftoppm write exactly
    // pasta/pagina.png, which zbarimg reads next.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                  QStringLiteral("-singlefile"), QStringLiteral("-x"), QStringLiteral("1275"), QStringLiteral("-y"),
                  QStringLiteral("466"), QStringLiteral("-W"), QStringLiteral("453"), QStringLiteral("-H"),
                  QStringLiteral("366"), pdf, pasta + QStringLiteral("/pagina")});
    render.waitForFinished(60000);
    QProcess zbar;
    // -Sdisable turns every symbology off and -Sqrcode.enable turns QR codes back on. --raw prints
    // only the payload, without the type prefix.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                           QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"),
                                           pasta + QStringLiteral("/pagina.png")});
    zbar.waitForFinished(60000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

class PixCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StandinPki pki;
    std::unique_ptr<StandinPsp> producao;
    std::unique_ptr<StandinPsp> sandbox;
    QString configuracao;
    // The client secret handed to the child process. A test can change it to provoke an
    // authentication failure.
    QByteArray segredo = ClientSecret;

    void SetUp() override
    {
        initPixProcess();
        pki = StandinPki::create(dir.filePath(QStringLiteral("pki")));
        producao = std::make_unique<StandinPsp>(StandinPspConfig::withPki(pki, ClientId, ClientSecret, true));
        ASSERT_TRUE(producao->start());
        sandbox = std::make_unique<StandinPsp>(StandinPspConfig::withPki(pki, ClientId, ClientSecret, false));
        ASSERT_TRUE(sandbox->start());
        usar(*producao);
    }

    // Points the settings file's hosts at one stand-in; the certificate
    // and key come from the settings file too.
    void usar(const StandinPsp& psp)
    {
        configuracao = dir.filePath(QStringLiteral("erp.ini"));
        QSettings ini(configuracao, QSettings::IniFormat);
        for (const char* chave : {"psp/auth_host", "psp/api_host", "psp/sandbox_host"})
            ini.setValue(QLatin1String(chave), psp.baseUrl());
        ini.setValue(QStringLiteral("psp/ca_bundle"), pki.caCertificate);
        ini.setValue(QStringLiteral("psp/certificate_file"), pki.clientCertificate);
        ini.setValue(QStringLiteral("psp/private_key_file"), pki.clientKey);
        // sync writes the settings to disk before any child process reads them.
        ini.sync();
    }

    static QJsonObject titulo(int ambiente, double valor, const QString& vencimento = {})
    {
        QFile modelo(QStringLiteral(QUINTREL_DOCS_DIR "/boleto-pix.json"));
        EXPECT_TRUE(modelo.open(QIODevice::ReadOnly));
        QJsonObject t = QJsonDocument::fromJson(modelo.readAll()).object();
        t.remove(QStringLiteral("QRCodePix"));
        QJsonObject emissao{{QStringLiteral("ChavePIX"), QStringLiteral("123e4567-e12b-12d1-a456-426655440000")},
                            {QStringLiteral("RecebedorNome"), QStringLiteral("Quintrel Comércio Ltda")},
                            {QStringLiteral("RecebedorCidade"), QStringLiteral("Curitiba")},
                            {QStringLiteral("RecebedorCEP"), QStringLiteral("80020-310")},
                            {QStringLiteral("RecebedorUF"), QStringLiteral("PR")},
                            {QStringLiteral("Ambiente"), ambiente},
                            {QStringLiteral("TimeOut"), 10000},
                            {QStringLiteral("CodigoBanco"), 341},
                            {QStringLiteral("ValorOriginal"), valor}};
        if (!vencimento.isEmpty()) {
            emissao.insert(QStringLiteral("Vencimento"), vencimento);
            emissao.insert(QStringLiteral("CompradorNome"), QStringLiteral("Maria da Silva"));
            emissao.insert(QStringLiteral("CompradorDocumento"), QStringLiteral("123.456.789-09"));
        }
        t.insert(QStringLiteral("EmissaoQrCode"), emissao);
        return t;
    }

    Saida rodar(const QStringList& args, const QJsonDocument& entrada)
    {
        QProcess processo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The settings path and the credentials go only through environment variables, never as
        // arguments, which the pix tests require.
        env.insert(QStringLiteral("QUINTREL_ERP_CONFIG"), configuracao);
        env.insert(QStringLiteral("QUINTREL_PIX_CLIENT_ID"), QString::fromUtf8(ClientId));
        env.insert(QStringLiteral("QUINTREL_PIX_CLIENT_SECRET"), QString::fromUtf8(segredo));
        processo.setProcessEnvironment(env);
        processo.start(QStringLiteral(QUINTREL_BOLETO_BIN), QStringList{QStringLiteral("pix")} + args);
        processo.write(entrada.toJson());
        processo.closeWriteChannel();
        EXPECT_TRUE(processo.waitForFinished(60000));
        Saida s;
        s.status = processo.exitCode();
        s.out = QString::fromUtf8(processo.readAllStandardOutput());
        s.err = QString::fromUtf8(processo.readAllStandardError());
        // s.json is a null document when standard output isn't JSON, and then array() and object()
        // come back empty.
        s.json = QJsonDocument::fromJson(s.out.toUtf8());
        return s;
    }
};

} // namespace

TEST_F(PixCli, ImmediateAndDueDateChargesAreEmittedQueriedPaidAndCancelled)
{
    // Two titles: an immediate charge of 10.5 and a charge of 99.9 due on 2027-01-10.
    const QJsonArray titulos{titulo(1, 10.5), titulo(1, 99.9, QStringLiteral("2027-01-10"))};
    const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
    const Saida emitidos = rodar({QStringLiteral("emitir"), QStringLiteral("--pdf"), pdf}, QJsonDocument(titulos));
    ASSERT_EQ(emitidos.status, 0) << emitidos.err.toStdString();
    const QJsonArray saida = emitidos.json.array();
    ASSERT_EQ(saida.size(), 2);

    const QJsonObject charges = producao->charges();
    for (int i = 0; i < 2; ++i) {
        const QJsonObject qr = saida[i][QStringLiteral("QRCodePix")].toObject();
        const QString txid = qr[QStringLiteral("IdTX")].toString();
        EXPECT_EQ(saida[i][QStringLiteral("EmissaoQrCode")][QStringLiteral("TXID")].toString(), txid);
        // The BR Code leads to the charge's own location.
        EXPECT_EQ(urlDoBrCode(qr[QStringLiteral("QrCode")].toString()), qr[QStringLiteral("Location")].toString());
        bool found = false;
        for (const QJsonValue& c : charges[QStringLiteral("cobs")].toArray()) {
            const QJsonObject cobranca = c[QStringLiteral("cobranca")].toObject();
            if (cobranca[QStringLiteral("txid")].toString() != txid)
                continue;
            found = true;
            EXPECT_EQ(c[QStringLiteral("tipo")].toString(), i == 0 ? QStringLiteral("cob") : QStringLiteral("cobv"));
            EXPECT_EQ(cobranca[QStringLiteral("loc")][QStringLiteral("location")].toString(),
                      qr[QStringLiteral("Location")].toString());
        }
        EXPECT_TRUE(found) << txid.toStdString();
    }
    EXPECT_EQ(producao->received().count(), 4); // a token and a PUT per title
    // Every one of the four requests carried the client certificate.
    for (const StandinRequest& r : producao->received())
        EXPECT_TRUE(r.clientCertificate);

    // The printed page carries the first title's QR code.
    EXPECT_EQ(decodificarQrDaPagina(pdf, dir.path()), saida[0][QStringLiteral("QRCodePix")][QStringLiteral("QrCode")].toString());

    // The output of emitir is the input of consultar.
    const QJsonDocument imediata(QJsonArray{saida[0]});
    Saida antes = rodar({QStringLiteral("consultar")}, imediata);
    ASSERT_EQ(antes.status, 0) << antes.err.toStdString();
    EXPECT_EQ(antes.json.array()[0][QStringLiteral("status")].toString(), QStringLiteral("ATIVA"));
    const QString txid = saida[0][QStringLiteral("QRCodePix")][QStringLiteral("IdTX")].toString();
    ASSERT_TRUE(producao->markPaid(txid, QStringLiteral("10.50"), QStringLiteral("E123"),
                                   QStringLiteral("2026-12-10T22:30:00-03:00")));
    const Saida depois = rodar({QStringLiteral("consultar")}, imediata);
    ASSERT_EQ(depois.status, 0) << depois.err.toStdString();
    // The whole object is compared, so the query result must have exactly these six keys.
    EXPECT_EQ(depois.json.array()[0].toObject(),
              (QJsonObject{{QStringLiteral("TXID"), txid},
                           {QStringLiteral("idLocation"), saida[0][QStringLiteral("QRCodePix")][QStringLiteral("idLocation")]},
                           {QStringLiteral("status"), QStringLiteral("CONCLUIDA")},
                           {QStringLiteral("valor"), QStringLiteral("10.50")},
                           {QStringLiteral("endToEndId"), QStringLiteral("E123")},
                           {QStringLiteral("horario"), QStringLiteral("2026-12-10T22:30:00-03:00")}}));
    // By txid alone.
    QJsonObject soTxid{{QStringLiteral("EmissaoQrCode"), titulo(1, 0)[QStringLiteral("EmissaoQrCode")]}};
    // An input holding only EmissaoQrCode with a TXID, and no QRCodePix, still finds the charge. A
    // single object in gives a single object out.
    QJsonObject emissao = soTxid[QStringLiteral("EmissaoQrCode")].toObject();
    emissao.insert(QStringLiteral("TXID"), txid);
    soTxid.insert(QStringLiteral("EmissaoQrCode"), emissao);
    const Saida porTxid = rodar({QStringLiteral("consultar")}, QJsonDocument(soTxid));
    EXPECT_EQ(porTxid.json.object()[QStringLiteral("status")].toString(), QStringLiteral("CONCLUIDA")) << porTxid.out.toStdString();

    const Saida cancelada = rodar({QStringLiteral("cancelar")}, QJsonDocument(saida[1].toObject()));
    ASSERT_EQ(cancelada.status, 0) << cancelada.out.toStdString();
    const QString txidV = saida[1][QStringLiteral("QRCodePix")][QStringLiteral("IdTX")].toString();
    for (const QJsonValue& c : producao->charges()[QStringLiteral("cobs")].toArray()) {
        if (c[QStringLiteral("cobranca")][QStringLiteral("txid")].toString() == txidV) {
            EXPECT_EQ(c[QStringLiteral("cobranca")][QStringLiteral("status")].toString(),
                      QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR"));
        }
    }
}

TEST_F(PixCli, SandboxFailingTitleAndWrongSecretSayWhatWentWrongAndNeverShowTheSecret)
{
    usar(*sandbox);
    QJsonObject semChave = titulo(0, 5.0);
    QJsonObject emissao = semChave[QStringLiteral("EmissaoQrCode")].toObject();
    // The middle title gets an invalid key and a ClientSecret inside its own JSON. That secret
    // must never be echoed back.
    emissao.insert(QStringLiteral("ChavePIX"), QStringLiteral("não é uma chave"));
    emissao.insert(QStringLiteral("ClientSecret"), QStringLiteral("segredo-do-json"));
    semChave.insert(QStringLiteral("EmissaoQrCode"), emissao);
    const QJsonArray titulos{titulo(0, 1.0), semChave, titulo(0, 2.0)};
    // One failing title makes the exit status 1. The other two are still emitted, and the output
    // keeps three entries in input order, with the failure as an "erro" text in its place.
    const Saida mista = rodar({QStringLiteral("emitir")}, QJsonDocument(titulos));
    EXPECT_EQ(mista.status, 1);
    const QJsonArray saida = mista.json.array();
    ASSERT_EQ(saida.size(), 3);
    EXPECT_FALSE(saida[0][QStringLiteral("QRCodePix")][QStringLiteral("QrCode")].toString().isEmpty());
    EXPECT_TRUE(saida[1][QStringLiteral("erro")].toString().startsWith(QStringLiteral("Chave Inválida: ")))
        << mista.out.toStdString();
    EXPECT_FALSE(saida[2][QStringLiteral("QRCodePix")][QStringLiteral("QrCode")].toString().isEmpty());
    EXPECT_FALSE(mista.out.contains(QStringLiteral("segredo-do-json")));

    segredo = "segredo-errado";
    const QString pdf = dir.filePath(QStringLiteral("nada.pdf"));
    const Saida recusada = rodar({QStringLiteral("emitir"), QStringLiteral("--pdf"), pdf},
                                 QJsonDocument(titulo(0, 1.0)));
    EXPECT_EQ(recusada.status, 1);
    EXPECT_TRUE(recusada.json.object()[QStringLiteral("erro")].toString().startsWith(QStringLiteral("Erro HTTP: 401")))
        << recusada.out.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // Neither run may show the configured secret or the wrong one.
    for (const Saida* s : {&mista, &recusada}) {
        EXPECT_FALSE(s->out.contains(QString::fromUtf8(ClientSecret)));
        EXPECT_FALSE(s->err.contains(QString::fromUtf8(ClientSecret)));
        EXPECT_FALSE(s->out.contains(QStringLiteral("segredo-errado")));
    }

    // An unknown operation is a usage error: status 2 and one exact line on standard error that
    // points to the help command.
    const Saida uso = rodar({QStringLiteral("pagar")}, QJsonDocument(titulo(0, 1.0)));
    EXPECT_EQ(uso.status, 2);
    EXPECT_EQ(uso.err, QStringLiteral("quintrel-boleto pix: operação desconhecida: pagar (quintrel-boleto pix --help)\n"));
}
