#pragma once

#include "boleto/cnab/FluxoCnab.h"
#include "boleto/TboTitulo.h"
#include "cli/EntradaTitulos.h"
#include "cli/TrabalhoParalelo.h"

#include <functional>
#include <memory>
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

// Titles as a collection holds them: each a copy of the title read.
using TitulosCopiados = std::vector<std::unique_ptr<TboTitulo>>;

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
    void aoMontarCom(const std::shared_ptr<const MontarTitulo>& montar) override { fMontar = montar; }

private:
    // A run read on a thread, with its titles' records when they are made.
    struct Lido {
        TitulosCopiados titulos;
        std::vector<QStringList> registros;
    };

    EntradaTitulos& fEntrada;
    TrabalhoParalelo& fTrabalho;
    std::shared_ptr<const MontarTitulo> fMontar;
    FilaEmOrdem<Lido> fLotes;
    Lido fAtual;
    std::size_t fProximo = 0;
    // Kept to the end, for the headers and trailers.
    std::unique_ptr<TboTitulo> fPrimeiro;
};

// The titles of a run, each a copy of the title read, as a collection holds
// them, `depois` (when given) called on each with its index among all the
// titles, from 0, before the next is read. Wrong properties throw Error
// with LerTituloJson's message.
TitulosCopiados TitulosDoLote(const LoteDeTitulos& lote,
                              const std::function<void(const TboTitulo&, int)>& depois = {});
