#pragma once

#include "boleto/BancoRegras.h"

#include <span>

// One bank file found by the build: its class name and its rules.
struct BancoGerado {
    const char* nomeClasse;
    TboBancoRegras (*fabrica)();
};

// Every src/boleto/banks/boCobNNN.cpp of the build; the build generates it.
std::span<const BancoGerado> bancosGerados();
