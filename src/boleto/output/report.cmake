# The titles report: plain text lines, no Widgets.
list(APPEND QUINTREL_OUTPUT_SOURCES RelatorioTitulos.cpp RelatorioTitulos.h)
