/*
 * Gives every collection its own empty title list, which is freed with the collection.
 */
#include "boleto/TboCobranca.h"

TboCobranca::TboCobranca() : fTitulos(std::make_unique<TboTituloList>()) {}

TboCobranca::~TboCobranca() = default;
