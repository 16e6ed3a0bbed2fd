# PSP client: offline units, and integration over HTTPS with the stand-in PSP.
find_package(ZLIB REQUIRED)
quintrel_add_test(test_pix_client_units
  SOURCES ${PROJECT_SOURCE_DIR}/tests/common/test_main_ptbr.cpp
          test_pix_client_units.cpp QStringPrinter.h
  LIBS quintrel_pix ZLIB::ZLIB)

quintrel_add_test(test_pix_client_https
  SOURCES test_pix_client_https.cpp QStringPrinter.h
  LIBS quintrel_pix quintrel_psp_standin GTest::gtest_main)

quintrel_add_test(test_psp_standin
  SOURCES test_psp_standin.cpp QStringPrinter.h
  LIBS quintrel_pix quintrel_psp_standin GTest::gtest_main)
