# The printed boleto: forms as layout data, their filling, the painter, the
# PDF writer, print, preview and images.
list(APPEND QUINTREL_OUTPUT_SOURCES
  ModeloFormulario.cpp ModeloFormulario.h
  FormulariosBoleto.cpp FormulariosBoleto.h
  FormatoBoleto.cpp FormatoBoleto.h
  PreencherBoleto.cpp PreencherBoleto.h
  QrCodeImagem.cpp QrCodeImagem.h
  LogoBanco.cpp LogoBanco.h
  PintorFormulario.cpp PintorFormulario.h
  SaidaBoleto.cpp SaidaBoleto.h
)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
list(APPEND QUINTREL_OUTPUT_LIBS Qt6::Gui Qt6::PrintSupport Qt6::Widgets PkgConfig::QRENCODE)
