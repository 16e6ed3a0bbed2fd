#pragma once

#include "boleto/BancoRegras.h"

#include <QString>
#include <optional>

// Registers a rules table for one test and puts back what was there before.
class RegrasDeTeste {
public:
    RegrasDeTeste(QString nomeClasse, const TboBancoRegras& regras)
        : m_nomeClasse(std::move(nomeClasse)),
          m_anterior(RegistroBancos::registrar(m_nomeClasse, regras)) {}
    ~RegrasDeTeste() {
        if (m_anterior)
            RegistroBancos::registrar(m_nomeClasse, *m_anterior);
        else
            RegistroBancos::remover(m_nomeClasse);
    }
    RegrasDeTeste(const RegrasDeTeste&) = delete;
    RegrasDeTeste& operator=(const RegrasDeTeste&) = delete;

private:
    QString m_nomeClasse;
    std::optional<TboBancoRegras> m_anterior;
};
