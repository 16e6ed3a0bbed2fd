#include "cli/CodigoBarras.h"

#include "boleto/BancoRegras.h"
#include "boleto/TboCobCodBar.h"
#include "boleto/TboTitulo.h"
#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The five display fields: the printed boleto's defaults, then the bank's own
// form where its rules have one.
void camposExibicao(const TboTitulo& titulo, const QString& banco, QJsonObject& saida) {
    const TboCedente& cedente = titulo.Cedente();
    QString agencia =
        banco == u"399" ? cedente.CodigoCedente()
                        : cedente.ContaBancaria().CodigoAgencia() + u'/' + cedente.CodigoCedente();
    QString nossoNumero = titulo.NossoNumero();
    if (cedente.ContaBancaria().ImprimirDigitoBoleto() == 1)
        nossoNumero += u'-' + titulo.CalcularDigitoNossoNumero();
    QString carteira = titulo.Carteira();
    QString especie;
    QString uso;
    const TboBancoRegras* regras = RegistroBancos::localizarCodigo(banco);
    if (regras && regras->FormatarBoleto)
        regras->FormatarBoleto(titulo, agencia, nossoNumero, carteira, especie, uso);
    saida.insert(QStringLiteral("AgenciaCodigoCedente"), agencia);
    saida.insert(QStringLiteral("NossoNumero"), nossoNumero);
    saida.insert(QStringLiteral("Carteira"), carteira);
    saida.insert(QStringLiteral("EspecieDocumento"), especie);
    saida.insert(QStringLiteral("UsoBanco"), uso);
}

QJsonObject calcular(const QJsonValue& entrada) {
    TboTitulo titulo;
    LerTituloJson(entrada, titulo);
    const QString banco = CodigoBancoTitulo(titulo);
    const auto campoLivre =
        OperacaoBanco(banco, &TboBancoRegras::GetCampoLivreCodigoBarra, kMensagensCodigoBarra);

    QJsonObject saida;
    saida.insert(QStringLiteral("DigitoNossoNumero"), titulo.DigitoNossoNumero());
    saida.insert(QStringLiteral("CampoLivre"), campoLivre(titulo));
    const auto codigo = titulo.CodigoBarra();
    saida.insert(QStringLiteral("CodigoBarra"), codigo->Codigo());
    saida.insert(QStringLiteral("LinhaDigitavel"), codigo->LinhaDigitavel());
    TboBanco bancoDoTitulo;
    bancoDoTitulo.setCodigo(banco);
    saida.insert(QStringLiteral("NomeBanco"), bancoDoTitulo.Nome());
    saida.insert(QStringLiteral("DigitoBanco"), bancoDoTitulo.Digito());
    camposExibicao(titulo, banco, saida);
    return saida;
}

QJsonObject calcularOuErro(const QJsonValue& entrada, bool& falhou) {
    try {
        return calcular(entrada);
    } catch (const Error& e) {
        falhou = true;
        return QJsonObject{{QStringLiteral("erro"), e.message()}};
    }
}

bool lerEntrada(const QStringList& arguments, QByteArray& texto, std::FILE* err) {
    QFile arquivo;
    const bool daEntradaPadrao = arguments.isEmpty() || arguments.first() == u"-";
    const bool aberto = daEntradaPadrao ? arquivo.open(stdin, QIODevice::ReadOnly)
                                        : (arquivo.setFileName(arguments.first()),
                                           arquivo.open(QIODevice::ReadOnly));
    if (!aberto) {
        std::fprintf(err, "quintrel-boleto codigo-barras: não foi possível ler %s: %s\n",
                     qPrintable(arguments.first()), qPrintable(arquivo.errorString()));
        return false;
    }
    texto = arquivo.readAll();
    return true;
}

} // namespace

int runCodigoBarras(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.size() > 1) {
        std::fputs("uso: quintrel-boleto codigo-barras [arquivo.json | -]\n", err);
        return 2;
    }
    QByteArray texto;
    if (!lerEntrada(arguments, texto, err))
        return 2;
    QJsonDocument documento;
    try {
        documento = LerDocumentoJson(texto);
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto codigo-barras: %s\n", qPrintable(e.message()));
        return 2;
    }

    bool falhou = false;
    QJsonDocument resultado;
    if (documento.isArray()) {
        QJsonArray saidas;
        for (const QJsonValue& entrada : documento.array())
            saidas.append(calcularOuErro(entrada, falhou));
        resultado.setArray(saidas);
    } else {
        resultado.setObject(calcularOuErro(documento.object(), falhou));
    }
    const QByteArray json = resultado.toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), out);
    return falhou ? 1 : 0;
}
