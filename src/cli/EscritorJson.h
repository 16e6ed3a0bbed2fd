#pragma once

#include <QStringView>

#include <array>
#include <memory>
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
    // Goes on with the items of a list opened by another writer, after
    // `anteriores` items: a long list written in parts. `profundidade` is
    // the list's own depth, 1 for a list that is the document.
    void continuarLista(int anteriores, int profundidade = 1);
    // The name of the next property (ASCII, nothing to escape).
    void chave(std::string_view nome);
    void texto(QStringView valor);
    // A text of ASCII characters that need no escape.
    void textoSimples(std::string_view valor);
    void inteiro(qint64 valor);
    // Ends a document: a line end, as Qt's indented layout ends.
    void fimDoDocumento();

    // The text written so far; limpar() starts it again, the state of open
    // objects and lists kept.
    std::string_view bytes() const { return {fDados.get(), fTamanho}; }
    void limpar() { fTamanho = 0; }

private:
    void antesDoValor();
    void abrir(char c);
    void fechar(char c);
    void quebrar(int nivel);
    // Room for `n` more bytes; where they go.
    char* reservar(std::size_t n) {
        if (fTamanho + n > fCapacidade)
            crescer(n);
        return fDados.get() + fTamanho;
    }
    void crescer(std::size_t n);
    void usar(const char* fim) { fTamanho = std::size_t(fim - fDados.get()); }
    void acrescentar(std::string_view texto);

    bool fIndentado;
    std::unique_ptr<char[]> fDados;
    std::size_t fTamanho = 0;
    std::size_t fCapacidade = 0;
    // Values written so far in each open object or list.
    std::array<int, 32> fItens{};
    int fProfundidade = 0;
    bool fDepoisDaChave = false;
};
