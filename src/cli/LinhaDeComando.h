#pragma once

#include "common/Errors.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <span>
#include <string_view>

// The command line of quintrel-boleto's commands: options as "--nome
// valor", "--nome=valor" or "-x valor", "--" ending the options, "-" taken
// as an argument (standard input), --help and -h on every command.

// One option of a command.
struct Opcao {
    std::string_view longa;      // "saida", written --saida
    char curta = 0;              // 'o', written -o; 0 for none
    std::string_view valor;      // the name of its value, "ARQUIVO"; empty for a switch
    std::string_view ajuda;
};

// What a command accepts and what its --help shows.
struct SintaxeComando {
    std::string_view nome;      // "codigo-barras"
    std::string_view uso;       // what follows the name in the usage line
    std::string_view descricao; // paragraphs of the help, each line ending in "\n"
    std::span<const Opcao> opcoes;
    int minimo = 0; // arguments besides the options
    int maximo = 1;
    std::string_view falta = "faltam argumentos"; // fewer than minimo
};

// A command line the command cannot take: reported in one line on standard
// error, with exit status 2.
class ErroDeUso : public Error {
public:
    using Error::Error;
};

// The options and arguments of one command line.
class Argumentos {
public:
    // Throws ErroDeUso.
    Argumentos(const SintaxeComando& sintaxe, const QStringList& linha);

    bool ajuda() const { return fAjuda; }
    bool tem(std::string_view longa) const;
    QString valor(std::string_view longa, const QString& padrao = {}) const;
    // The arguments that are not options, in order.
    const QStringList& argumentos() const { return fArgumentos; }

private:
    const SintaxeComando& fSintaxe;
    bool fAjuda = false;
    QStringList fDadas;   // long names of the options given, in order
    QStringList fValores; // their values (empty for a switch)
    QStringList fArgumentos;
};

// The help of a command, as --help prints it.
QString AjudaDoComando(const SintaxeComando& sintaxe);

// Runs a command: --help prints its help (status 0); a usage error prints
// "quintrel-boleto <nome>: <motivo> (quintrel-boleto <nome> --help)" and
// gives 2; any other Error prints "quintrel-boleto <nome>: <mensagem>" and
// gives 1. Otherwise the status is what `executar` returns.
int ExecutarComando(const SintaxeComando& sintaxe, const QStringList& linha, std::FILE* out,
                    std::FILE* err, const std::function<int(const Argumentos&)>& executar);

// "quintrel-boleto <nome>: <mensagem>" and a line end on `err`.
void Relatar(std::FILE* err, std::string_view comando, const QString& mensagem);
