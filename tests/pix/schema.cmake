# Message records and BR Code, run under the Brazilian locale.
quintrel_add_test(test_pix_schema
  SOURCES ${PROJECT_SOURCE_DIR}/tests/common/test_main_ptbr.cpp
          test_pix_schemas.cpp test_brcode.cpp QStringPrinter.h
  LIBS quintrel_pix)

# The command line prints the published example payload.
if(TARGET quintrel-boleto)
  add_test(NAME quintrel_boleto_brcode
    COMMAND quintrel-boleto brcode estatico --chave 123e4567-e12b-12d1-a456-426655440000
            --nome "Fulano de Tal" --cidade BRASILIA)
  set_tests_properties(quintrel_boleto_brcode PROPERTIES PASS_REGULAR_EXPRESSION
    "^00020126580014br\\.gov\\.bcb\\.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal6008BRASILIA62070503\\*\\*\\*63041D3D\n$")
endif()
