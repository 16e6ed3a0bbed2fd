/*
 * Writes collections and titles as JSON by hand through EscritorJson, with the keys of each object
 * in name order. It reads a collection's file fields back from a JSON object, and moves titles
 * between the thread that reads them and worker threads in runs held by TitulosCopiados.
 * TitulosEmLotes gathers a return reader's titles into fixed-size runs and passes each full run to
 * its callback. TitulosDaEntrada keeps a queue of JSON runs being parsed on workers and hands out
 * their titles one at a time. It keeps the first run alive to the end and frees the others on a
 * worker.
 */
#include "cli/CobrancaJson.h"

#include "boleto/TboCobranca.h"
#include "cli/EntradaTitulos.h"
#include "cli/EscritorJson.h"
#include "common/Digitos.h"

#include <QDate>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// "yyyy-MM-dd", or "" for no date.
void data(EscritorJson& json, TDateTime valor) {
    // A TDateTime of 0 means no date.
    if (valor == 0) {
        json.textoSimples({});
        return;
    }
    const QDate d = DayCount::toDate(valor);
    char texto[24];
    char* const fim = texto + sizeof texto;
    // The text is built backwards from the buffer's end: day, '-', month, '-', year, each at the
    // given width, so 5 March 2024 gives "2024-03-05".
    char* p = DigitosAntes(fim, std::uint64_t(d.day()), 2);
    *--p = '-';
    p = DigitosAntes(p, std::uint64_t(d.month()), 2);
    *--p = '-';
    // The year's magnitude is written and a '-' is put before it for negative years.
    p = DigitosAntes(p, std::uint64_t(std::abs(d.year())), 4);
    if (d.year() < 0)
        *--p = '-';
    json.textoSimples(std::string_view(p, std::size_t(fim - p)));
}

// As Money::toString: two decimals, ties to even.
void dinheiro(EscritorJson& json, Money valor) {
    const std::int64_t centavos = valor.toCents();
    // The magnitude is taken as unsigned so that negating the most negative cent count cannot
    // overflow.
    const std::uint64_t modulo = centavos < 0 ? 0 - std::uint64_t(centavos) : std::uint64_t(centavos);
    char texto[32];
    char* const fim = texto + sizeof texto;
    // For -1205 cents: "05", then ".", then "12" (width 1 for the units, so 0 cents gives "0.00"),
    // then "-", giving "-12.05".
    char* p = DigitosAntes(fim, modulo % 100, 2);
    *--p = '.';
    p = DigitosAntes(p, modulo / 100, 1);
    if (centavos < 0)
        *--p = '-';
    json.textoSimples(std::string_view(p, std::size_t(fim - p)));
}

template <typename E> void enumerador(EscritorJson& json, E valor) {
    const auto& nomes = NomesEnumeracao<E>::nomes;
    const auto i = static_cast<std::size_t>(valor);
    // An enumerator beyond the names table is written as empty text.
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

// Writes only keys and values, with no braces, so each caller embeds them in its own object:
// cedente after DigitoCodigoCedente, and the title inside a Sacado object of its own.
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
    // Each field is set only when present and valid; an unknown name or an unparsable date leaves
    // the current value.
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
    // NumeroArquivo is read only when the JSON value is a number.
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
    // The object and the "Titulos" list are left open for the titles; FecharColecaoJson closes
    // them in reverse order.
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

void TitulosEmLotes::acrescentar(const TboTitulo& titulo) {
    // A default-constructed run has capacity 0 and so counts as full, so the first call and the
    // first call after each send allocate a new block of kTitulosDoLote.
    if (fLote.cheio())
        fLote = TitulosCopiados(kTitulosDoLote);
    fLote.acrescentar().Assign(titulo);
    // A run is sent as soon as it fills, which leaves fLote empty with capacity 0.
    if (fLote.cheio())
        fEnviar(std::exchange(fLote, {}));
}

void TitulosEmLotes::concluir() {
    // Sends the remaining partial run; fLote is left empty, so a second call sends nothing.
    if (!fLote.empty())
        fEnviar(std::exchange(fLote, {}));
}

TitulosCopiados TitulosDoLote(const LoteDeTitulos& lote,
                              const std::function<void(const TboTitulo&, int)>& depois) {
    // The capacity is the run's size, so acrescentar never goes past the block.
    TitulosCopiados titulos(lote.titulos.size());
    for (std::size_t i = 0; i < lote.titulos.size(); ++i) {
        TboTitulo lido;
        try {
            lote.ler(i, lido);
        } catch (const ErroNoTitulo& e) {
            // A title's fault is rethrown as Error with the same message, which stops the whole
            // read.
            throw Error(e.message());
        }
        TboTitulo& copia = titulos.acrescentar();
        copia.Assign(lido);
        if (depois)
            depois(copia, lote.primeiro - 1 + int(i));
    }
    return titulos;
}

TitulosDaEntrada::TitulosDaEntrada(EntradaTitulos& entrada, TrabalhoParalelo& trabalho)
    : fEntrada(entrada), fTrabalho(trabalho), fLotes(trabalho) {}

TitulosDaEntrada::~TitulosDaEntrada() = default;

const TboTitulo* TitulosDaEntrada::ler() {
    // The current run is used up, so the queue is filled with parse tasks up to its capacity and
    // the next run is taken in input order.
    if (fProximo >= fAtual.titulos.size()) {
        while (!fLotes.cheia()) {
            auto lote = fEntrada.proximoLote(kBytesDoLote, kTitulosDoLote);
            // A missing lote means the input has no more titles.
            if (!lote)
                break;
            fLotes.enviar([lote = std::move(*lote), montar = montador()] {
                Lido lido;
                std::function<void(const TboTitulo&, int)> montarCada;
                // When a record builder is given, each title's records are also built on the
                // worker, in step with the titles.
                if (montar) {
                    lido.registros.reserve(lote.titulos.size());
                    montarCada = [&](const TboTitulo& titulo, int indice) {
                        lido.registros.push_back((*montar)(titulo, indice));
                    };
                }
                lido.titulos = TitulosDoLote(lote, montarCada);
                return lido;
            });
        }
        // An empty queue after refilling means every run has been handed out.
        if (fLotes.vazia())
            return nullptr;
        // Titles go on a worker thread: freeing them is a good part of
        // what this thread would otherwise do between records.
        if (fPrimeiroLote || fAtual.titulos.empty())
            fTrabalho.enviar([usados = std::move(fAtual)] {});
        else
            fPrimeiroLote = std::move(fAtual);
        fAtual = fLotes.receber();
        fProximo = 0;
    }
    // The pointer stays valid until the next run replaces this one, except for titles of the first
    // run, which are kept.
    return &fAtual.titulos[fProximo++];
}

const QStringList* TitulosDaEntrada::registrosFeitos() const {
    // Returns nothing before the first title and when no records were built for this run
    // (registros is empty).
    if (fProximo == 0 || fProximo > fAtual.registros.size())
        return nullptr;
    return &fAtual.registros[fProximo - 1];
}
