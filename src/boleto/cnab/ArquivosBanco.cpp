/*
 * Maps a three-digit bank code to its pair of file operations, using three tables. Supported banks
 * get real writers and readers. Refused banks get operations that throw Error with a message
 * naming the bank, and a last group gets operations that do nothing and return false. The refusing
 * pairs are generated at compile time, one per table entry, through a template index.
 * OperacoesArquivoBanco searches the tables in that order and gives a pair of null pointers for
 * any other code.
 */
#include "boleto/cnab/ArquivosBanco.h"

#include "common/Errors.h"

#include <array>
#include <utility>

namespace {

// A bank without file support, with the code and name its messages show.
struct Recusa {
    // The code matched by OperacoesArquivoBanco.
    const char16_t* codigo;
    // The code the message shows, which can differ from the one matched: "275" refuses with "356 -
    // Banco Real S.A.".
    const char16_t* codigoMensagem;
    const char16_t* nome;
    // Its reader refuses with the remittance wording.
    bool retornoComTextoRemessa = false;
};

// An entry's position is the template index of its refusing pair, so inserting or reordering
// entries changes which index each bank uses.
constexpr Recusa kRecusas[] = {
    {u"001", u"001", u"Banco do Brasil SA"},
    {u"004", u"004", u"BANCO DO NORDESTE"},
    {u"021", u"021", u"BANESTES"},
    {u"033", u"033", u"Santander"},
    {u"212", u"212", u" Banco Original S/A"},
    {u"246", u"246", u"ABC do Brasil"},
    {u"275", u"356", u"Banco Real S.A."},
    {u"347", u"347", u"SUDAMERIS", true},
    {u"356", u"356", u"Banco Real ABN AMRO"},
    {u"399", u"399", u"HSBC"},
    {u"409", u"409", u"UNIBANCO"},
    {u"422", u"422", u"Banco Safra"},
    {u"453", u"453", u"BANCO RURAL"},
    {u"479", u"479", u"Bank Boston"},
    {u"594", u"594", u"ASA SCD."},
    {u"604", u"604", u"BANCO INDUSTRIAL DO BRASIL", true},
    {u"643", u"643", u"Banco Pine S/A"},
    {u"745", u"745", u"CITIBANK"},
};

constexpr const char16_t* kNada[] = {
    u"094", u"133", u"224", u"237", u"274", u"329", u"336", u"457", u"707", u"748", u"756",
};

struct Suportado {
    const char16_t* codigo;
    OperacoesArquivo operacoes;
};

const Suportado kSuportados[] = {
    {u"104", {EmFluxo::GerarRemessa104, EmFluxo::LerRetorno104}},
    {u"341", {EmFluxo::GerarRemessa341, EmFluxo::LerRetorno341}},
    {u"653", {EmFluxo::GerarRemessa653, EmFluxo::LerRetorno653}},
};

QString mensagem(const char16_t* texto, const Recusa& recusa) {
    return QString::fromUtf16(texto).arg(QString::fromUtf16(recusa.codigoMensagem),
                                         QString::fromUtf16(recusa.nome));
}

// Always throws; the bool return only makes the function fit the pointer type.
template <std::size_t I> bool recusarRemessa(TboCobranca&, FonteTitulos&, DestinoRegistros&) {
    throw Error(mensagem(u"Geração de arquivo remessa não está disponível para o banco %1 - %2",
                         kRecusas[I]));
}

template <std::size_t I>
bool recusarRetorno(TboCobranca&, LinhasRetorno&, const ReceberTitulo&) {
    // Entries with the flag (347 and 604) refuse reading with the remittance wording.
    throw Error(mensagem(kRecusas[I].retornoComTextoRemessa
                             ? u"Processamento de arquivo remessa não está disponível para o banco "
                               u"%1 - %2"
                             : u"Processamento de arquivo retorno não está disponível para o banco "
                               u"%1 - %2",
                         kRecusas[I]));
}

// One pair of refusing operations per entry of kRecusas, since an operation
// is a plain function and cannot carry its bank.
template <std::size_t... I>
constexpr std::array<OperacoesArquivo, sizeof...(I)> recusas(std::index_sequence<I...>) {
    // With 18 entries this expands to indices 0–17; for example index 7 yields recusarRemessa<7>
    // and recusarRetorno<7>, whose messages name "347".
    return {OperacoesArquivo{recusarRemessa<I>, recusarRetorno<I>}...};
}

// Built at compile time, so kOperacoesRecusa[i] always pairs with kRecusas[i].
constexpr auto kOperacoesRecusa = recusas(std::make_index_sequence<std::size(kRecusas)>());

} // namespace

bool EmFluxo::GerarRemessaNada(TboCobranca&, FonteTitulos&, DestinoRegistros&) {
    return false;
}

bool EmFluxo::LerRetornoNada(TboCobranca&, LinhasRetorno&, const ReceberTitulo&) {
    return false;
}

OperacoesArquivo OperacoesArquivoBanco(QStringView codigo) {
    // The first table that holds the code decides; supported banks are checked before refused and
    // inert ones.
    for (const Suportado& banco : kSuportados)
        if (codigo == banco.codigo)
            return banco.operacoes;
    for (std::size_t i = 0; i < std::size(kRecusas); ++i)
        if (codigo == kRecusas[i].codigo)
            return kOperacoesRecusa[i];
    for (const char16_t* nada : kNada)
        if (codigo == nada)
            return {EmFluxo::GerarRemessaNada, EmFluxo::LerRetornoNada};
    // Both pointers are null from the member defaults, so a caller must check before calling.
    return {};
}
