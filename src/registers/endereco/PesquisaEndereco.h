#pragma once
// What the city and district lookups share: the window and its places, and the
// table listed in the order of one of its indexes.
#include "ui/patterns/LookupDialog.h"

namespace kelmo::endereco {

inline LookupSpec pesquisaDeEndereco(const QString &nome, const QString &lista, const QString &tabela,
                                     const QString &indice)
{
    LookupSpec s;
    s.nome = nome;
    s.largura = 5895;
    s.altura = 4230;
    s.lista = lista;
    s.listaRect = {180, 180, 5535, 2760};
    s.label1Rect = {60, 60, 5775, 3000};
    s.mensagemRect = {0, 3120, 5895, 255};
    s.voltarRect = {2520, 3480, 855, 615};
    s.tabela = tabela;
    s.indice = indice;
    return s;
}

} // namespace kelmo::endereco
