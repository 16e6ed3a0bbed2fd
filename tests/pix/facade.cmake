# Pix operations and the title's Pix methods over HTTPS with the stand-in PSP,
# run under the Brazilian locale.
quintrel_add_test(test_pix_facade_https
  SOURCES ${PROJECT_SOURCE_DIR}/tests/common/test_main_ptbr.cpp
          test_pix_facade_https.cpp QStringPrinter.h
  LIBS quintrel_boleto quintrel_pix quintrel_psp_standin)
