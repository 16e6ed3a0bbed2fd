// The command line every command shares, the work spread over threads
// whose results come back in order, and the progress line of long batches.
#include "cli/LinhaDeComando.h"
#include "cli/Progresso.h"
#include "cli/TrabalhoParalelo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <numeric>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "onde"},
    {"jsonl", 0, {}, "linhas"},
};

constexpr SintaxeComando kSintaxe{"teste", "[opções] [ARQUIVO]", "Um comando.\n", kOpcoes, 0, 1};

struct Caso {
    QStringList linha;
    QString erro = {};  // empty: accepted
    QString saida = {}; // --saida read back
    QStringList argumentos = {};
    bool jsonl = false;
    bool ajuda = false;
};

} // namespace

TEST(LinhaDeComando, OpcoesArgumentosEErros) {
    const Caso casos[] = {
        {{}, {}, {}, {}},
        {{u"-o"_s, u"a.json"_s, u"-"_s}, {}, u"a.json"_s, {u"-"_s}},
        {{u"-ob.json"_s, u"--saida=c.json"_s}, {}, u"c.json"_s, {}},
        {{u"--saida"_s, u"-x"_s, u"--jsonl"_s}, {}, u"-x"_s, {}, true},
        {{u"--"_s, u"--jsonl"_s}, {}, {}, {u"--jsonl"_s}},
        {{u"entrada"_s, u"--help"_s, u"--nada"_s}, {}, {}, {}, false, true},
        {{u"-h"_s}, {}, {}, {}, false, true},
        {{u"--nada"_s}, u"opção desconhecida: --nada"_s},
        {{u"-x"_s}, u"opção desconhecida: -x"_s},
        {{u"--saida"_s}, u"a opção --saida precisa de um valor"_s},
        {{u"--jsonl=1"_s}, u"a opção --jsonl não leva valor"_s},
        {{u"a"_s, u"b"_s}, u"argumento a mais: b"_s},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.linha.join(u' ').toStdString());
        try {
            const Argumentos a(kSintaxe, caso.linha);
            EXPECT_TRUE(caso.erro.isEmpty());
            EXPECT_EQ(a.valor("saida"), caso.saida);
            EXPECT_EQ(a.argumentos(), caso.argumentos);
            EXPECT_EQ(a.tem("jsonl"), caso.jsonl);
            EXPECT_EQ(a.ajuda(), caso.ajuda);
        } catch (const ErroDeUso& e) {
            EXPECT_EQ(e.message(), caso.erro);
        }
    }
}

TEST(LinhaDeComando, AjudaListaAsOpcoes) {
    EXPECT_EQ(AjudaDoComando(kSintaxe), u"uso: quintrel-boleto teste [opções] [ARQUIVO]\n\n"
                                        "Um comando.\n\n"
                                        "opções:\n"
                                        "  -o, --saida ARQUIVO  onde\n"
                                        "      --jsonl          linhas\n"
                                        "  -h, --help           mostra esta ajuda\n"_s);
}

// Tasks that end in any order give their results in the order given; a
// task's error arrives in its turn, after every result before it.
TEST(TrabalhoParalelo, ResultadosNaOrdemDasTarefas) {
    TrabalhoParalelo trabalho;
    std::mt19937 sorteio(7);
    std::vector<int> entregues;
    {
        ResultadosEmOrdem<int> resultados(trabalho, [&](int& n) { entregues.push_back(n); });
        for (int i = 0; i < 60; ++i) {
            const auto pausa = std::chrono::microseconds(sorteio() % 3000);
            resultados.enviar([i, pausa] {
                std::this_thread::sleep_for(pausa);
                return i;
            });
        }
        resultados.concluir();
    }
    std::vector<int> esperados(60);
    std::iota(esperados.begin(), esperados.end(), 0);
    EXPECT_EQ(entregues, esperados);

    entregues.clear();
    ResultadosEmOrdem<int> comErro(trabalho, [&](int& n) { entregues.push_back(n); });
    try {
        for (int i = 0; i < 60; ++i) {
            comErro.enviar([i] {
                if (i == 20)
                    throw Error(u"tarefa 20"_s);
                return i;
            });
        }
        comErro.concluir();
        ADD_FAILURE() << "the error was lost";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), u"tarefa 20"_s);
    }
    esperados.resize(20);
    EXPECT_EQ(entregues, esperados);
}

// The progress line goes to a terminal, rewritten in place and erased at
// the end; to a file or a pipe nothing goes.
TEST(Progresso, SoNumTerminal) {
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    std::FILE* terminal = std::fopen(ptsname(mestre), "w");
    ASSERT_NE(terminal, nullptr);
    std::FILE* arquivo = std::tmpfile();
    ASSERT_NE(arquivo, nullptr);
    for (std::FILE* destino : {terminal, arquivo}) {
        Progresso progresso(destino, 3);
        for (int i = 0; i < 3; ++i)
            progresso.avancar();
    }

    // The terminal passes on what was written a moment later; nothing
    // shown must fail the test, not hang it.
    QByteArray mostrado;
    pollfd espera{mestre, POLLIN, 0};
    while (!mostrado.endsWith("\r\033[K") && poll(&espera, 1, 5000) > 0) {
        char bloco[4096];
        const auto lidos = read(mestre, bloco, sizeof bloco);
        if (lidos <= 0)
            break;
        mostrado.append(bloco, lidos);
    }
    std::fclose(terminal);
    close(mestre);
    EXPECT_TRUE(mostrado.startsWith("\r\033[K1/3 arquivos, ")) << mostrado.toStdString();
    EXPECT_TRUE(mostrado.endsWith("\r\033[K")) << mostrado.toStdString();
    EXPECT_EQ(std::ftell(arquivo), 0);
    std::fclose(arquivo);
}
