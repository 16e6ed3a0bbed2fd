#pragma once

#include <cstdint>

// Writes the decimal digits of `numero`, at least `largura` of them (zeros
// on the left), into the characters just before `fim`; returns where they
// start. For text built from its end, without a number-to-text round trip:
// amounts and dates are written by the hundred thousand in reports and JSON.
template <typename Caractere>
Caractere* DigitosAntes(Caractere* fim, std::uint64_t numero, int largura = 1)
{
    do {
        *--fim = static_cast<Caractere>('0' + numero % 10);
        numero /= 10;
    } while (--largura > 0 || numero > 0);
    return fim;
}
