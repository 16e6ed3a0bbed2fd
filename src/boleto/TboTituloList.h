#pragma once

#include "boleto/TboTitulo.h"

#include <memory>
#include <typeinfo>
#include <vector>

// An owning list of titles: a title leaves the list only to be freed.
class TboTituloList {
public:
    int Count() const { return static_cast<int>(fItems.size()); }

    // Appends a copy of ATitulo (by Assign) and returns its index; the
    // caller keeps its own title.
    int Add(const TboTitulo& ATitulo);
    // Stores the title itself, which the list then owns.
    void Insert(int Index, std::unique_ptr<TboTitulo> ATitulo);
    // Replaces and frees the title at Index; giving back the same title
    // changes nothing.
    void SetItem(int Index, std::unique_ptr<TboTitulo> ATitulo);
    // Removes and frees the title; its former index, or -1.
    int Remove(const TboTitulo* ATitulo);
    int IndexOf(const TboTitulo* ATitulo) const;
    // Throws Error for an index out of range.
    TboTitulo& GetItem(int Index);
    const TboTitulo& GetItem(int Index) const;
    TboTitulo& Items(int Index) { return GetItem(Index); }
    const TboTitulo& Items(int Index) const { return GetItem(Index); }
    void Clear() { fItems.clear(); }

    // First index from AStartAt on whose title is of class T (exactly, or
    // derived from it); -1 when none.
    template <typename T> int FindInstanceOf(bool AExact = true, int AStartAt = 0) const {
        for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            const TboTitulo& item = *fItems[static_cast<std::size_t>(i)];
            if (AExact ? typeid(item) == typeid(T) : dynamic_cast<const T*>(&item) != nullptr)
                return i;
        }
        return -1;
    }

private:
    void verificarIndice(int Index, int limite) const;
    static void exigirTitulo(const TboTitulo* ATitulo);

    std::vector<std::unique_ptr<TboTitulo>> fItems;
};
