#include "cli/CmdPng.h"

#include "boleto/output/SaidaBoleto.h"
#include "cli/TitulosEntrada.h"
#include "common/Errors.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace {

QString nomeNumerado(const QString& saida, std::size_t numero)
{
    const QFileInfo info(saida);
    const QString sufixo = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString base = saida.left(saida.size() - sufixo.size());
    return base + u'-' + QString::number(numero) + sufixo;
}

// Written whole or not at all: a failed write leaves any earlier file intact.
bool gravarPng(const QImage& imagem, const QString& caminho)
{
    QSaveFile arquivo(caminho);
    return arquivo.open(QIODevice::WriteOnly) && imagem.save(&arquivo, "PNG") && arquivo.commit();
}

} // namespace

int runPng(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    QStringList argumentos = arguments;
    try {
        const bool ficha = TirarChave(argumentos, QStringLiteral("--ficha"));
        const QString saida = TirarOpcao(argumentos, QStringLiteral("--saida"), QStringLiteral("boleto.png"));
        if (argumentos.size() > 1 || (!argumentos.isEmpty() && argumentos[0].startsWith(u"--"))) {
            std::fputs("uso: quintrel-boleto png [--ficha] [--saida arquivo.png] [arquivo.json | -]\n", err);
            return 2;
        }
        const auto titulos = LerTitulosEntrada(argumentos.value(0));
        for (std::size_t i = 0; i < titulos.size(); ++i) {
            QImage imagem;
            try {
                imagem = ficha ? ImagemFichaCompensacao(*titulos[i]) : ImagemBoleto(*titulos[i]);
            } catch (const Error& e) {
                throw Error(QStringLiteral("título %1: %2").arg(i + 1).arg(e.message()));
            }
            const QString caminho = titulos.size() == 1 ? saida : nomeNumerado(saida, i + 1);
            if (!gravarPng(imagem, caminho))
                throw Error(QStringLiteral("não foi possível gravar %1").arg(caminho));
            std::fprintf(out, "%s\n", qPrintable(caminho));
        }
        return 0;
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto png: %s\n", qPrintable(e.message()));
        return 1;
    }
}
