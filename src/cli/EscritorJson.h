#pragma once

#include <QByteArray>
#include <QStringView>

#include <array>
#include <string_view>

// JSON written as it is produced, without building the document: compact,
// or in the indented layout of Qt's QJsonDocument::toJson, byte for byte.
// Keys are written in the order given; callers give them in the order of
// their names, as Qt writes an object.
class EscritorJson {
public:
    explicit EscritorJson(bool indentado) : fIndentado(indentado) {}

    void abrirObjeto() { abrir('{'); }
    void fecharObjeto() { fechar('}'); }
    void abrirLista() { abrir('['); }
    void fecharLista() { fechar(']'); }
    // The name of the next property (ASCII, nothing to escape).
    void chave(std::string_view nome);
    void texto(QStringView valor);
    // A text of ASCII characters that need no escape.
    void textoSimples(std::string_view valor);
    void inteiro(qint64 valor);
    // Ends a document: a line end, as Qt's indented layout ends.
    void fimDoDocumento() { fTexto.append('\n'); }

    // The text written so far; the caller may take it and clear it.
    QByteArray& bytes() { return fTexto; }

private:
    void antesDoValor();
    void abrir(char c);
    void fechar(char c);
    void quebrar(int nivel);

    bool fIndentado;
    QByteArray fTexto;
    // Values written so far in each open object or list.
    std::array<int, 32> fItens{};
    int fProfundidade = 0;
    bool fDepoisDaChave = false;
};
