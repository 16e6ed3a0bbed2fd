/*
 * Implements the png command, which writes each title's first page, or with --ficha its Ficha de
 * Compensação, as a PNG. The main thread reads titles one at a time and picks each file name.
 * Worker tasks render the image and encode it into memory. ResultadosEmOrdem then writes the files
 * and prints their paths in input order. An input error first lets the already sent titles finish
 * and be written, then stops.
 */
#include "cli/CmdPng.h"

#include "boleto/TboTitulo.h"
#include "boleto/output/SaidaBoleto.h"
#include "cli/EntradaTitulos.h"
#include "cli/LinhaDeComando.h"
#include "cli/Progresso.h"
#include "cli/TrabalhoParalelo.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "o nome da imagem (padrão boleto.png)"},
    {"ficha", 0, {}, "só a Ficha de Compensação"},
    {"jsonl", 0, {}, "a entrada está em JSON Lines, um título por linha"},
};

constexpr SintaxeComando kSintaxe{
    "png", "[opções] [titulos.json | -]",
    "Grava a primeira página do boleto de cada título em JSON (ou, com --ficha, a\n"
    "Ficha de Compensação) como imagem PNG monocromática de 96 dpi, feitas em todos\n"
    "os núcleos; com vários títulos o nome ganha -1, -2, ... Escreve os caminhos\n"
    "gravados; em um terminal, mostra o progresso na saída de erros.\n",
    kOpcoes};

// Inserts "-N" before the last suffix. For example, "boleto.png" with 3 gives "boleto-3.png", and
// "saida" with 3 gives "saida-3".
QString nomeNumerado(const QString& saida, int numero) {
    const QFileInfo info(saida);
    const QString sufixo = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = saida.left(saida.size() - sufixo.size());
    return base + u'-' + QString::number(numero) + sufixo;
}

struct PngFeito {
    QString caminho;
    QByteArray bytes;
};

// Written whole or not at all: a failed write leaves any earlier file intact.
void gravar(const PngFeito& feito) {
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any earlier file intact.
    QSaveFile arquivo(feito.caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(feito.bytes) != feito.bytes.size() ||
        !arquivo.commit())
        throw Error(QStringLiteral("não foi possível gravar %1").arg(feito.caminho));
}

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err) {
    const bool ficha = argumentos.tem("ficha");
    const QString saida = argumentos.valor("saida", QStringLiteral("boleto.png"));
    EntradaTitulos entrada(argumentos.argumentos().value(0),
                           ElementosJson::Opcoes{argumentos.tem("jsonl"), false});
    // The total is 0 because the number of titles is not known before the input has been read.
    Progresso progresso(err, 0);
    TrabalhoParalelo trabalho;
    // Runs with each result in the order sent, so the files are written and their paths printed in
    // input order.
    ResultadosEmOrdem<PngFeito> feitos(trabalho, [&](PngFeito& feito) {
        gravar(feito);
        std::fprintf(out, "%s\n", qPrintable(feito.caminho));
        progresso.avancar();
    });
    for (;;) {
        auto titulo = std::make_shared<TboTitulo>();
        try {
            if (!entrada.proximo(*titulo))
                break;
        } catch (const ErroNoTitulo& e) {
            // The titles before it are written, as they would be one by one.
            feitos.concluir();
            throw Error(QStringLiteral("título %1: %2").arg(e.numero()).arg(e.message()));
        } catch (const Error&) {
            feitos.concluir();
            throw;
        }
        const int numero = entrada.numero();
        // A single title takes the name as given.
        const bool unico = numero == 1 && !entrada.haProximo();
        PngFeito feito{unico ? saida : nomeNumerado(saida, numero), {}};
        // The lambda holds its own copy of feito; mutable lets the buffer write the PNG into that
        // copy's bytes, which are returned.
        feitos.enviar([titulo, numero, ficha, feito]() mutable {
            QImage imagem;
            try {
                // A render error on the worker is rethrown with the title's number, like the
                // reading errors.
                imagem = ficha ? ImagemFichaCompensacao(*titulo) : ImagemBoleto(*titulo);
            } catch (const Error& e) {
                throw Error(QStringLiteral("título %1: %2").arg(numero).arg(e.message()));
            }
            QBuffer buffer(&feito.bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !imagem.save(&buffer, "PNG"))
                throw Error(QStringLiteral("não foi possível gravar %1").arg(feito.caminho));
            return feito;
        });
    }
    feitos.concluir();
    return 0;
}

} // namespace

int runPng(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
