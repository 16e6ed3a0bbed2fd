// Every target runs under the Brazilian locale, as the unit suite does, where
// the C library writes and reads "10,50": readers of wire and file data must
// not notice.
#include <clocale>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "pt_BR.UTF-8");
    return 0;
}
