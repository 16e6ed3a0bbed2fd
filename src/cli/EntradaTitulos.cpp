#include "cli/EntradaTitulos.h"

EntradaTitulos::EntradaTitulos(const QString& arquivo, ElementosJson::Opcoes opcoes)
    : fOpcoes(opcoes), fBytes(arquivo) {
    fElementos.emplace(fBytes, opcoes);
}

void EntradaTitulos::recomecar() {
    fBytes.voltarAMarca();
    fElementos.emplace(fBytes, fOpcoes);
    fNumero = 0;
}

bool EntradaTitulos::proximo(TboTitulo& titulo) {
    const auto elemento = fElementos->proximo();
    if (!elemento)
        return false;
    ++fNumero;
    try {
        fLeitor.ler(elemento->texto, titulo);
    } catch (const JsonInvalido& e) {
        fElementos->invalido(*elemento, e);
    } catch (const Error& e) {
        throw ErroNoTitulo(fNumero, e.message());
    }
    return true;
}
