#pragma once

#include "boleto/output/ModeloFormulario.h"

class QPainter;

// Draws form models with QPainter, in the form's 96-dpi pixels: the caller
// scales the painter to its device. Only what the model holds is drawn.
void PintarRegiao(QPainter& painter, const RegiaoFormulario& regiao, QPoint origem);

// One page: each region at its place, shifted right by the page margin.
void PintarPagina(QPainter& painter, const PaginaFormulario& pagina);
