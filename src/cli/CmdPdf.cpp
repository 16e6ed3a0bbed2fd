/*
 * Implements the pdf command, which reads titles from JSON or JSON Lines through EntradaTitulos
 * and prints each filled form. In the default mode every form goes into one PDF that is streamed
 * as the titles are read. With --um-por-titulo the input is first kept for rereading and checked
 * whole by conferir, then rewound and rendered on worker threads, each title into its own
 * in-memory PDF. ResultadosEmOrdem then writes those files and prints their paths in input order.
 * Errors from reading or filling a title are rethrown with the title's number.
 */
#include "cli/CmdPdf.h"

#include "boleto/TboTitulo.h"
#include "boleto/output/SaidaBoleto.h"
#include "cli/EntradaTitulos.h"
#include "cli/LinhaDeComando.h"
#include "cli/Progresso.h"
#include "cli/TrabalhoParalelo.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QHash>

namespace {

constexpr Opcao kOpcoes[] = {
    {"saida", 'o', "ARQUIVO", "o PDF com todos os títulos (padrão boletos.pdf)"},
    {"um-por-titulo", 0, {}, "um PDF por título, com o nome do PDF do título"},
    {"pasta", 0, "DIR", "a pasta dos PDFs de --um-por-titulo (padrão .)"},
    {"jsonl", 0, {}, "a entrada está em JSON Lines, um título por linha"},
};

constexpr SintaxeComando kSintaxe{
    "pdf", "[opções] [titulos.json | -]",
    "Imprime em PDF o boleto de cada título em JSON: todos num arquivo A4, um após\n"
    "o outro, ou com --um-por-titulo um arquivo por título em --pasta, feitos em\n"
    "todos os núcleos. Com --um-por-titulo todos os títulos são conferidos antes de\n"
    "gravar o primeiro arquivo. Escreve os caminhos gravados; em um terminal, mostra\n"
    "o progresso na saída de erros.\n",
    kOpcoes};

// The next title of the input; an error in it names the title.
bool lerTitulo(EntradaTitulos& entrada, TboTitulo& titulo) {
    // ErroNoTitulo carries its own number, so that number is used rather than the reader's count.
    try {
        return entrada.proximo(titulo);
    } catch (const ErroNoTitulo& e) {
        throw Error(QStringLiteral("título %1: %2").arg(e.numero()).arg(e.message()));
    }
}

// The number is passed in because FormularioPreenchido's Error does not know which title failed;
// the message becomes "título N: ...".
std::unique_ptr<FormularioBoleto> formulario(TboTitulo& titulo, int numero) {
    try {
        return FormularioPreenchido(titulo);
    } catch (const Error& e) {
        throw Error(QStringLiteral("título %1: %2").arg(numero).arg(e.message()));
    }
}

// Every title in one PDF, page after page, as the titles are read.
void umArquivo(EntradaTitulos& entrada, const QString& saida, std::FILE* out) {
    // Because the PDF is written through GravarSubstituindo, an error at any title leaves no
    // partial output file, and the path is printed only after the whole write has succeeded.
    GravarSubstituindo(saida, [&entrada](QIODevice& destino) {
        EscritorPDF pdf(destino);
        for (;;) {
            TboTitulo titulo;
            if (!lerTitulo(entrada, titulo))
                break;
            pdf.acrescentar(*formulario(titulo, entrada.numero()));
        }
        pdf.concluir();
    });
    std::fprintf(out, "%s\n", qPrintable(saida));
}

// The files of the titles, and how many: every title is read and filled,
// and two titles that would give one file are refused, before anything is
// written.
qint64 conferir(EntradaTitulos& entrada, const QDir& pasta, const QDateTime& agora) {
    QHash<QString, int> nomes;
    for (;;) {
        TboTitulo titulo;
        if (!lerTitulo(entrada, titulo))
            break;
        // The form is discarded; it is built only so that a title that cannot be filled fails
        // here, before any file exists.
        formulario(titulo, entrada.numero());
        const QString caminho = pasta.filePath(NomeArquivoPDF(titulo, agora));
        // Two titles with the same NossoNumero and NumeroDocumento get the same name because the
        // moment is shared. For example, titles 2 and 5 give "títulos 2 e 5 dariam o mesmo arquivo
        // ...".
        if (const auto anterior = nomes.constFind(caminho); anterior != nomes.cend()) {
            throw Error(QStringLiteral("títulos %1 e %2 dariam o mesmo arquivo %3")
                            .arg(*anterior)
                            .arg(entrada.numero())
                            .arg(caminho));
        }
        nomes.insert(caminho, entrada.numero());
    }
    // Each title adds one distinct path, since any repeat throws, so this is the number of titles.
    return nomes.size();
}

struct PdfFeito {
    QString caminho;
    QByteArray bytes;
};

void umPorTitulo(EntradaTitulos& entrada, const QString& pasta, std::FILE* out, std::FILE* err) {
    // One moment for the whole batch, so that the names checked are the
    // names written.
    const QDateTime agora = QDateTime::currentDateTime();
    const QDir dir(pasta);
    // Must come before the first read so that recomecar can replay the same titles.
    entrada.guardarParaReler();
    const qint64 total = conferir(entrada, dir, agora);
    entrada.recomecar();

    // The total from conferir lets the progress display know how many files to expect.
    Progresso progresso(err, total);
    TrabalhoParalelo trabalho;
    // Runs with each result in the order the tasks were sent: it writes the file, prints its path,
    // then advances the progress.
    ResultadosEmOrdem<PdfFeito> feitos(trabalho, [&](PdfFeito& feito) {
        GravarSubstituindo(feito.caminho,
                           [&feito](QIODevice& destino) { destino.write(feito.bytes); });
        std::fprintf(out, "%s\n", qPrintable(feito.caminho));
        progresso.avancar();
    });
    for (;;) {
        // Held by a shared_ptr so that the title outlives this iteration and is kept by the task's
        // copy of the lambda.
        auto titulo = std::make_shared<TboTitulo>();
        if (!lerTitulo(entrada, *titulo))
            break;
        const int numero = entrada.numero();
        // The path is computed here with the same moment that conferir used, so it matches a name
        // already checked for duplicates.
        PdfFeito feito{dir.filePath(NomeArquivoPDF(*titulo, agora)), {}};
        // Each thread paints its own document.
        feitos.enviar([titulo, numero, feito]() mutable {
            QBuffer buffer(&feito.bytes);
            buffer.open(QIODevice::WriteOnly);
            EscritorPDF pdf(buffer);
            pdf.acrescentar(*formulario(*titulo, numero));
            pdf.concluir();
            return feito;
        });
    }
    // Waits for the outstanding tasks and writes their files.
    feitos.concluir();
}

int executar(const Argumentos& argumentos, std::FILE* out, std::FILE* err) {
    EntradaTitulos entrada(argumentos.argumentos().value(0),
                           ElementosJson::Opcoes{argumentos.tem("jsonl"), false});
    // --pasta is read only with --um-por-titulo, and --saida only without it.
    if (argumentos.tem("um-por-titulo"))
        umPorTitulo(entrada, argumentos.valor("pasta", QStringLiteral(".")), out, err);
    else
        umArquivo(entrada, argumentos.valor("saida", QStringLiteral("boletos.pdf")), out);
    return 0;
}

} // namespace

int runPdf(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    return ExecutarComando(kSintaxe, arguments, out, err,
                           [&](const Argumentos& a) { return executar(a, out, err); });
}
