#pragma once

#include <memory>

// A part of an object that most objects never fill: it is created on the
// first non-const access, and until then const access reads one shared
// blank part (so a const reference taken before that does not see later
// changes). Keeps each of the many titles of a bank file small.
template <typename T> class SobDemanda {
public:
    T& get() {
        if (!m_valor)
            m_valor = std::make_unique<T>();
        return *m_valor;
    }
    const T& get() const { return m_valor ? *m_valor : vazio(); }

    // Takes the values of another. Once created, the part stays the same
    // object for the owner's whole life, so references to it stay valid.
    void assign(const SobDemanda& outro) {
        if (outro.m_valor || m_valor)
            get().Assign(outro.get());
    }

private:
    static const T& vazio() {
        static const T valor;
        return valor;
    }

    std::unique_ptr<T> m_valor;
};
