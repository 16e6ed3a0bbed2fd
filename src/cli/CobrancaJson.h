#pragma once

#include "boleto/cnab/FluxoCnab.h"
#include "boleto/TboTitulo.h"

#include <QJsonObject>

class EntradaTitulos;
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

// The titles of a JSON input as a collection holds them: each is a copy
// (TboTituloList::Add) of the title read. A title whose properties are
// wrong stops the reading with LerTituloJson's message.
class TitulosDaEntrada final : public FonteTitulos {
public:
    explicit TitulosDaEntrada(EntradaTitulos& entrada) : fEntrada(entrada) {}

protected:
    const TboTitulo* ler() override;

private:
    EntradaTitulos& fEntrada;
    TboTitulo fPrimeiro;
    TboTitulo fAtual;
    bool fComPrimeiro = false;
};
