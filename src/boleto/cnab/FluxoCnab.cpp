/*
 * Streams of lines and titles that the bank readers and writers use. A ring of three lines lets a
 * return reader look up to two lines ahead of the current one without holding the file. A title
 * source takes its first title once, hands titles out in order and attaches each title's records.
 * Those records are taken from the source when it made them, or else built here by the stored
 * callable.
 */
#include "boleto/cnab/FluxoCnab.h"

#include "boleto/TboTituloList.h"

bool LinhasDaLista::proxima(QString& linha) {
    if (fProxima >= fLinhas.size())
        return false;
    // Copies the line into the caller's string; the list is never changed.
    linha = fLinhas[fProxima++];
    return true;
}

// Fills the ring until it holds adiante + 1 lines or the source ends. Slots are counted from
// fInicio modulo 3; for example, fInicio 2 and adiante 1 give slot 0.
const QString* LinhasRetorno::linha(int adiante) {
    constexpr int kJanela = kAlcance + 1;
    // Once the source reports its end, it is not asked again.
    while (fCarregadas <= adiante && !fFim) {
        if (fFonte.proxima(fJanela[static_cast<std::size_t>((fInicio + fCarregadas) % kJanela)]))
            ++fCarregadas;
        else
            fFim = true;
    }
    if (adiante >= fCarregadas)
        return nullptr;
    return &fJanela[static_cast<std::size_t>((fInicio + adiante) % kJanela)];
}

void LinhasRetorno::avancar() {
    if (!linha(0))
        return;
    fInicio = (fInicio + 1) % (kAlcance + 1);
    --fCarregadas;
}

ReceberTitulo AcrescentarA(TboTituloList& lista) {
    // The list is captured by reference and must outlive the receiver.
    return [&lista](const TboTitulo& titulo) { lista.Add(titulo); };
}

// The first title is read once and cached, even when it is null, so an empty source is not read
// again.
const TboTitulo* FonteTitulos::primeiro() {
    if (!fPrimeiroLido) {
        fPrimeiro = ler();
        fPrimeiroLido = true;
    }
    return fPrimeiro;
}

const TboTitulo* FonteTitulos::proximo() {
    // The first delivery reuses the title primeiro() already took, so that title is not skipped.
    const TboTitulo* titulo = fEntregues == 0 ? primeiro() : ler();
    if (!titulo)
        return nullptr;
    // Records the source made itself are preferred. Otherwise the title is built here, at its
    // turn, with its delivery count as its index.
    if (fMontar) {
        fRegistros = registrosFeitos();
        if (!fRegistros) {
            fMontados = (*fMontar)(*titulo, fEntregues);
            fRegistros = &fMontados;
        }
    }
    ++fEntregues;
    return titulo;
}

void FonteTitulos::montarCom(MontarTitulo montar) {
    // Kept in a shared pointer so a source that builds records itself can share the callable
    // through montador().
    fMontar = std::make_shared<const MontarTitulo>(std::move(montar));
}

const TboTitulo* TitulosDaLista::ler() {
    if (fProximo >= fTitulos.Count())
        return nullptr;
    // Gives pointers into the list's own elements, valid while the list is unchanged.
    return &fTitulos.Items(fProximo++);
}
