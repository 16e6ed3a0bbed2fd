#include "cli/CmdPdf.h"

#include "boleto/output/SaidaBoleto.h"
#include "cli/TitulosEntrada.h"
#include "common/Errors.h"

#include <QDateTime>
#include <QDir>

int runPdf(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    QStringList argumentos = arguments;
    try {
        const bool umPorTitulo = TirarChave(argumentos, QStringLiteral("--um-por-titulo"));
        const QString saida = TirarOpcao(argumentos, QStringLiteral("--saida"), QStringLiteral("boletos.pdf"));
        const QString pasta = TirarOpcao(argumentos, QStringLiteral("--pasta"), QStringLiteral("."));
        if (argumentos.size() > 1 || (!argumentos.isEmpty() && argumentos[0].startsWith(u"--"))) {
            std::fputs("uso: quintrel-boleto pdf [--saida arquivo.pdf | --um-por-titulo [--pasta dir]] "
                       "[arquivo.json | -]\n",
                       err);
            return 2;
        }
        const auto titulos = LerTitulosEntrada(argumentos.value(0));
        std::vector<std::unique_ptr<FormularioBoleto>> forms;
        for (std::size_t i = 0; i < titulos.size(); ++i) {
            try {
                forms.push_back(FormularioPreenchido(*titulos[i]));
            } catch (const Error& e) {
                throw Error(QStringLiteral("título %1: %2").arg(i + 1).arg(e.message()));
            }
        }
        QStringList escritos;
        if (umPorTitulo) {
            // One moment for the whole batch: two titles whose names coincide
            // would overwrite each other, so that is refused before writing.
            const QDateTime agora = QDateTime::currentDateTime();
            for (std::size_t i = 0; i < forms.size(); ++i) {
                const QString caminho = QDir(pasta).filePath(NomeArquivoPDF(*titulos[i], agora));
                if (const qsizetype anterior = escritos.indexOf(caminho); anterior >= 0) {
                    throw Error(QStringLiteral("títulos %1 e %2 dariam o mesmo arquivo %3")
                                    .arg(anterior + 1)
                                    .arg(i + 1)
                                    .arg(caminho));
                }
                escritos << caminho;
            }
            for (std::size_t i = 0; i < forms.size(); ++i) {
                const FormularioBoleto* um[] = {forms[i].get()};
                SalvarPDF(um, escritos[static_cast<qsizetype>(i)]);
            }
        } else {
            std::vector<const FormularioBoleto*> todos;
            for (const auto& f : forms)
                todos.push_back(f.get());
            SalvarPDF(todos, saida);
            escritos << saida;
        }
        for (const QString& caminho : escritos)
            std::fprintf(out, "%s\n", qPrintable(caminho));
        return 0;
    } catch (const Error& e) {
        std::fprintf(err, "quintrel-boleto pdf: %s\n", qPrintable(e.message()));
        return 1;
    }
}
