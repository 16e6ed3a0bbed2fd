#pragma once

#include <QStringList>

#include <cstdio>

// brcode estatico|dinamico --option value ...: prints the BR Code payload.
int runBrCode(const QStringList& arguments, std::FILE* out, std::FILE* err);
