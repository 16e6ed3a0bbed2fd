#pragma once

#include "boleto/cnab/FluxoCnab.h"
#include "boleto/TboTitulo.h"
#include "cli/EntradaTitulos.h"
#include "cli/TrabalhoParalelo.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QJsonObject>

class EscritorJson;
class TboCobranca;

// A collection as JSON, for the file commands of quintrel-boleto, written
// and read title by title.

// The file fields of a collection object as `retorno` writes them
// (layout, movement, date, number); absent ones stay as they are.
void LerCamposColecao(const QJsonObject& objeto, TboCobranca& cobranca);

// `retorno`'s output: the collection's fields, then its titles one by one
// with the fields a return reader fills, under "Titulos".
void AbrirColecaoJson(EscritorJson& json, const TboCobranca& cobranca);
void EscreverTituloJson(EscritorJson& json, const TboTitulo& titulo);
void FecharColecaoJson(EscritorJson& json);

// Titles as a collection holds them, each a copy of the title read: a run
// of them made in one block of memory, as titles are large and many, and
// are freed on another thread than the one that made them.
class TitulosCopiados {
public:
    TitulosCopiados() = default;
    explicit TitulosCopiados(std::size_t capacidade)
        : fTitulos(std::make_unique<TboTitulo[]>(capacidade)), fCapacidade(capacidade) {}
    TitulosCopiados(TitulosCopiados&& outros) noexcept { *this = std::move(outros); }
    TitulosCopiados& operator=(TitulosCopiados&& outros) noexcept {
        fTitulos = std::move(outros.fTitulos);
        fCapacidade = std::exchange(outros.fCapacidade, 0);
        fTamanho = std::exchange(outros.fTamanho, 0);
        return *this;
    }

    // The next title of the block, new, to copy into; only when not full.
    TboTitulo& acrescentar() { return fTitulos[fTamanho++]; }
    bool cheio() const { return fTamanho == fCapacidade; }
    std::size_t size() const { return fTamanho; }
    bool empty() const { return fTamanho == 0; }
    TboTitulo& operator[](std::size_t i) { return fTitulos[i]; }
    const TboTitulo* begin() const { return fTitulos.get(); }
    const TboTitulo* end() const { return fTitulos.get() + fTamanho; }

private:
    std::unique_ptr<TboTitulo[]> fTitulos;
    std::size_t fCapacidade = 0;
    std::size_t fTamanho = 0;
};

// The titles a return file's reader hands over, copied and passed on in
// runs, so that threads can work on them while the reader goes on.
class TitulosEmLotes {
public:
    explicit TitulosEmLotes(std::function<void(TitulosCopiados)> enviar) : fEnviar(std::move(enviar)) {}

    void acrescentar(const TboTitulo& titulo);
    // Passes on the last run.
    void concluir();

private:
    std::function<void(TitulosCopiados)> fEnviar;
    TitulosCopiados fLote;
};

// The titles of a JSON input as a collection holds them: each is a copy
// (TboTituloList::Add) of the title read. Runs of titles are read on every
// core and taken in order. A title whose properties are wrong stops the
// reading with LerTituloJson's message.
class TitulosDaEntrada final : public FonteTitulos {
public:
    TitulosDaEntrada(EntradaTitulos& entrada, TrabalhoParalelo& trabalho);
    ~TitulosDaEntrada() override;

protected:
    const TboTitulo* ler() override;
    const QStringList* registrosFeitos() const override;

private:
    // A run read on a thread, with its titles' records when they are made.
    struct Lido {
        TitulosCopiados titulos;
        std::vector<QStringList> registros;
    };

    EntradaTitulos& fEntrada;
    TrabalhoParalelo& fTrabalho;
    FilaEmOrdem<Lido> fLotes;
    Lido fAtual;
    std::size_t fProximo = 0;
    // The run of the first title, kept to the end for the headers and
    // trailers.
    std::optional<Lido> fPrimeiroLote;
};

// The titles of a run, each a copy of the title read, as a collection holds
// them, `depois` (when given) called on each with its index among all the
// titles, from 0, before the next is read. Wrong properties throw Error
// with LerTituloJson's message.
TitulosCopiados TitulosDoLote(const LoteDeTitulos& lote,
                              const std::function<void(const TboTitulo&, int)>& depois = {});
