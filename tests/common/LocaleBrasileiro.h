#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>

// Puts the whole process under the Brazilian locale, where the C library
// writes and reads "10,50", so that conversions of wire and file data are
// seen not to depend on it. Without the locale those tests would pass
// without testing anything: the run ends here instead, saying why. A Qt
// application object sets the locale from the environment when it is made,
// so call this after making one.
inline void exigirLocaleBrasileiro()
{
    if (std::setlocale(LC_ALL, "pt_BR.UTF-8"))
        return;
    std::fputs("The pt_BR.UTF-8 locale is missing, and the tests need it: run scripts/setup, "
               "which generates it.\n",
               stderr);
    std::exit(EXIT_FAILURE);
}
