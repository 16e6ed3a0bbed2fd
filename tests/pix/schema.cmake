# Message records and BR Code, run under the Brazilian locale.
quintrel_add_test(test_pix_schema
  SOURCES ${PROJECT_SOURCE_DIR}/tests/common/test_main_ptbr.cpp
          test_pix_schemas.cpp test_brcode.cpp QStringPrinter.h
  LIBS quintrel_pix)
