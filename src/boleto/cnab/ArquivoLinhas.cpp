/*
 * Reads and writes bank files as lines of 8-bit characters, moving data in blocks of one mebibyte.
 * LinhasDoArquivo hands out one line per proxima() call, carrying a partial line and a pending CR
 * across block boundaries. RegistrosNoArquivo converts each record to Latin-1, appends CR LF into
 * a pending buffer, flushes that buffer through a QSaveFile once it reaches a block, and makes the
 * file appear only on concluir(). LerLinhas, GravarLinhas and SepararLinhas wrap these rules for
 * whole lists or bytes already in memory.
 */
#include "boleto/cnab/ArquivoLinhas.h"

#include "common/Errors.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// 1 << 20 is 1,048,576 bytes, used both as the read size and as the flush threshold when writing.
constexpr qsizetype kTamanhoBloco = 1 << 20;

// Latin-1, and "?" for any other character, so that a record keeps its
// width. Sixteen characters at a time while all of them are Latin-1.
void paraLatin1(const char16_t* origem, qsizetype tamanho, char* saida) {
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // Each round loads 16 UTF-16 units into two registers; shifting right by 8 leaves each unit's
    // high byte, and all of those must be zero (mask 0xFFFF) before the saturating pack writes 16
    // exact bytes. The first round with any unit of 256 or more breaks out, and the scalar loop
    // resumes at that same index.
    for (; i + 16 <= tamanho; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origem + i + 8));
        const __m128i altos = _mm_or_si128(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(altos, zero)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(saida + i), _mm_packus_epi16(a, b));
    }
#endif
    // Finishes whatever the vector loop left: for 40 units, two vector rounds cover 0–31 and this
    // loop covers 32–39.
    for (; i < tamanho; ++i)
        saida[i] = origem[i] < 256 ? static_cast<char>(origem[i]) : '?';
}

// Where the line starting at `inicio` ends: the first CR or LF, or `fim`.
const char* fimDaLinha(const char* inicio, const char* fim) {
    // memchr for each of the two is vectorised, which a scan per character
    // is not; the farther search stops at the nearer end.
    const auto* lf = static_cast<const char*>(std::memchr(inicio, '\n', static_cast<std::size_t>(fim - inicio)));
    const char* limite = lf ? lf : fim;
    const auto* cr = static_cast<const char*>(std::memchr(inicio, '\r', static_cast<std::size_t>(limite - inicio)));
    return cr ? cr : limite;
}

} // namespace

LinhasDoArquivo::LinhasDoArquivo(const QString& caminho) : fArquivo(caminho), fCaminho(caminho) {
    if (!fArquivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(caminho));
}

bool LinhasDoArquivo::lerBloco() {
    // The buffer is grown to a full block before reading and then shrunk to the count actually
    // read, so end of file leaves an empty block and returns false.
    fBloco.resize(kTamanhoBloco);
    const qint64 lidos = fArquivo.read(fBloco.data(), kTamanhoBloco);
    if (lidos < 0)
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1").arg(fCaminho));
    fBloco.resize(lidos);
    fPosicao = 0;
    return lidos > 0;
}

bool LinhasDoArquivo::proxima(QString& linha) {
    // The line is gathered in bytes while it spans blocks, then converted
    // once into the caller's string.
    QByteArray partida;
    for (;;) {
        // At end of file, bytes gathered from earlier blocks form the last line, which had no line
        // end; with nothing gathered there is no further line.
        if (fPosicao >= fBloco.size() && !lerBloco()) {
            if (partida.isEmpty())
                return false;
            linha = QLatin1StringView(partida);
            return true;
        }
        const char* inicio = fBloco.constData() + fPosicao;
        const char* fim = fBloco.constData() + fBloco.size();
        // A CR that ended the previous line may sit at the end of a block, so its LF can be the
        // first byte of the next block; the flag carries the pairing across lerBloco().
        if (fDepoisDeCr) {
            fDepoisDeCr = false;
            if (*inicio == '\n') {
                ++fPosicao;
                continue;
            }
        }
        const char* quebra = fimDaLinha(inicio, fim);
        // No line end in the rest of this block: keep the bytes and read the next block.
        if (quebra == fim) {
            partida.append(inicio, fim - inicio);
            fPosicao = fBloco.size();
            continue;
        }
        // A line wholly inside the block is converted straight from the block, with no copy into
        // partida.
        if (partida.isEmpty()) {
            linha = QLatin1StringView(inicio, quebra - inicio);
        } else {
            partida.append(inicio, quebra - inicio);
            linha = QLatin1StringView(partida);
        }
        fDepoisDeCr = *quebra == '\r';
        // The position moves just past the CR or LF; for a CR, the LF that may follow is skipped
        // on the next call.
        fPosicao = quebra + 1 - fBloco.constData();
        return true;
    }
}

RegistrosNoArquivo::RegistrosNoArquivo(const QString& caminho) : fArquivo(caminho) {}

void RegistrosNoArquivo::abrir() {
    if (!fArquivo.open(QIODevice::WriteOnly))
        falhar();
    // Capacity beyond the flush threshold lets the record that crosses it usually fit without
    // growing the buffer.
    fPendente.reserve(kTamanhoBloco + 1024);
}

void RegistrosNoArquivo::gravar(const QString& registro) {
    if (!fArquivo.isOpen())
        abrir();
    const qsizetype inicio = fPendente.size();
    // One byte per UTF-16 unit plus two for CR LF; a unit of 256 or more becomes "?", and so does
    // each half of a surrogate pair.
    fPendente.resize(inicio + registro.size() + 2);
    char* saida = fPendente.data() + inicio;
    paraLatin1(reinterpret_cast<const char16_t*>(registro.utf16()), registro.size(), saida);
    saida[registro.size()] = '\r';
    saida[registro.size() + 1] = '\n';
    if (fPendente.size() >= kTamanhoBloco)
        descarregar();
}

void RegistrosNoArquivo::descarregar() {
    // A short write counts as a failure just like an error.
    if (fArquivo.write(fPendente) != fPendente.size())
        falhar();
    // resize keeps the block's memory for the next records; clear would free it.
    fPendente.resize(0);
}

void RegistrosNoArquivo::concluir() {
    // Opening here when no record came means an empty list still commits an empty file.
    if (!fArquivo.isOpen())
        abrir();
    descarregar();
    // QSaveFile writes to a temporary file and replaces the target only when commit succeeds.
    if (!fArquivo.commit())
        falhar();
}

void RegistrosNoArquivo::falhar() const {
    throw Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(fArquivo.fileName()));
}

void GravarLinhas(const QString& caminho, const QStringList& linhas) {
    RegistrosNoArquivo arquivo(caminho);
    for (const QString& linha : linhas)
        arquivo.gravar(linha);
    arquivo.concluir();
}

QStringList LerLinhas(const QString& caminho) {
    LinhasDoArquivo fonte(caminho);
    QStringList linhas;
    QString linha;
    while (fonte.proxima(linha))
        linhas.append(linha);
    return linhas;
}

QStringList SepararLinhas(QByteArrayView conteudo) {
    QStringList linhas;
    const char* inicio = conteudo.data();
    const char* const fim = inicio + conteudo.size();
    // A lone CR or LF ends one line and CR LF ends one: "A\r\nB" gives "A" and "B", while "A\n\nB"
    // gives "A", "" and "B". When the last line has no line end, quebra is fim and the loop stops.
    while (inicio < fim) {
        const char* quebra = fimDaLinha(inicio, fim);
        linhas.append(QString::fromLatin1(inicio, quebra - inicio));
        if (quebra + 1 < fim && quebra[0] == '\r' && quebra[1] == '\n')
            ++quebra;
        inicio = quebra + 1;
    }
    return linhas;
}
