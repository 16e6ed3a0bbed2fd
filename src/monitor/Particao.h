#pragma once

#include "erp/TCnpj.h"

#include <QString>

#include <optional>

// One share of the integration resources when several monitors split them
// with no coordinator: partition K of N serves the resources whose
// id_integracao_recurso modulo N is K, so each resource belongs to exactly
// one partition.
struct Particao {
    qint64 k = 0;
    qint64 n = 1;

    // "K/N" with 0 <= K < N; nullopt for anything else.
    static std::optional<Particao> ler(const QString& texto);
    bool serve(const TCnpj& recurso) const;
    TCnpjs filtrar(const TCnpjs& recursos) const;
};
