#pragma once

#include <QStringList>

#include <cstdio>

// quintrel-boleto pix emitir [--pdf ARQUIVO] | consultar | cancelar
// [arquivo.json | -]: the title's Pix charge at the PSP. Each title (the
// title JSON, its "EmissaoQrCode" holding the receiver, key, environment,
// amounts and due date) comes back with what the PSP said, or as
// {"erro": message}; the exit status is 1 when any title failed. The PSP
// hosts and CA come from the settings file, the credentials as
// PixCredenciais says.
int runPix(const QStringList& arguments, std::FILE* out, std::FILE* err);
