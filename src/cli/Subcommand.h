#pragma once

#include <QStringList>

#include <cstdio>

// One subcommand of quintrel-boleto: its name, a one-line summary, and the
// function that runs it with the arguments after the name. The function
// returns the process exit status.
struct Subcommand {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments, std::FILE* out, std::FILE* err);
};
