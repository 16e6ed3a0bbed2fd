#pragma once

#include "boleto/TboTitulo.h"
#include "common/Errors.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <string_view>

// Titles as JSON, the command-line tools' input: the title model's property
// names and nesting ("Cedente" -> "ContaBancaria" -> "Banco" -> "Codigo"), dates as
// "yyyy-mm-dd", money as a JSON number or a decimal string, enumerations by
// enumerator name. Properties left out keep the title's value; an unknown
// property or a value of the wrong kind is an error that names its path.
// Properties are applied in the order of their names and, of a name given
// twice, the last value counts.

// Parses the text; invalid JSON throws Error naming line and column.
QJsonDocument LerDocumentoJson(const QByteArray& texto);

// Fills ATitulo from a JSON object; throws Error naming the property.
void LerTituloJson(const QJsonValue& AValor, TboTitulo& ATitulo);

// A text that is not JSON: Qt's description of the fault and the offset in
// the text where Qt's parser stopped.
class JsonInvalido : public Error {
public:
    JsonInvalido(const QString& problema, qsizetype deslocamento);
    const QString& problema() const { return fProblema; }
    qsizetype deslocamento() const { return fDeslocamento; }

private:
    QString fProblema;
    qsizetype fDeslocamento;
};

// The same reading for long batches, one JSON value at a time: a fast
// parser, and Qt's whenever the fast one refuses a text (Qt takes a few
// things it does not, such as control characters inside strings), so that
// a text is taken or refused exactly as by LerDocumentoJson.
class LeitorTituloJson {
public:
    // Bytes after the end of a text that must be readable: the fast parser
    // reads ahead of the text without using what it finds there.
    static constexpr std::size_t kFolga = 64;

    LeitorTituloJson();
    ~LeitorTituloJson();
    LeitorTituloJson(const LeitorTituloJson&) = delete;
    LeitorTituloJson& operator=(const LeitorTituloJson&) = delete;

    // Fills the title from the text of one JSON value. Throws Error naming
    // the property at fault, or JsonInvalido when the text is not JSON (its
    // offset counted from the text's start).
    void ler(std::string_view texto, TboTitulo& titulo);

private:
    struct Analisador;
    std::unique_ptr<Analisador> fAnalisador;
};
