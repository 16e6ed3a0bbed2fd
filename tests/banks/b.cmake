quintrel_add_test(test_banks_b
  SOURCES ${PROJECT_SOURCE_DIR}/tests/common/test_main_ptbr.cpp test_banks_b.cpp
  LIBS quintrel_boleto)
