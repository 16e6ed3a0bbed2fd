# Pix API message records and the BR Code builder.
list(APPEND QUINTREL_PIX_SOURCES
  PixSchemas.cpp PixSchemas.h
  BRCode.cpp BRCode.h
)
