/*
 * Parses one subcommand's command line against its SintaxeComando and renders its --help text.
 * ExecutarComando ties these together: it builds Argumentos, prints help when asked, and otherwise
 * runs the command. It turns ErroDeUso and other Error exceptions into messages on the error
 * stream, with exit statuses 2 and 1.
 */
#include "cli/LinhaDeComando.h"

using namespace Qt::StringLiterals;

namespace {

// A string_view need not end in a null, so the size is passed explicitly.
QString texto(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const Opcao kAjuda{"help", 'h', {}, "mostra esta ajuda"};

// The option an argument names: "--nome" or "-x"; nullptr when unknown.
const Opcao* procurar(const SintaxeComando& sintaxe, QStringView nome, bool longa) {
    for (const Opcao& opcao : sintaxe.opcoes) {
        // A short name matches one character; an option whose curta is 0 never matches a short
        // form.
        if (longa ? nome == texto(opcao.longa) : (opcao.curta && nome == QChar(opcao.curta)))
            return &opcao;
    }
    return nullptr;
}

} // namespace

Argumentos::Argumentos(const SintaxeComando& sintaxe, const QStringList& linha)
    : fSintaxe(sintaxe) {
    // Help asked anywhere before "--" is given whatever else is wrong.
    const qsizetype fimDasOpcoes = linha.indexOf(u"--"_s);
    const QStringList opcoes = fimDasOpcoes < 0 ? linha : linha.first(fimDasOpcoes);
    // Checked before any parsing, so an unknown option or a missing value elsewhere does not stop
    // help; only these exact spellings count.
    if (opcoes.contains(u"--help"_s) || opcoes.contains(u"-h"_s)) {
        fAjuda = true;
        return;
    }
    bool soArgumentos = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QString& a = linha[i];
        // A lone "-" and anything after "--" are arguments even when they start with a dash.
        if (soArgumentos || a == u"-" || !a.startsWith(u'-')) {
            fArgumentos.append(a);
            continue;
        }
        if (a == u"--") {
            soArgumentos = true;
            continue;
        }
        const bool longa = a.startsWith(u"--");
        const qsizetype igual = longa ? a.indexOf(u'=') : -1;
        // For "--saida=a.json", igual is 7, so the name is the 5 characters from index 2, "saida",
        // and the value is mid(8), "a.json"; a short form always names one character.
        const QStringView nome = longa ? QStringView(a).sliced(2, (igual < 0 ? a.size() : igual) - 2)
                                       : QStringView(a).sliced(1, 1);
        const Opcao* opcao = procurar(sintaxe, nome, longa);
        if (!opcao)
            throw ErroDeUso(QStringLiteral("opção desconhecida: %1").arg(a));
        const QString rotulo = QStringLiteral("--") + texto(opcao->longa);
        QString valor;
        if (opcao->valor.empty()) {
            // A switch accepts neither "=valor" nor glued characters, so "-vx" is refused rather
            // than read as two switches.
            if (igual >= 0 || (!longa && a.size() > 2))
                throw ErroDeUso(QStringLiteral("a opção %1 não leva valor").arg(rotulo));
        } else if (igual >= 0) {
            valor = a.mid(igual + 1);
        } else if (!longa && a.size() > 2) {
            valor = a.mid(2);
        } else if (i + 1 < linha.size()) {
            // The next word is taken as the value even when it starts with a dash.
            valor = linha[++i];
        } else {
            throw ErroDeUso(QStringLiteral("a opção %1 precisa de um valor").arg(rotulo));
        }
        fDadas.append(texto(opcao->longa));
        fValores.append(valor);
    }
    // Index maximo is the first surplus argument: with maximo 1 and arguments a b, the message
    // names b.
    if (fArgumentos.size() > sintaxe.maximo)
        throw ErroDeUso(QStringLiteral("argumento a mais: %1").arg(fArgumentos[sintaxe.maximo]));
    if (fArgumentos.size() < sintaxe.minimo)
        throw ErroDeUso(texto(sintaxe.falta));
}

bool Argumentos::tem(std::string_view longa) const {
    return fDadas.contains(texto(longa));
}

QString Argumentos::valor(std::string_view longa, const QString& padrao) const {
    // The last one given counts.
    const qsizetype i = fDadas.lastIndexOf(texto(longa));
    return i < 0 ? padrao : fValores[i];
}

QString AjudaDoComando(const SintaxeComando& sintaxe) {
    QString ajuda = QStringLiteral("uso: quintrel-boleto %1 %2\n\n%3")
                        .arg(texto(sintaxe.nome), texto(sintaxe.uso), texto(sintaxe.descricao));
    QStringList formas;
    QStringList textos;
    const auto acrescentar = [&](const Opcao& opcao) {
        // Options without a short form get four spaces, the width of "-o, ", so long names share a
        // column.
        QString forma = opcao.curta ? QStringLiteral("-%1, ").arg(QChar(opcao.curta))
                                    : QStringLiteral("    ");
        forma += QStringLiteral("--") + texto(opcao.longa);
        if (!opcao.valor.empty())
            forma += u' ' + texto(opcao.valor);
        formas.append(forma);
        textos.append(texto(opcao.ajuda));
    };
    for (const Opcao& opcao : sintaxe.opcoes)
        acrescentar(opcao);
    acrescentar(kAjuda);
    qsizetype largura = 0;
    for (const QString& forma : formas)
        largura = std::max(largura, forma.size());
    ajuda += QStringLiteral("\nopções:\n");
    for (qsizetype i = 0; i < formas.size(); ++i)
        ajuda += QStringLiteral("  %1  %2\n").arg(formas[i].leftJustified(largura), textos[i]);
    return ajuda;
}

void Relatar(std::FILE* err, std::string_view comando, const QString& mensagem) {
    std::fprintf(err, "quintrel-boleto %.*s: %s\n", int(comando.size()), comando.data(),
                 mensagem.toUtf8().constData());
}

int ExecutarComando(const SintaxeComando& sintaxe, const QStringList& linha, std::FILE* out,
                    std::FILE* err, const std::function<int(const Argumentos&)>& executar) {
    try {
        const Argumentos argumentos(sintaxe, linha);
        if (argumentos.ajuda()) {
            std::fputs(AjudaDoComando(sintaxe).toUtf8().constData(), out);
            return 0;
        }
        return executar(argumentos);
    } catch (const ErroDeUso& e) {
        Relatar(err, sintaxe.nome,
                QStringLiteral("%1 (quintrel-boleto %2 --help)").arg(e.message(), texto(sintaxe.nome)));
        return 2;
    } catch (const Error& e) {
        Relatar(err, sintaxe.nome, e.message());
        return 1;
    }
}
