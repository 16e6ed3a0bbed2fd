#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TboTitulo;
class TboTituloList;

// Bank files one record at a time. The readers and writers of the banks work
// on these, so that a file of any size is read or written holding a few
// lines and one or two titles.

// Lines of a bank file, one at a time.
class FonteLinhas {
public:
    virtual ~FonteLinhas() = default;
    // Puts the next line in `linha`, reusing its storage when it can; false
    // after the last line.
    virtual bool proxima(QString& linha) = 0;
};

// The lines of a list already in memory.
class LinhasDaLista final : public FonteLinhas {
public:
    explicit LinhasDaLista(const QStringList& linhas) : fLinhas(linhas) {}
    bool proxima(QString& linha) override;

private:
    const QStringList& fLinhas;
    qsizetype fProxima = 0;
};

// The lines of a return as its readers walk them: the current line and the
// few after it, which tell whether it is the last, the last but one...
class LinhasRetorno {
public:
    static constexpr int kAlcance = 2;

    explicit LinhasRetorno(FonteLinhas& fonte) : fFonte(fonte) {}
    // The line `adiante` places after the current one (0 to kAlcance);
    // nullptr past the end.
    const QString* linha(int adiante = 0);
    // Moves on to the next line.
    void avancar();

private:
    FonteLinhas& fFonte;
    std::array<QString, kAlcance + 1> fJanela;
    int fInicio = 0;
    int fCarregadas = 0;
    bool fFim = false;
};

// Receives each title a return reader reads: the reader's working title,
// valid during the call only.
using ReceberTitulo = std::function<void(const TboTitulo&)>;

// A receiver that appends a copy of each title to the list.
ReceberTitulo AcrescentarA(TboTituloList& lista);

// Where the records of a remittance go, in order.
class DestinoRegistros {
public:
    virtual ~DestinoRegistros() = default;
    virtual void gravar(const QString& registro) = 0;
};

class RegistrosNaLista final : public DestinoRegistros {
public:
    explicit RegistrosNaLista(QStringList& linhas) : fLinhas(linhas) {}
    void gravar(const QString& registro) override { fLinhas.append(registro); }

private:
    QStringList& fLinhas;
};

// Makes the records of a title of a remittance, given its place among the
// titles (from 0). Safe to call on any thread while the file is written.
using MontarTitulo = std::function<QStringList(const TboTitulo& titulo, int indice)>;

// The titles a remittance is written from, one at a time. The first title
// stays valid to the end, since headers and trailers are built from it;
// any other until the next call.
class FonteTitulos {
public:
    virtual ~FonteTitulos() = default;
    // The first title without taking it; nullptr when there is none.
    const TboTitulo* primeiro();
    // The next title; nullptr after the last.
    const TboTitulo* proximo();
    // Titles taken so far.
    int entregues() const { return fEntregues; }

    // From now on each title proximo() gives comes with its records, made by
    // `montar`: by the source, ahead and on other threads, when it can. Set
    // before the first title is read. An error of `montar` reaches the
    // caller no later than the title's turn.
    void montarCom(MontarTitulo montar);
    // The records of the title proximo() gave last.
    const QStringList& registros() const { return *fRegistros; }

protected:
    // The next title of the underlying source, nullptr at its end.
    virtual const TboTitulo* ler() = 0;
    // A source that makes the records itself: the records of the title
    // ler() gave last, valid as long as the title; nullptr when it made none.
    virtual const QStringList* registrosFeitos() const { return nullptr; }
    // What montarCom() gave, for a source that makes the records itself;
    // null before.
    const std::shared_ptr<const MontarTitulo>& montador() const { return fMontar; }

private:
    const TboTitulo* fPrimeiro = nullptr;
    bool fPrimeiroLido = false;
    int fEntregues = 0;
    std::shared_ptr<const MontarTitulo> fMontar;
    QStringList fMontados;
    const QStringList* fRegistros = &fMontados;
};

// The titles of a list, in order.
class TitulosDaLista final : public FonteTitulos {
public:
    explicit TitulosDaLista(const TboTituloList& titulos) : fTitulos(titulos) {}

protected:
    const TboTitulo* ler() override;

private:
    const TboTituloList& fTitulos;
    int fProximo = 0;
};
