/*
 * Holds one constant table with a row for each catalogue register and answers lookups over it. A
 * caller reaches a row by form, lookup or table name, or walks the rows in table order. From a row
 * the code derives the storage rules: table, index names, description column, extra columns and
 * how the next code is found. Those rules are also kept in a hash by table name, filled from the
 * same rows on first use, so both routes give the same answer. Nothing here changes after it is
 * built.
 */
#include "registers/catalogo/Catalogos.h"
#include <QHash>

namespace kelmo::catalogo {

namespace {

// Designated initialisers have to follow the member order of Def, and a member left out keeps its
// default there: the last-key rule for the next code, a width of 30, the plain description form
// and no separate keyboard text. Table names and widths must agree with the schema, which is
// written separately: Cargo sets 25 because its column is 25 wide, and MedidaCorporal takes the
// name-and-unit form because its columns are Nome and Unidade.
const Def kDefs[] = {
    {.form = "FrmAparelho",
     .titulo = "Cadastro de Aparelhos",
     .tabela = "Aparelho",
     .pesquisa = "PesquisaAparelho",
     .lista = "CmbAparelho",
     .devolucao = &AppState::CodAparelho,
     .vazio = {.codigo = "O campo do código do aparelho não deve ficar vazio.",
               .descricao = "O campo de descrição do aparelho não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de aparelhos.",
               .codigo = "Digite aqui o código da aparelho.",
               .descricao = "Digite aqui a descrição do aparelho.",
               .pesquisa = "Abre uma janela de consulta de aparelhos cadastrados."},
     .dicasPesquisa = {.form = "Tela de consulta de aparelhos cadastrados.",
                       .lista = "Listagem dos Aparelhos aadastrados."}},
    {.form = "FrmObjetivo",
     .titulo = "Cadastro de Objetivos",
     .tabela = "Objetivo",
     .pesquisa = "PesquisaObjetivo",
     .lista = "CmbObjetivo",
     .devolucao = &AppState::CodObjetivo,
     .vazio = {.codigo = "O campo do código do objetivo não deve ficar vazio.",
               .descricao = "O campo de descrição do objetivo não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de objetivos.",
               .codigo = "Digite aqui o código da objetivo.",
               .descricao = "Digite aqui a descrição do objetivo.",
               .pesquisa = "Abre uma janela de consulta de objetivos cadastrados."},
     .dicasPesquisa = {.form = "Tela de consulta de objetivos cadastrados.",
                       .lista = "Listagem dos objetivos cadastrados."}},
    {.form = "FrmClassificacao",
     .titulo = "Cadastro de Classificações",
     .tabela = "Classificacao",
     .pesquisa = "PesquisaClassificacao",
     .lista = "CmbClassificacao",
     .devolucao = &AppState::CodClassificacao,
     .vazio = {.codigo = "O campo do código da classificação não deve ficar vazio.",
               .descricao = "O campo de descrição da classificação não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de classificações.",
               .codigo = "Digite aqui o código da classificação.",
               .descricao = "Digite aqui a descrição do classificação.",
               .pesquisa = "Abre uma janela de consulta de classificações cadastradas."},
     .dicasPesquisa = {.form = "Tela de consulta de classificações cadastradas.",
                       .lista = "Listagem dos classificações cadastradas."}},
    {.form = "FrmPlano",
     .titulo = "Cadastro de Planos",
     .tabela = "Plano",
     .pesquisa = "PesquisaPlano",
     .lista = "CmbPlano",
     .devolucao = &AppState::CodPlano,
     .vazio = {.codigo = "O campo do código do plano não deve ficar vazio.",
               .descricao = "O campo de descrição do plano não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de planos.",
               .codigo = "Digite aqui o código da plano.",
               .descricao = "Digite aqui a descrição do plano.",
               .pesquisa = "Abre uma janela de consulta de planos cadastrados.",
               .fecharTeclado = "Por favor clique com o mouse ou pressione <Esc>."},
     .dicasPesquisa = {.form = "Tela de consulta de planos cadastrados.", .lista = "Listagem dos planos cadastrados."}},
    {.form = "FrmCategoria",
     .titulo = "Cadastro de Categorias",
     .tabela = "Categoria",
     .pesquisa = "PesquisaCategoria",
     .lista = "CmbCategoria",
     .proximo = ProximoPor::Maximo,
     .devolucao = &AppState::CodCategoria,
     .vazio = {.codigo = "O campo do código da categoria não deve ficar vazio.",
               .descricao = "O campo de descrição da categoria não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de categorias.",
               .codigo = "Digite aqui o código da categoria.",
               .descricao = "Digite aqui a descrição do categoria.",
               .pesquisa = "Abre uma janela de consulta de categorias cadastradas."},
     .dicasPesquisa = {.form = "Tela de consulta de categorias cadastradas.",
                       .lista = "Listagem dos categorias cadastradas."}},
    {.form = "FrmMedidaCorporal",
     .titulo = "Cadastro de Medidas Corporais",
     .tabela = "MedidaCorporal",
     .pesquisa = "PesquisaMedidaCorporal",
     .lista = "CmbItens",
     .proximo = ProximoPor::Maximo,
     .devolucao = &AppState::CodMedidaCorporal,
     .forma = Forma::NomeEUnidade,
     .vazio = {.codigo = "O campo do código da medida corporal não deve ficar vazio.",
               .descricao = "O campo de descrição da medida corporal não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de medida corporals.",
               .codigo = "Digite aqui o código do medida corporal.",
               .descricao = "Digite aqui a descrição do medida corporal.",
               .pesquisa = "Abre uma janela de consulta de medida corporals cadastrados."},
     .dicasPesquisa = {.form = "Tela de consulta de medidas corporais cadastradas.",
                       .lista = "Listagem das medidas corporais cadastradas."}},
    {.form = "FrmCargo",
     .titulo = "Cadastro de Cargos",
     .tabela = "Cargo",
     .pesquisa = "PesquisaCargo",
     .lista = "CmbCargo",
     .proximo = ProximoPor::Maximo,
     .largura = 25,
     .devolucao = &AppState::CodCargo,
     .vazio = {.codigo = "O campo do código do cargo não deve ficar vazio.",
               .descricao = "O campo de descrição do cargo não deve ficar vazio."},
     .dicas = {.form = "Tela para cadastramento de cargos.",
               .codigo = "Digite aqui o código do cargo.",
               .descricao = "Digite aqui a descrição do cargo.",
               .pesquisa = "Abre uma janela de consulta de cargos cadastrados."},
     .dicasPesquisa = {.form = "Tela de consulta de cargos cadastrados.", .lista = "Listagem dos cargos cadastrados."}},
};

// Decodes the narrow strings of the table as UTF-8; reading them as Latin-1 would split each
// accented letter of the titles and messages into two characters.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

std::span<const Def> defs()
{
    return kDefs;
}

// Scans the rows in order and returns the first match, so "pesquisacargo", "CARGO" and "FrmCargo"
// all lead to the Cargo row. The list name in `lista` is not compared. The pointer is into the
// constant table, so it stays valid and must not be deleted.
const Def *achaDef(const QString &nome)
{
    for (const Def &d : kDefs)
        if (nome.compare(u8(d.form), Qt::CaseInsensitive) == 0 || nome.compare(u8(d.pesquisa), Qt::CaseInsensitive) == 0
            || nome.compare(u8(d.tabela), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QStringList formularios()
{
    QStringList l;
    for (const Def &d : kDefs)
        l << u8(d.form);
    return l;
}

// Builds a fresh value on each call. The width and the texts are not carried over; they stay in
// the row.
CadastroCatalogo cadastroDe(const Def &d)
{
    CadastroCatalogo c;
    c.tabela = u8(d.tabela);
    // Index names follow the schema's pattern of table name plus a digit: Cargo gives Cargo1, the
    // unique index on the code, and Cargo2, the one on the description. Renaming either side alone
    // breaks the match.
    c.indiceChave = c.tabela + u'1';
    c.indiceDescricao = c.tabela + u'2';
    c.proximo = d.proximo;
    // Other rows leave the description column and the extras as CadastroCatalogo sets them by
    // default.
    if (d.forma == Forma::NomeEUnidade) {
        c.campoDescricao = QStringLiteral("Nome");
        c.extras = {QStringLiteral("Unidade")};
    }
    return c;
}

// Takes table names only, in any letter case: "cargo" is found, "FrmCargo" is not.
const CadastroCatalogo &cadastro(const QString &tabela)
{
    // Built once, on the first call, and constant from then on, so references into it remain valid
    // between calls.
    static const QHash<QString, CadastroCatalogo> todos = [] {
        QHash<QString, CadastroCatalogo> h;
        // Keys are lower-cased to match the lookup below. Were two rows to share a table, the
        // later would replace the earlier here, while achaDef would return the earlier.
        for (const Def &d : kDefs)
            h.insert(u8(d.tabela).toLower(), cadastroDe(d));
        return h;
    }();
    // An unknown table gets this shared default-built value rather than a null, so the caller has
    // to look at its contents to tell. It is static because a reference to it is returned.
    static const CadastroCatalogo nenhum;
    auto it = todos.constFind(tabela.toLower());
    return it == todos.cend() ? nenhum : *it;
}

} // namespace kelmo::catalogo
