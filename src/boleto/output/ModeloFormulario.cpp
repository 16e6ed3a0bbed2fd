/*
 * Looks up regions and elements of a form by name and lays the enabled regions out into pages.
 * Every lookup scans in order and returns the first match, so a repeated name hides any later one.
 * Regiao and Elemento throw Error naming the form's class when nothing matches, while the
 * localizar functions return nullptr. Each const overload calls its non-const twin through
 * const_cast, and that twin only reads.
 */
#include "boleto/output/ModeloFormulario.h"

#include "common/Errors.h"

ElementoFormulario* RegiaoFormulario::localizar(QStringView nomeElemento)
{
    for (auto& elemento : elementos) {
        if (elemento.nome == nomeElemento)
            return &elemento;
    }
    return nullptr;
}

const ElementoFormulario* RegiaoFormulario::localizar(QStringView nomeElemento) const
{
    return const_cast<RegiaoFormulario*>(this)->localizar(nomeElemento);
}

RegiaoFormulario& FormularioBoleto::Regiao(QStringView nome)
{
    for (auto& regiao : fRegioes) {
        if (regiao.nome == nome)
            return regiao;
    }
    throw Error(QStringLiteral("O formulário %1 não tem a região %2").arg(fClasse, nome));
}

const RegiaoFormulario& FormularioBoleto::Regiao(QStringView nome) const
{
    return const_cast<FormularioBoleto*>(this)->Regiao(nome);
}

ElementoFormulario* FormularioBoleto::LocalizarElemento(QStringView nome)
{
    for (auto& regiao : fRegioes) {
        if (auto* elemento = regiao.localizar(nome))
            return elemento;
    }
    return nullptr;
}

ElementoFormulario& FormularioBoleto::Elemento(QStringView nome)
{
    if (auto* elemento = LocalizarElemento(nome))
        return *elemento;
    throw Error(QStringLiteral("O formulário %1 não tem o componente %2").arg(fClasse, nome));
}

const ElementoFormulario& FormularioBoleto::Elemento(QStringView nome) const
{
    return const_cast<FormularioBoleto*>(this)->Elemento(nome);
}

std::vector<PaginaFormulario> FormularioBoleto::Paginas() const
{
    std::vector<PaginaFormulario> paginas;
    int topo = MargemSuperior;
    for (const auto& regiao : fRegioes) {
        if (!regiao.habilitada)
            continue;
        // A new page starts when there is none yet, or when the region would pass AlturaPagina and
        // the current page already holds a region. A region taller than a page therefore still
        // lands alone on a fresh page. Example: three regions of height 400 start at 19, 419 and
        // 819; the third ends at 1219, past 1123, so it moves to a new page at 19.
        if (paginas.empty() || (topo + regiao.altura > AlturaPagina && !paginas.back().empty())) {
            paginas.emplace_back();
            topo = MargemSuperior;
        }
        paginas.back().push_back({&regiao, topo});
        topo += regiao.altura;
    }
    // With no enabled region, one empty page is returned, so callers always get at least one page.
    if (paginas.empty())
        paginas.emplace_back();
    return paginas;
}
