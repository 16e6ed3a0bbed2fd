# PSP client core, location endpoint and QR component, the bank 341 client.
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)

list(APPEND QUINTREL_PIX_SOURCES
  PixProcess.cpp
  PixUrl.cpp
  PixUnpack.cpp
  PixSecrets.cpp
  PixChave.cpp
  PixHttpClient.cpp
  PixCacheTls.cpp
  PixSSLUtils.cpp
  PixCDPSP.cpp
  PixCDLoc.cpp
  PixEndPointLoc.cpp
  PixCDPSPItau.cpp
)
list(APPEND QUINTREL_PIX_LIBS CURL::libcurl OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB)
