// JSON written piece by piece against Qt's writer: the same bytes, indented
// and compact, for the texts that need escapes and the shapes that have
// their own layout (empty objects and lists, lists of objects).
#include "cli/EscritorJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList textos() {
    QString controles;
    for (char16_t c = 0; c < 0x20; ++c)
        controles.append(QChar(c));
    // Each character that needs care after runs of plain ones of every
    // length, so that it falls at every place of a block of eight.
    QString posicoes;
    for (const char16_t especial : {u'"', u'\\', u'\x1f', u'\x7f', u'\xe7', u'\x20ac', u'\x8000'})
        for (int antes = 0; antes <= 16; ++antes)
            posicoes += QString(antes, u'a') + QChar(especial);
    return {u""_s,
            controles,
            posicoes,
            u"aspas \" barra \\ e / \x7f"_s,
            u"São João ç ÿ €"_s,
            u"\u2028 \U0001F600 fim"_s,
            QString(QChar(0xD800)) + u"x"_s + QChar(0xDC00),
            QString(QChar(0xDBFF))};
}

// {"lista": [{"t": text}...], "nada": [], "numero": -42, "objeto": {"k": {}}}
QByteArray pelaEscrita(bool indentado) {
    EscritorJson json(indentado);
    json.abrirObjeto();
    json.chave("lista");
    json.abrirLista();
    for (const QString& texto : textos()) {
        json.abrirObjeto();
        json.chave("t");
        json.texto(texto);
        json.fecharObjeto();
    }
    json.fecharLista();
    json.chave("nada");
    json.abrirLista();
    json.fecharLista();
    json.chave("numero");
    json.inteiro(-42);
    json.chave("objeto");
    json.abrirObjeto();
    json.chave("k");
    json.abrirObjeto();
    json.fecharObjeto();
    json.fecharObjeto();
    json.fecharObjeto();
    json.fimDoDocumento();
    return QByteArray(json.bytes().data(), qsizetype(json.bytes().size()));
}

QJsonDocument peloQt() {
    QJsonArray lista;
    for (const QString& texto : textos())
        lista.append(QJsonObject{{u"t"_s, texto}});
    return QJsonDocument(QJsonObject{{u"lista"_s, lista},
                                     {u"nada"_s, QJsonArray()},
                                     {u"numero"_s, -42},
                                     {u"objeto"_s, QJsonObject{{u"k"_s, QJsonObject()}}}});
}

} // namespace

TEST(EscritorJson, OsMesmosBytesQueOQt) {
    EXPECT_EQ(pelaEscrita(true), peloQt().toJson(QJsonDocument::Indented));
    EXPECT_EQ(pelaEscrita(false), peloQt().toJson(QJsonDocument::Compact) + '\n');

    EscritorJson vazia(true);
    vazia.abrirLista();
    vazia.fecharLista();
    vazia.fimDoDocumento();
    EXPECT_EQ(QByteArray(vazia.bytes().data(), qsizetype(vazia.bytes().size())), QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}
