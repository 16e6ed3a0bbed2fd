/*
 * Keeps a count of files done and, on a terminal only, rewrites one status line on the error
 * stream at most every 200 ms; the destructor erases that line.
 */
#include "cli/Progresso.h"

#include <QString>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Shown again at most this often, in milliseconds.
constexpr qint64 kIntervalo = 200;

QString duracao(qint64 segundos) {
    // 125 seconds gives "2:05".
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

bool EhTerminal(std::FILE* arquivo) {
    return isatty(fileno(arquivo)) != 0;
}

Progresso::Progresso(std::FILE* err, qint64 total)
    : fErr(err), fTerminal(EhTerminal(err)), fTotal(total) {
    fRelogio.start();
}

Progresso::~Progresso() {
    if (fTerminal && fMostradoEm >= 0) {
        // A carriage return, then the ANSI erase-to-end-of-line, leaves the cursor at the start of
        // a blank line.
        std::fputs("\r\033[K", fErr);
        std::fflush(fErr);
    }
}

void Progresso::avancar() {
    ++fFeitos;
    if (fTerminal && (fMostradoEm < 0 || fRelogio.elapsed() - fMostradoEm >= kIntervalo))
        mostrar();
}

void Progresso::mostrar() {
    fMostradoEm = fRelogio.elapsed();
    // 50 files in 2000 ms gives 25.0/s; with a total of 200, 150 remain, 6 s, shown as "0:06".
    const double taxa = fMostradoEm > 0 ? 1000.0 * double(fFeitos) / double(fMostradoEm) : 0.0;
    QString linha = fTotal > 0 ? QStringLiteral("%1/%2 arquivos").arg(fFeitos).arg(fTotal)
                               : QStringLiteral("%1 arquivos").arg(fFeitos);
    linha += QStringLiteral(", %1/s").arg(taxa, 0, 'f', 1);
    if (fTotal > 0 && taxa > 0)
        linha += QStringLiteral(", faltam %1").arg(duracao(qint64(double(fTotal - fFeitos) / taxa)));
    std::fprintf(fErr, "\r\033[K%s", linha.toUtf8().constData());
    std::fflush(fErr);
}
