# Charge endpoints on the PSP core, and the Pix operations facade.
list(APPEND QUINTREL_PIX_SOURCES
  PixCD.cpp PixCD.h
  QrCode.cpp QrCode.h
)
