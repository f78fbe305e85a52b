/*
 * Builds a report form's filter from a constant record description, decoding its strings as
 * Latin-1 and leaving the remaining members as FiltroRelatorio initialises them.
 */
#include "ui/patterns/FiltroCadastro.h"

namespace kelmo {

FiltroRelatorio filtroDoCadastro(const CadastroFiltro &c)
{
    FiltroRelatorio f;
    f.nome = QString::fromLatin1(c.nome);
    f.largura = c.largura;
    f.tabela = QString::fromLatin1(c.tabela);
    f.chave = QString::fromLatin1(c.chave);
    f.descricao = QString::fromLatin1(c.descricao);
    f.pesquisa = QString::fromLatin1(c.pesquisa);
    f.variavel = c.variavel;
    return f;
}

} // namespace kelmo
