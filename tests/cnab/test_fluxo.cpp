// Bank files title by title: lines read in blocks as a whole file is split,
// returns handed over title by title as the collection would hold them, and
// remittances written from titles that come one at a time.
#include "CnabTeste.h"
#include "boleto/cnab/ArquivoLinhas.h"
#include "common/Errors.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace cnab_teste;

namespace {

// Joins into one comparable string what stream reading and collection reading must agree on: the
// enumerator name of the occurrence, the credit date as a day number, the payer and the cedente's
// account.
QString resumo(const TboTitulo& t) {
    return QStringList{t.SeuNumero(),
                       t.NossoNumero(),
                       nomeEnumerador(t.TipoOcorrencia()),
                       t.ValorDocumento().toString(),
                       QString::number(t.DataCredito()),
                       t.Sacado().Nome(),
                       t.Cedente().ContaBancaria().NumeroConta()}
        .join(u'|');
}

// The five details vary with i. The third (i = 2) starts with "4" instead of "102". Odd ones have
// occurrence 06 and a date at 296, even ones 02 and zeros. The value repeats i five times, so i =
// 1 gives 0000000011111.
QByteArray retorno341() {
    QList<Registro> registros{Registro(400)
                                  .em(1, u"02RETORNO01COBRANCA"_s)
                                  .em(47, u"EMPRESA"_s)
                                  .em(77, u"341"_s)
                                  .em(95, u"131226"_s)
                                  .em(109, u"00003"_s)};
    for (int i = 0; i < 5; ++i) {
        registros.append(Registro(400)
                             .em(1, i == 2 ? u"4"_s : u"102"_s)
                             .em(24, u"5678%1"_s.arg(i))
                             .em(38, u"NF-%1"_s.arg(i))
                             .em(63, u"1234567%1"_s.arg(i))
                             .em(109, i % 2 ? u"06"_s : u"02"_s)
                             .em(153, u"00000000%1%1%1%1%1"_s.arg(i))
                             .em(176, u"0000000000250"_s)
                             .em(215, u"0000000000000"_s)
                             .em(228, u"0000000000000"_s)
                             .em(241, u"0000000000000"_s)
                             .em(267, u"0000000000000"_s)
                             .em(280, u"0000000000000"_s)
                             .em(296, i % 2 ? u"15122%1"_s.arg(i) : u"000000"_s)
                             .em(325, u"SACADO %1"_s.arg(i)));
    }
    registros.append(Registro(400).em(1, u"9"_s));
    return comCrLf(registros);
}

// Four T segments with occurrence 06, all but the third (i = 2) followed by a U, so one title is
// read without U fields. The header has the "2" at 143 that the reader requires.
QByteArray retorno104() {
    QList<Registro> registros{
        Registro(240).em(1, u"10400000"_s).em(33, u"1234567"_s).em(143, u"2"_s),
        Registro(240).em(1, u"10400011T01"_s).em(184, u"00000008"_s).em(192, u"13122026"_s)};
    for (int i = 0; i < 4; ++i) {
        registros.append(Registro(240)
                             .em(1, u"10400013"_s)
                             .em(14, u"T"_s)
                             .em(16, u"06"_s)
                             .em(47, u"100000000%1"_s.arg(i))
                             .em(59, u"SEU%1"_s.arg(i))
                             .em(74, u"31122026"_s)
                             .em(82, u"00000000001000%1"_s.arg(i))
                             .em(149, u"SACADO %1"_s.arg(i))
                             .em(199, u"000000000000000"_s));
        if (i != 2)
            registros.append(Registro(240)
                                 .em(1, u"10400013"_s)
                                 .em(14, u"U"_s)
                                 .em(18, u"00000000000000%1"_s.arg(i))
                                 .em(33, u"000000000000000"_s)
                                 .em(48, u"000000000000000"_s)
                                 .em(63, u"000000000000000"_s)
                                 .em(108, u"000000000000000"_s)
                                 .em(123, u"000000000000000"_s)
                                 .em(146, u"1512202%1"_s.arg(i)));
    }
    registros.append(Registro(240).em(1, u"10400015"_s));
    registros.append(Registro(240).em(1, u"10499999"_s));
    return comCrLf(registros);
}

// Titles given one at a time as a reader of JSON gives them: the first
// kept, every other one written into the same title.
class TitulosUmAUm final : public FonteTitulos {
public:
    // Keeps only a reference, so the list must outlive this source.
    explicit TitulosUmAUm(const TboTituloList& lista) : fLista(lista) {}

protected:
    // Returns null after the last title. A pointer to the first title keeps its contents until the
    // end, while a pointer to any later one shows the next title's data after the following call.
    const TboTitulo* ler() override {
        if (fProximo >= fLista.Count())
            return nullptr;
        TboTitulo& destino = fProximo == 0 ? fPrimeiro : fAtual;
        destino.Assign(fLista.Items(fProximo++));
        return &destino;
    }

private:
    const TboTituloList& fLista;
    int fProximo = 0;
    TboTitulo fPrimeiro;
    TboTitulo fAtual;
};

} // namespace

// The file read in blocks gives the lines of the whole file split at once,
// with a line end and a line across the blocks' border.
TEST(Fluxo, LinhasDoArquivoComoOArquivoInteiro) {
    // The contents are built around 1 << 20 bytes. A CR LF straddles the border with CR at index
    // bloco - 1, a lone CR sits at that same place before "C"s, a line is exactly bloco long, and
    // a 1.5 MiB line crosses the next border. Short and empty files are included too.
    const qsizetype bloco = 1 << 20;
    const QByteArray conteudos[] = {
        QByteArray(bloco - 1, 'A') + "\r\n" + QByteArray(bloco + bloco / 2, 'B') + "\nx\r\r\ny",
        QByteArray(bloco - 1, 'A') + "\r" + QByteArray(3, 'C') + "\n",
        QByteArray(bloco, 'A') + "\n\n\r",
        "um\ndois\n\rtres\r",
        "",
    };
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(u"linhas.txt"_s);
    for (const QByteArray& conteudo : conteudos) {
        gravar(caminho, conteudo);
        // SepararLinhas on the whole content is the reference, and the content size in the message
        // tells the cases apart.
        EXPECT_EQ(LerLinhas(caminho), SepararLinhas(conteudo)) << conteudo.size();
    }
}

// Each title handed over is what the collection keeps of it, in order.
TEST(Fluxo, RetornoTituloATituloComoNaColecao) {
    // Each file is read twice, into a collection and through a callback. The callback run keeps no
    // titles, yet hands over the same summaries in the same order and sets the same date, number
    // and layout.
    QTemporaryDir pasta;
    for (const QByteArray& conteudo : {retorno341(), retorno104()}) {
        TboCobranca colecao;
        colecao.setNomeArquivo(pasta.filePath(u"retorno.ret"_s));
        gravar(colecao.NomeArquivo(), conteudo);
        ASSERT_TRUE(colecao.LerRetorno());

        TboCobranca emFluxo;
        emFluxo.setNomeArquivo(colecao.NomeArquivo());
        QStringList recebidos;
        ASSERT_TRUE(emFluxo.LerRetorno([&](const TboTitulo& t) { recebidos.append(resumo(t)); }));
        EXPECT_EQ(emFluxo.Titulos().Count(), 0);
        ASSERT_EQ(recebidos.size(), colecao.Titulos().Count());
        for (int i = 0; i < colecao.Titulos().Count(); ++i)
            EXPECT_EQ(recebidos[i], resumo(colecao.Titulos().Items(i)));
        EXPECT_EQ(emFluxo.DataArquivo(), colecao.DataArquivo());
        EXPECT_EQ(emFluxo.NumeroArquivo(), colecao.NumeroArquivo());
        EXPECT_EQ(emFluxo.LayoutArquivo(), colecao.LayoutArquivo());
    }
}

// Titles that come one at a time give the file the whole list gives; one
// of another bank on the way leaves the earlier file untouched.
TEST(Fluxo, RemessaDeTitulosUmAUm) {
    // Per bank and layout, the whole list is written to lista.rem and then the same titles, one at
    // a time, to fluxo.rem. The two files must match byte for byte, with all 4 titles delivered.
    QTemporaryDir pasta;
    for (const auto& [banco, layout] : {std::pair{u"341"_s, laCNAB400}, std::pair{u"104"_s, laCNAB240}}) {
        TboCobranca cobranca;
        preencher(cobranca, banco, 4);
        cobranca.setLayoutArquivo(layout);
        cobranca.setNomeArquivo(pasta.filePath(u"lista.rem"_s));
        ASSERT_TRUE(cobranca.GerarRemessa());
        cobranca.setNomeArquivo(pasta.filePath(u"fluxo.rem"_s));
        TitulosUmAUm titulos(cobranca.Titulos());
        ASSERT_TRUE(cobranca.GerarRemessa(titulos));
        EXPECT_EQ(bytes(pasta.filePath(u"fluxo.rem"_s)), bytes(pasta.filePath(u"lista.rem"_s)));
        EXPECT_EQ(titulos.entregues(), 4);
    }

    // A 237 title fourth in the list makes generation throw. lista.rem keeps the bytes from the
    // last 104 run, and counting hidden files the folder still holds only the two earlier files.
    TboCobranca mista;
    preencher(mista, u"341"_s, 3);
    mista.Titulos().Add(*titulo(u"237"_s));
    mista.setNomeArquivo(pasta.filePath(u"lista.rem"_s));
    const QByteArray antes = bytes(mista.NomeArquivo());
    TitulosUmAUm titulos(mista.Titulos());
    EXPECT_THROW(mista.GerarRemessa(titulos), Error);
    EXPECT_EQ(bytes(mista.NomeArquivo()), antes);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}
