/*
 * Keeps titles as unique pointers in a vector, so the list frees every title it drops. Add stores
 * a copy, Insert and SetItem take ownership of the title given, and Remove and Clear free titles.
 * verificarIndice and exigirTitulo run before any change, so a failed call leaves the list as it
 * was.
 */
#include "boleto/TboTituloList.h"

#include "common/Errors.h"

#include <algorithm>

// The bounds are inclusive. Insert passes Count() so that it can append at the end, and the other
// methods pass Count() - 1, so on an empty list only Insert at 0 passes.
void TboTituloList::verificarIndice(int Index, int limite) const {
    if (Index < 0 || Index > limite)
        throw Error(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Index));
}

int TboTituloList::Add(const TboTitulo& ATitulo) {
    auto copia = std::make_unique<TboTitulo>();
    copia->Assign(ATitulo);
    fItems.push_back(std::move(copia));
    // The copy was pushed last, so its index is the last one.
    return Count() - 1;
}

void TboTituloList::exigirTitulo(const TboTitulo* ATitulo) {
    if (!ATitulo)
        throw Error(QStringLiteral("A lista de títulos não aceita um título vazio"));
}

void TboTituloList::Insert(int Index, std::unique_ptr<TboTitulo> ATitulo) {
    verificarIndice(Index, Count());
    // If either check throws, the title passed in is freed when the parameter is destroyed.
    exigirTitulo(ATitulo.get());
    fItems.insert(fItems.begin() + Index, std::move(ATitulo));
}

void TboTituloList::SetItem(int Index, std::unique_ptr<TboTitulo> ATitulo) {
    verificarIndice(Index, Count() - 1);
    exigirTitulo(ATitulo.get());
    auto& atual = fItems[static_cast<std::size_t>(Index)];
    if (ATitulo.get() == atual.get()) {
        // The list already owns this title; dropping the second owner keeps it alive.
        (void)ATitulo.release();
        return;
    }
    atual = std::move(ATitulo);
}

// Matches by address, not by content: a copy made by Add is a different title and is not found. A
// null pointer matches nothing, because Add, Insert and SetItem never store null.
int TboTituloList::IndexOf(const TboTitulo* ATitulo) const {
    const auto it = std::find_if(fItems.begin(), fItems.end(),
                                 [ATitulo](const auto& item) { return item.get() == ATitulo; });
    return it == fItems.end() ? -1 : static_cast<int>(it - fItems.begin());
}

int TboTituloList::Remove(const TboTitulo* ATitulo) {
    const int indice = IndexOf(ATitulo);
    if (indice >= 0)
        fItems.erase(fItems.begin() + indice);
    return indice;
}

TboTitulo& TboTituloList::GetItem(int Index) {
    verificarIndice(Index, Count() - 1);
    return *fItems[static_cast<std::size_t>(Index)];
}

const TboTitulo& TboTituloList::GetItem(int Index) const {
    verificarIndice(Index, Count() - 1);
    return *fItems[static_cast<std::size_t>(Index)];
}
