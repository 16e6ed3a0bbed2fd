#include "cli/CobrancaJson.h"

#include "boleto/TboCobranca.h"
#include "cli/EntradaTitulos.h"
#include "cli/EscritorJson.h"

#include <QDate>

#include <charconv>

namespace {

// "yyyy-MM-dd", or "" for no date.
void data(EscritorJson& json, TDateTime valor) {
    if (valor == 0) {
        json.textoSimples({});
        return;
    }
    const QDate d = DayCount::toDate(valor);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    json.textoSimples(texto);
}

void dinheiro(EscritorJson& json, Money valor) {
    json.texto(valor.toString());
}

template <typename E> void enumerador(EscritorJson& json, E valor) {
    const auto& nomes = NomesEnumeracao<E>::nomes;
    const auto i = static_cast<std::size_t>(valor);
    json.textoSimples(i < nomes.size() ? nomes[i] : std::string_view());
}

// The keys of each object go in the order of their names, as Qt writes them.
void conta(EscritorJson& json, const TboContaBancaria& c) {
    json.abrirObjeto();
    json.chave("Banco");
    json.abrirObjeto();
    json.chave("Codigo");
    json.texto(c.Banco().Codigo());
    json.fecharObjeto();
    json.chave("CodigoAgencia");
    json.texto(c.CodigoAgencia());
    json.chave("DigitoAgencia");
    json.texto(c.DigitoAgencia());
    json.chave("DigitoConta");
    json.texto(c.DigitoConta());
    json.chave("NumeroConta");
    json.texto(c.NumeroConta());
    json.fecharObjeto();
}

void identidade(EscritorJson& json, const TboPessoa& p) {
    json.chave("Nome");
    json.texto(p.Nome());
    json.chave("NumeroCPFCGC");
    json.texto(p.NumeroCPFCGC());
    json.chave("TipoInscricao");
    enumerador(json, p.TipoInscricao());
}

void cedente(EscritorJson& json, const TboCedente& c) {
    json.abrirObjeto();
    json.chave("CodigoCedente");
    json.texto(c.CodigoCedente());
    json.chave("ContaBancaria");
    conta(json, c.ContaBancaria());
    json.chave("DigitoCodigoCedente");
    json.texto(c.DigitoCodigoCedente());
    identidade(json, c);
    json.fecharObjeto();
}

} // namespace

void LerCamposColecao(const QJsonObject& objeto, TboCobranca& cobranca) {
    if (const auto layout =
            enumeradorPorNome<TLayoutArquivo>(objeto.value(u"LayoutArquivo").toString()))
        cobranca.setLayoutArquivo(*layout);
    if (const auto movimento =
            enumeradorPorNome<TTipoMovimento>(objeto.value(u"TipoMovimento").toString()))
        cobranca.setTipoMovimento(*movimento);
    const QDate dia =
        QDate::fromString(objeto.value(u"DataArquivo").toString(), QStringLiteral("yyyy-MM-dd"));
    if (dia.isValid())
        cobranca.setDataArquivo(DayCount::fromDate(dia));
    if (objeto.value(u"NumeroArquivo").isDouble())
        cobranca.setNumeroArquivo(objeto.value(u"NumeroArquivo").toInt());
}

void AbrirColecaoJson(EscritorJson& json, const TboCobranca& cobranca) {
    json.abrirObjeto();
    json.chave("DataArquivo");
    data(json, cobranca.DataArquivo());
    json.chave("LayoutArquivo");
    enumerador(json, cobranca.LayoutArquivo());
    json.chave("NumeroArquivo");
    json.inteiro(cobranca.NumeroArquivo());
    json.chave("TipoMovimento");
    enumerador(json, cobranca.TipoMovimento());
    json.chave("Titulos");
    json.abrirLista();
}

void EscreverTituloJson(EscritorJson& json, const TboTitulo& t) {
    json.abrirObjeto();
    json.chave("Carteira");
    json.texto(t.Carteira());
    json.chave("Cedente");
    cedente(json, t.Cedente());
    json.chave("DataCredito");
    data(json, t.DataCredito());
    json.chave("DataVencimento");
    data(json, t.DataVencimento());
    json.chave("EspecieDocumento");
    enumerador(json, t.EspecieDocumento());
    json.chave("MotivoRejeicaoComando");
    json.texto(t.MotivoRejeicaoComando());
    json.chave("NossoNumero");
    json.texto(t.NossoNumero());
    json.chave("Sacado");
    json.abrirObjeto();
    identidade(json, t.Sacado());
    json.fecharObjeto();
    json.chave("SeuNumero");
    json.texto(t.SeuNumero());
    json.chave("TipoOcorrencia");
    enumerador(json, t.TipoOcorrencia());
    json.chave("ValorAbatimento");
    dinheiro(json, t.ValorAbatimento());
    json.chave("ValorDesconto");
    dinheiro(json, t.ValorDesconto());
    json.chave("ValorDespesaCobranca");
    dinheiro(json, t.ValorDespesaCobranca());
    json.chave("ValorDocumento");
    dinheiro(json, t.ValorDocumento());
    json.chave("ValorIOF");
    dinheiro(json, t.ValorIOF());
    json.chave("ValorMoraJuros");
    dinheiro(json, t.ValorMoraJuros());
    json.chave("ValorOutrasDespesas");
    dinheiro(json, t.ValorOutrasDespesas());
    json.chave("ValorOutrosCreditos");
    dinheiro(json, t.ValorOutrosCreditos());
    json.fecharObjeto();
}

void FecharColecaoJson(EscritorJson& json) {
    json.fecharLista();
    json.fecharObjeto();
}

const TboTitulo* TitulosDaEntrada::ler() {
    // The first title stays for the headers and trailers; the others share
    // one title. Assign leaves alone what it does not copy, so a title that
    // only ever receives copies is each time what a fresh copy would be.
    TboTitulo lido;
    try {
        if (!fEntrada.proximo(lido))
            return nullptr;
    } catch (const ErroNoTitulo& e) {
        throw Error(e.message());
    }
    TboTitulo& destino = fComPrimeiro ? fAtual : fPrimeiro;
    destino.Assign(lido);
    fComPrimeiro = true;
    return &destino;
}
