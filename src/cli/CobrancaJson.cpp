#include "cli/CobrancaJson.h"

#include "boleto/TboCobranca.h"
#include "boleto/TituloJson.h"
#include "common/Errors.h"

#include <QFile>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QString data(TDateTime valor) {
    return valor == 0 ? QString() : DayCount::toDate(valor).toString(u"yyyy-MM-dd");
}

QJsonObject conta(const TboContaBancaria& c) {
    return {{u"Banco"_s, QJsonObject{{u"Codigo"_s, c.Banco().Codigo()}}},
            {u"CodigoAgencia"_s, c.CodigoAgencia()},
            {u"DigitoAgencia"_s, c.DigitoAgencia()},
            {u"NumeroConta"_s, c.NumeroConta()},
            {u"DigitoConta"_s, c.DigitoConta()}};
}

QJsonObject pessoa(const TboPessoa& p) {
    return {{u"TipoInscricao"_s, nomeEnumerador(p.TipoInscricao())},
            {u"NumeroCPFCGC"_s, p.NumeroCPFCGC()},
            {u"Nome"_s, p.Nome()}};
}

QJsonObject titulo(const TboTitulo& t) {
    QJsonObject cedente = pessoa(t.Cedente());
    cedente.insert(u"CodigoCedente"_s, t.Cedente().CodigoCedente());
    cedente.insert(u"DigitoCodigoCedente"_s, t.Cedente().DigitoCodigoCedente());
    cedente.insert(u"ContaBancaria"_s, conta(t.Cedente().ContaBancaria()));
    return {{u"TipoOcorrencia"_s, nomeEnumerador(t.TipoOcorrencia())},
            {u"MotivoRejeicaoComando"_s, t.MotivoRejeicaoComando()},
            {u"SeuNumero"_s, t.SeuNumero()},
            {u"NossoNumero"_s, t.NossoNumero()},
            {u"Carteira"_s, t.Carteira()},
            {u"EspecieDocumento"_s, nomeEnumerador(t.EspecieDocumento())},
            {u"DataVencimento"_s, data(t.DataVencimento())},
            {u"DataCredito"_s, data(t.DataCredito())},
            {u"ValorDocumento"_s, t.ValorDocumento().toString()},
            {u"ValorDespesaCobranca"_s, t.ValorDespesaCobranca().toString()},
            {u"ValorAbatimento"_s, t.ValorAbatimento().toString()},
            {u"ValorDesconto"_s, t.ValorDesconto().toString()},
            {u"ValorMoraJuros"_s, t.ValorMoraJuros().toString()},
            {u"ValorIOF"_s, t.ValorIOF().toString()},
            {u"ValorOutrasDespesas"_s, t.ValorOutrasDespesas().toString()},
            {u"ValorOutrosCreditos"_s, t.ValorOutrosCreditos().toString()},
            {u"Cedente"_s, cedente},
            {u"Sacado"_s, pessoa(t.Sacado())}};
}

// The file fields of an object as `retorno` prints them; absent ones stay.
void lerArquivo(const QJsonObject& objeto, TboCobranca& cobranca) {
    if (const auto layout =
            enumeradorPorNome<TLayoutArquivo>(objeto.value(u"LayoutArquivo").toString()))
        cobranca.setLayoutArquivo(*layout);
    if (const auto movimento =
            enumeradorPorNome<TTipoMovimento>(objeto.value(u"TipoMovimento").toString()))
        cobranca.setTipoMovimento(*movimento);
    const QDate data =
        QDate::fromString(objeto.value(u"DataArquivo").toString(), QStringLiteral("yyyy-MM-dd"));
    if (data.isValid())
        cobranca.setDataArquivo(DayCount::fromDate(data));
    if (objeto.value(u"NumeroArquivo").isDouble())
        cobranca.setNumeroArquivo(objeto.value(u"NumeroArquivo").toInt());
}

void adicionar(const QJsonValue& valor, TboCobranca& cobranca) {
    TboTitulo t;
    LerTituloJson(valor, t);
    cobranca.Titulos().Add(t);
}

} // namespace

void LerTitulosJson(const QByteArray& texto, TboCobranca& cobranca) {
    const QJsonDocument documento = LerDocumentoJson(texto);
    QJsonArray titulos;
    if (documento.isArray())
        titulos = documento.array();
    else if (documento.object().contains(u"Titulos")) {
        titulos = documento.object().value(u"Titulos").toArray();
        lerArquivo(documento.object(), cobranca);
    } else
        titulos.append(documento.object());
    for (const QJsonValue& valor : titulos)
        adicionar(valor, cobranca);
}

QJsonObject CobrancaParaJson(const TboCobranca& cobranca) {
    QJsonArray titulos;
    for (int i = 0; i < cobranca.Titulos().Count(); ++i)
        titulos.append(titulo(cobranca.Titulos().Items(i)));
    return {{u"LayoutArquivo"_s, nomeEnumerador(cobranca.LayoutArquivo())},
            {u"TipoMovimento"_s, nomeEnumerador(cobranca.TipoMovimento())},
            {u"DataArquivo"_s, data(cobranca.DataArquivo())},
            {u"NumeroArquivo"_s, cobranca.NumeroArquivo()},
            {u"Titulos"_s, titulos}};
}

QByteArray LerEntrada(const QString& caminho) {
    QFile arquivo;
    const bool aberto = caminho == u"-"
                            ? arquivo.open(stdin, QIODevice::ReadOnly)
                            : (arquivo.setFileName(caminho), arquivo.open(QIODevice::ReadOnly));
    if (!aberto)
        throw Error(QStringLiteral("Não foi possível ler %1").arg(caminho));
    return arquivo.readAll();
}
