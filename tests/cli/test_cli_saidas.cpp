// quintrel-boleto's results against what the program wrote before it read
// and wrote title by title (data/saidas, made by that program from the same
// inputs): --indentado gives the same bytes, the compact default the same
// JSON, JSON Lines the same titles one per line, and the files and reports
// the same bytes.
#include "Programa.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace programa;

namespace {

// Returns the file's bytes, or an empty array when the file cannot be opened.
QByteArray conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// Reads a reference output from the saidas folder of the test data. A missing file reads as empty.
QByteArray anterior(const char* nome) {
    return conteudo(dados(u"saidas/"_s + QString::fromLatin1(nome)));
}

// Serializes an array or an object as compact JSON. Compact output has no trailing newline, so the
// tests add '\n' or chop the last byte themselves.
QByteArray compacto(const QJsonValue& valor) {
    return (valor.isArray() ? QJsonDocument(valor.toArray()) : QJsonDocument(valor.toObject()))
        .toJson(QJsonDocument::Compact);
}

// Holds the arguments, the name of the reference file and the expected exit status. The status is
// 1 where some titles fail.
struct Caso {
    QStringList argumentos;
    const char* esperado;
    int status = 0;
};

// JSON commands, each compared with its reference in indented and in compact form. The
// titulos-erros input exits with 1 because some of its titles fail.
const Caso kJson[] = {
    {{u"codigo-barras"_s, u"titulos-bancos.json"_s}, "codigo-barras-bancos.json"},
    {{u"codigo-barras"_s, u"titulos-erros.json"_s}, "codigo-barras-erros.json", 1},
    {{u"codigo-barras"_s, u"titulo-341.json"_s}, "codigo-barras-um.json"},
    {{u"retorno"_s, u"retorno341.ret"_s}, "retorno341.json"},
    {{u"retorno"_s, u"retorno653.ret"_s}, "retorno653.json"},
    {{u"retorno"_s, u"retorno104-400.ret"_s}, "retorno104-400.json"},
    {{u"retorno"_s, u"retorno104-240.ret"_s}, "retorno104-240.json"},
};

// Report cases: from return files, from titles, from a return's JSON as saved earlier, and from a
// collection.
const Caso kRelatorios[] = {
    {{u"relatorio"_s, u"--retorno"_s, u"retorno341.ret"_s}, "relatorio341.txt"},
    {{u"relatorio"_s, u"--retorno"_s, u"retorno653.ret"_s}, "relatorio653.txt"},
    {{u"relatorio"_s, u"--retorno"_s, u"retorno104-400.ret"_s}, "relatorio104-400.txt"},
    {{u"relatorio"_s, u"--retorno"_s, u"retorno104-240.ret"_s}, "relatorio104-240.txt"},
    {{u"relatorio"_s, u"titulos-bancos.json"_s}, "relatorio-bancos.txt"},
    {{u"relatorio"_s, u"saidas/retorno341.json"_s}, "relatorio-de-json341.txt"},
    {{u"relatorio"_s, u"colecao-341.json"_s}, "relatorio-colecao.txt"},
};

// Remittance inputs, each run with the fixed --data and --numero below so the bytes can be
// compared. The 104 titles give the default 400-column layout and, with --layout 240, the other
// one.
const Caso kRemessas[] = {
    {{u"titulos-remessa-341.json"_s}, "remessa341.rem"},
    {{u"titulos-remessa-653.json"_s}, "remessa653.rem"},
    {{u"titulos-remessa-104.json"_s}, "remessa104-400.rem"},
    {{u"--layout"_s, u"240"_s, u"titulos-remessa-104.json"_s}, "remessa104-240.rem"},
    {{u"colecao-341.json"_s}, "remessa-colecao.rem"},
};

// A list of JSON values as JSON Lines.
QByteArray emLinhas(const QJsonArray& valores) {
    // Each value goes out in compact form followed by a newline, so an empty array gives empty
    // bytes.
    QByteArray linhas;
    for (const QJsonValue valor : valores)
        linhas += compacto(valor) + '\n';
    return linhas;
}

QJsonArray lista(const QByteArray& json) {
    return QJsonDocument::fromJson(json).array();
}

} // namespace

TEST(Saidas, IndentadoComoAntesECompactoOMesmoJson) {
    for (const Caso& caso : kJson) {
        SCOPED_TRACE(caso.argumentos.join(u' ').toStdString());
        const QByteArray esperado = anterior(caso.esperado);
        ASSERT_FALSE(esperado.isEmpty());
        // --indentado must reproduce the reference bytes exactly.
        const Execucao indentada = executar(caso.argumentos + QStringList{u"--indentado"_s});
        EXPECT_EQ(indentada.status, caso.status) << indentada.erros.toStdString();
        EXPECT_EQ(indentada.saida, esperado);

        const Execucao compacta = executar(caso.argumentos);
        EXPECT_EQ(compacta.status, caso.status);
        // The compact default is a single line ending in } or ] and a newline. Indented again by
        // Qt, it must equal the reference.
        EXPECT_TRUE(compacta.saida.endsWith("}\n") || compacta.saida.endsWith("]\n"));
        EXPECT_EQ(compacta.saida.count('\n'), 1);
        EXPECT_EQ(QJsonDocument::fromJson(compacta.saida).toJson(QJsonDocument::Indented), esperado);
    }
}

TEST(Saidas, RelatoriosComoAntes) {
    for (const Caso& caso : kRelatorios) {
        SCOPED_TRACE(caso.argumentos.join(u' ').toStdString());
        const Execucao r = executar(caso.argumentos);
        EXPECT_EQ(r.status, 0) << r.erros.toStdString();
        EXPECT_EQ(r.saida, anterior(caso.esperado));
    }
}

TEST(Saidas, RemessasComoAntes) {
    QTemporaryDir pasta;
    for (const Caso& caso : kRemessas) {
        SCOPED_TRACE(caso.argumentos.join(u' ').toStdString());
        const QString arquivo = pasta.filePath(QString::fromLatin1(caso.esperado));
        // A fixed date and sequence number keep the remittance header the same on every run.
        const Execucao r = executar(QStringList{u"remessa"_s, u"-o"_s, arquivo, u"--data"_s,
                                                u"2026-12-13"_s, u"--numero"_s, u"5"_s} +
                                    caso.argumentos);
        EXPECT_EQ(r.status, 0) << r.erros.toStdString();
        EXPECT_EQ(conteudo(arquivo), anterior(caso.esperado));
    }
    // A collection from a pipe: its fields after the titles are read from a
    // copy of what the pipe gave.
    const QString arquivo = pasta.filePath(u"pipe.rem"_s);
    // This time the collection comes on standard input instead of as a file name.
    const Execucao r = executar({u"remessa"_s, u"--saida"_s, arquivo, u"--data"_s, u"2026-12-13"_s,
                                 u"--numero"_s, u"5"_s},
                                conteudo(dados(u"colecao-341.json"_s)));
    EXPECT_EQ(r.status, 0) << r.erros.toStdString();
    EXPECT_EQ(conteudo(arquivo), anterior("remessa-colecao.rem"));
}

// JSON Lines in and out: the same titles, one per line, in order.
TEST(Saidas, JsonLinesUmTituloPorLinha) {
    const QJsonArray titulos = lista(conteudo(dados(u"titulos-bancos.json"_s)));
    // The array from titulos-bancos.json as JSON Lines, one compact title per line.
    const QByteArray entrada = emLinhas(titulos);

    const Execucao barras = executar({u"codigo-barras"_s, u"--jsonl"_s}, entrada);
    EXPECT_EQ(barras.status, 0) << barras.erros.toStdString();
    EXPECT_EQ(barras.saida, emLinhas(lista(anterior("codigo-barras-bancos.json"))));
    // Detected without --jsonl.
    EXPECT_EQ(executar({u"codigo-barras"_s}, entrada).saida, barras.saida);

    const Execucao retorno = executar({u"retorno"_s, u"--jsonl"_s, u"retorno341.ret"_s});
    EXPECT_EQ(retorno.status, 0) << retorno.erros.toStdString();
    // For a return, --jsonl gives only the Titulos array of the reference collection, one title
    // per line, without the collection's other fields.
    EXPECT_EQ(retorno.saida,
              emLinhas(QJsonDocument::fromJson(anterior("retorno341.json")).object()[u"Titulos"].toArray()));

    // A report made from JSON Lines must equal the one made from the array file.
    EXPECT_EQ(executar({u"relatorio"_s, u"--jsonl"_s}, entrada).saida, anterior("relatorio-bancos.txt"));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"linhas.rem"_s);
    const Execucao remessa =
        executar({u"remessa"_s, u"-o"_s, arquivo, u"--data"_s, u"2026-12-13"_s, u"--numero"_s, u"5"_s},
                 emLinhas(lista(conteudo(dados(u"titulos-remessa-341.json"_s)))));
    EXPECT_EQ(remessa.status, 0) << remessa.erros.toStdString();
    EXPECT_EQ(conteudo(arquivo), anterior("remessa341.rem"));
}

// Long inputs go to the threads in runs of titles: the results still come
// in the order of the titles, a title's error stays in its place, and
// invalid JSON far into the input is reported where it stands, after the
// titles before it.
TEST(Saidas, EntradasLongasNaOrdemComErrosNoMeio) {
    // Forty copies of the sample titles, with copy 20 replaced by the titles that have errors. The
    // failures thus sit in the middle of a long input, and barras gathers the expected results in
    // the same order.
    constexpr int kVezes = 40;
    const QJsonArray bancos = lista(conteudo(dados(u"titulos-bancos.json"_s)));
    const QJsonArray erros = lista(conteudo(dados(u"titulos-erros.json"_s)));
    const QJsonArray barrasBancos = lista(anterior("codigo-barras-bancos.json"));
    const QJsonArray barrasErros = lista(anterior("codigo-barras-erros.json"));
    QJsonArray titulos;
    QJsonArray barras;
    for (int vez = 0; vez < kVezes; ++vez) {
        const bool comErros = vez == kVezes / 2;
        for (const QJsonValue titulo : comErros ? erros : bancos)
            titulos.append(titulo);
        for (const QJsonValue resultado : comErros ? barrasErros : barrasBancos)
            barras.append(resultado);
    }
    QTemporaryDir pasta;
    const QString entrada = pasta.filePath(u"titulos.json"_s);
    QFile arquivo(entrada);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QJsonDocument(titulos).toJson());
    arquivo.close();

    const Execucao indentada = executar({u"codigo-barras"_s, u"--indentado"_s, entrada});
    // Status 1 comes from the failing titles, yet the whole output must still match, each error at
    // its own title's place.
    EXPECT_EQ(indentada.status, 1);
    EXPECT_EQ(indentada.saida, QJsonDocument(barras).toJson(QJsonDocument::Indented));
    const Execucao linhas = executar({u"codigo-barras"_s, u"--jsonl"_s}, emLinhas(titulos));
    EXPECT_EQ(linhas.status, 1);
    EXPECT_EQ(linhas.saida, emLinhas(barras));

    // The report of the titles without the faulty ones: its header once,
    // then each title's block as the earlier program wrote it.
    const QByteArray relatorio = anterior("relatorio-bancos.txt");
    const QByteArray moldura = QByteArray(80, '=') + '\n';
    // The search starts at byte 81, so a frame line at the very start is skipped. The header runs
    // to the end of the next frame line, and the part after it is the per-title block, expected 40
    // times under one header.
    const qsizetype fimDoCabecalho = relatorio.indexOf(moldura, moldura.size()) + moldura.size();
    const QByteArray cabecalho = relatorio.left(fimDoCabecalho);
    QByteArray linhasBancos;
    for (int vez = 0; vez < kVezes; ++vez)
        linhasBancos += emLinhas(bancos);
    EXPECT_EQ(executar({u"relatorio"_s}, linhasBancos).saida,
              cabecalho + relatorio.mid(fimDoCabecalho).repeated(kVezes));

    // A remittance keeps the order of its titles, each told apart here by
    // its own "SeuNumero".
    QJsonArray remessa;
    const QJsonArray modelos = lista(conteudo(dados(u"titulos-remessa-341.json"_s)));
    // 1500 titles cycle through the sample remittance titles, each with a SeuNumero from S00000 to
    // S01499, zero-padded to five digits.
    for (int i = 0; i < 1500; ++i) {
        QJsonObject titulo = modelos[i % modelos.size()].toObject();
        titulo[u"SeuNumero"] = u"S%1"_s.arg(i, 5, 10, QChar(u'0'));
        remessa.append(titulo);
    }
    const QString rem = pasta.filePath(u"ordem.rem"_s);
    const Execucao gerada = executar({u"remessa"_s, u"-o"_s, rem, u"--data"_s, u"2026-12-13"_s},
                                     QJsonDocument(remessa).toJson());
    EXPECT_EQ(gerada.status, 0) << gerada.erros.toStdString();
    const QByteArray registros = conteudo(rem);
    qsizetype seguinte = 0;
    // Each search starts at the previous match. A title out of order makes indexOf return -1,
    // which ends the loop and fails EXPECT_GE.
    for (int i = 0; i < remessa.size() && seguinte >= 0; ++i)
        seguinte = registros.indexOf("S" + QByteArray::number(i).rightJustified(5, '0'), seguinte);
    EXPECT_GE(seguinte, 0);

    // Invalid JSON far into a list, inside a title or between two: the
    // titles before it go out, then the message the earlier program gave
    // for the whole document.
    struct Quebra {
        QByteArray de;
        QByteArray para;
        int dentroDoTitulo;
    };
    // Two breaks: a bad literal "tru" put just before a NossoNumero inside a title, and a missing
    // comma between two titles.
    const Quebra quebras[] = {{"\"NossoNumero\"", "\"x\": tru, \"NossoNumero\"", 1},
                              {"},\n    {", "}\n    {", 0}};
    for (const Quebra& q : quebras) {
        SCOPED_TRACE(q.para.toStdString());
        QByteArray texto = QJsonDocument(titulos).toJson();
        // The search begins three quarters of the way in, so the break lies far into the input.
        const qsizetype onde = texto.indexOf(q.de, texto.size() * 3 / 4);
        texto.replace(onde, q.de.size(), q.para);
        QJsonParseError erro{};
        // Qt parses the broken text itself to get the error offset and message. The line is the
        // count of newlines before the offset plus 1, and the column is the count of characters
        // since the last newline plus 1.
        QJsonDocument::fromJson(texto, &erro);
        const QByteArray antes = texto.left(erro.offset);
        const QString esperado =
            u"quintrel-boleto codigo-barras: JSON inválido na linha %1, coluna %2: %3\n"_s
                .arg(antes.count('\n') + 1)
                .arg(QString::fromUtf8(antes.mid(antes.lastIndexOf('\n') + 1)).size() + 1)
                .arg(erro.errorString());
        const Execucao r = executar({u"codigo-barras"_s}, texto);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(QString::fromUtf8(r.erros), esperado);
        // The titles before the break are the "\n    {" openings before it, less one when the
        // break is inside a title, since that title is never finished.
        const qsizetype quantos = texto.left(onde).count("\n    {") - q.dentroDoTitulo;
        QJsonArray anteriores;
        for (qsizetype i = 0; i < quantos; ++i)
            anteriores.append(barras[i]);
        // The expected output is the compact array of those results without its closing ], the
        // unfinished array the program had written when it met the error.
        EXPECT_EQ(r.saida, compacto(anteriores).chopped(1));
    }
}

// A long return file: the titles' JSON and report blocks made in runs on
// every core come out in the order of the file, in the earlier layout.
TEST(Saidas, RetornoLongoNaOrdem) {
    constexpr int kVezes = 300;
    const QByteArray curto = conteudo(dados(u"retorno341.ret"_s));
    // The header is the first line. The trailer begins after the second-to-last newline, because
    // searching back from size-2 skips the newline that ends the file.
    const qsizetype fimDoCabecalho = curto.indexOf('\n') + 1;
    const qsizetype inicioDoRodape = curto.lastIndexOf('\n', curto.size() - 2) + 1;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"longo.ret"_s);
    QFile longo(arquivo);
    ASSERT_TRUE(longo.open(QIODevice::WriteOnly));
    longo.write(curto.left(fimDoCabecalho) +
                curto.mid(fimDoCabecalho, inicioDoRodape - fimDoCabecalho).repeated(kVezes) +
                curto.mid(inicioDoRodape));
    longo.close();

    // The expected collection keeps the reference's other fields and repeats its Titulos 300
    // times.
    QJsonObject colecao = QJsonDocument::fromJson(anterior("retorno341.json")).object();
    const QJsonArray poucos = colecao[u"Titulos"].toArray();
    QJsonArray titulos;
    for (int vez = 0; vez < kVezes; ++vez)
        for (const QJsonValue titulo : poucos)
            titulos.append(titulo);
    colecao[u"Titulos"] = titulos;
    EXPECT_EQ(executar({u"retorno"_s, u"--indentado"_s, arquivo}).saida,
              QJsonDocument(colecao).toJson(QJsonDocument::Indented));
    EXPECT_EQ(executar({u"retorno"_s, arquivo}).saida, compacto(colecao) + '\n');
    EXPECT_EQ(executar({u"retorno"_s, u"--jsonl"_s, arquivo}).saida, emLinhas(titulos));

    const QByteArray relatorio = anterior("relatorio341.txt");
    const QByteArray moldura = QByteArray(80, '=') + '\n';
    const qsizetype fimDoBloco = relatorio.indexOf(moldura, moldura.size()) + moldura.size();
    // Only the report header names the input file, so the file name is replaced there alone, and
    // the block after it is repeated 300 times.
    const QByteArray esperado = QByteArray(relatorio.left(fimDoBloco)).replace("retorno341.ret", arquivo.toUtf8()) +
                                relatorio.mid(fimDoBloco).repeated(kVezes);
    EXPECT_EQ(executar({u"relatorio"_s, u"--retorno"_s, arquivo}).saida, esperado);
}
