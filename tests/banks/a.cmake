quintrel_add_test(test_banks_a
  SOURCES test_banks_a.cpp
  LIBS quintrel_boleto GTest::gtest_main)
