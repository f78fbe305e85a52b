#include "registers/catalogo/Catalogos.h"
#include "core/Navigator.h"

namespace kelmo::catalogo {

namespace {

struct Def {
    const char *form, *titulo, *tabela, *pesquisa, *lista;
    ProximoPor proximo;
    int largura;
    QString AppState::*devolucao;
    const char *codigoVazio, *descricaoVazia;
    const char *dicaForm, *dicaCodigo, *dicaDescricao, *dicaPesquisa;
    const char *pesquisaForm, *pesquisaLista;
    const char *fecharTeclado = nullptr;
};

const ProximoPor Ultima = ProximoPor::UltimaChave, Maximo = ProximoPor::Maximo;

const Def defs[] = {
    {"FrmAparelho", "Cadastro de Aparelhos", "Aparelho", "PesquisaAparelho", "CmbAparelho", Ultima, 30,
     &AppState::CodAparelho, "O campo do código do aparelho não deve ficar vazio.",
     "O campo de descrição do aparelho não deve ficar vazio.", "Tela para cadastramento de aparelhos.",
     "Digite aqui o código da aparelho.", "Digite aqui a descrição do aparelho.",
     "Abre uma janela de consulta de aparelhos cadastrados.", "Tela de consulta de aparelhos cadastrados.",
     "Listagem dos Aparelhos aadastrados."},
    {"FrmObjetivo", "Cadastro de Objetivos", "Objetivo", "PesquisaObjetivo", "CmbObjetivo", Ultima, 30,
     &AppState::CodObjetivo, "O campo do código do objetivo não deve ficar vazio.",
     "O campo de descrição do objetivo não deve ficar vazio.", "Tela para cadastramento de objetivos.",
     "Digite aqui o código da objetivo.", "Digite aqui a descrição do objetivo.",
     "Abre uma janela de consulta de objetivos cadastrados.", "Tela de consulta de objetivos cadastrados.",
     "Listagem dos objetivos cadastrados."},
    {"FrmClassificacao", "Cadastro de Classificações", "Classificacao", "PesquisaClassificacao", "CmbClassificacao",
     Ultima, 30, &AppState::CodClassificacao, "O campo do código da classificação não deve ficar vazio.",
     "O campo de descrição da classificação não deve ficar vazio.", "Tela para cadastramento de classificações.",
     "Digite aqui o código da classificação.", "Digite aqui a descrição do classificação.",
     "Abre uma janela de consulta de classificações cadastradas.", "Tela de consulta de classificações cadastradas.",
     "Listagem dos classificações cadastradas."},
    {"FrmPlano", "Cadastro de Planos", "Plano", "PesquisaPlano", "CmbPlano", Ultima, 30, &AppState::CodPlano,
     "O campo do código do plano não deve ficar vazio.", "O campo de descrição do plano não deve ficar vazio.",
     "Tela para cadastramento de planos.", "Digite aqui o código da plano.", "Digite aqui a descrição do plano.",
     "Abre uma janela de consulta de planos cadastrados.", "Tela de consulta de planos cadastrados.",
     "Listagem dos planos cadastrados.", "Por favor clique com o mouse ou pressione <Esc>."},
    {"FrmCategoria", "Cadastro de Categorias", "Categoria", "PesquisaCategoria", "CmbCategoria", Maximo, 30,
     &AppState::CodCategoria, "O campo do código da categoria não deve ficar vazio.",
     "O campo de descrição da categoria não deve ficar vazio.", "Tela para cadastramento de categorias.",
     "Digite aqui o código da categoria.", "Digite aqui a descrição do categoria.",
     "Abre uma janela de consulta de categorias cadastradas.", "Tela de consulta de categorias cadastradas.",
     "Listagem dos categorias cadastradas."},
    {"FrmMedidaCorporal", "Cadastro de Medidas Corporais", "MedidaCorporal", "PesquisaMedidaCorporal", "CmbItens",
     Maximo, 30, &AppState::CodMedidaCorporal, "O campo do código da medida corporal não deve ficar vazio.",
     "O campo de descrição da medida corporal não deve ficar vazio.", "Tela para cadastramento de medida corporals.",
     "Digite aqui o código do medida corporal.", "Digite aqui a descrição do medida corporal.",
     "Abre uma janela de consulta de medida corporals cadastrados.",
     "Tela de consulta de medidas corporais cadastradas.", "Listagem das medidas corporais cadastradas."},
    {"FrmCargo", "Cadastro de Cargos", "Cargo", "PesquisaCargo", "CmbCargo", Maximo, 25, &AppState::CodCargo,
     "O campo do código do cargo não deve ficar vazio.", "O campo de descrição do cargo não deve ficar vazio.",
     "Tela para cadastramento de cargos.", "Digite aqui o código do cargo.", "Digite aqui a descrição do cargo.",
     "Abre uma janela de consulta de cargos cadastrados.", "Tela de consulta de cargos cadastrados.",
     "Listagem dos cargos cadastrados."},
};

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

bool medida(const Def &d)
{
    return qstrcmp(d.tabela, "MedidaCorporal") == 0;
}

CadastroCatalogo cadastroDe(const Def &d)
{
    CadastroCatalogo c;
    c.tabela = u8(d.tabela);
    c.indiceChave = c.tabela + u'1';
    c.indiceDescricao = c.tabela + u'2';
    c.proximo = d.proximo;
    if (medida(d)) {
        c.campoDescricao = QStringLiteral("Nome");
        c.extras = {QStringLiteral("Unidade")};
    }
    return c;
}

const Def *achaDef(const QString &nome)
{
    for (const Def &d : defs)
        if (nome.compare(u8(d.form), Qt::CaseInsensitive) == 0 || nome.compare(u8(d.pesquisa), Qt::CaseInsensitive) == 0
            || nome.compare(u8(d.tabela), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const Def &def(const QString &nome)
{
    const Def *d = achaDef(nome);
    Q_ASSERT_X(d, "catalogo", qPrintable(nome));
    return *d;
}

} // namespace

QStringList formularios()
{
    QStringList l;
    for (const Def &d : defs)
        l << u8(d.form);
    return l;
}

const CadastroCatalogo &cadastro(const QString &tabela)
{
    static QHash<QString, CadastroCatalogo> todos = [] {
        QHash<QString, CadastroCatalogo> h;
        for (const Def &d : defs)
            h.insert(u8(d.tabela).toLower(), cadastroDe(d));
        return h;
    }();
    return todos[tabela.toLower()];
}

CatalogoSpec registro(const QString &form)
{
    const Def &d = def(form);
    CatalogoSpec s;
    s.nome = u8(d.form);
    s.titulo = u8(d.titulo);
    s.cadastro = cadastroDe(d);
    s.tamanhoDescricao = d.largura;
    s.todosControles = d.proximo == ProximoPor::Maximo;
    s.devolucao = d.devolucao;
    s.pesquisa = u8(d.pesquisa);
    s.codigoVazio = u8(d.codigoVazio);
    s.descricaoVazia = u8(d.descricaoVazia);
    s.dicas.form = u8(d.dicaForm);
    s.dicas.codigo = u8(d.dicaCodigo);
    s.dicas.descricao = u8(d.dicaDescricao);
    s.dicas.pesquisa = u8(d.dicaPesquisa);
    if (d.fecharTeclado)
        s.dicas.fecharTeclado = u8(d.fecharTeclado);
    if (medida(d)) {
        s.caixaDescricao = QStringLiteral("TxtNome");
        s.rotuloDescricao = QStringLiteral("LblNome");
        s.textoCodigo = QStringLiteral("&Código....:");
        s.textoDescricao = QStringLiteral("&Nome......:");
        s.extra = CampoExtra{QStringLiteral("Unidade"), QStringLiteral("TxtUnidade"), QStringLiteral("LblUnidade"),
                             QStringLiteral("&Unidade...:"),
                             QStringLiteral("O campo da unidade da medida corporal não deve ficar vazio."),
                             QStringLiteral("Digite aqui a unidade da medida corporal."), 5};
    }
    return s;
}

LookupSpec pesquisa(const QString &nome)
{
    const Def &d = def(nome);
    LookupSpec s = pesquisaCatalogo(cadastroDe(d), d.largura, d.devolucao);
    s.nome = u8(d.pesquisa);
    s.lista = u8(d.lista);
    s.dicaForm = u8(d.pesquisaForm);
    s.dicaLista = u8(d.pesquisaLista);
    // The body measure's lookup hands a code back only on a double click or Enter.
    s.escreveAoSelecionar = !medida(d);
    return s;
}

// ---------------------------------------------------------------- the forms

#define KELMO_CATALOGO(Form, Pesquisa) \
    class Form : public RegisterFormB { \
    public: \
        Form(AppContext &c, QWidget *p) : RegisterFormB(c, p, registro(QStringLiteral(#Form))) {} \
    }; \
    class Pesquisa : public LookupDialog { \
    public: \
        Pesquisa(AppContext &c, QWidget *p) : LookupDialog(c, p, pesquisa(QStringLiteral(#Pesquisa))) {} \
    }

KELMO_CATALOGO(FrmAparelho, PesquisaAparelho);
KELMO_FORM(FrmAparelho);
KELMO_FORM(PesquisaAparelho);
KELMO_CATALOGO(FrmObjetivo, PesquisaObjetivo);
KELMO_FORM(FrmObjetivo);
KELMO_FORM(PesquisaObjetivo);
KELMO_CATALOGO(FrmClassificacao, PesquisaClassificacao);
KELMO_FORM(FrmClassificacao);
KELMO_FORM(PesquisaClassificacao);
KELMO_CATALOGO(FrmPlano, PesquisaPlano);
KELMO_FORM(FrmPlano);
KELMO_FORM(PesquisaPlano);
KELMO_CATALOGO(FrmCategoria, PesquisaCategoria);
KELMO_FORM(FrmCategoria);
KELMO_FORM(PesquisaCategoria);
KELMO_CATALOGO(FrmMedidaCorporal, PesquisaMedidaCorporal);
KELMO_FORM(FrmMedidaCorporal);
KELMO_FORM(PesquisaMedidaCorporal);
KELMO_CATALOGO(FrmCargo, PesquisaCargo);
KELMO_FORM(FrmCargo);
KELMO_FORM(PesquisaCargo);

} // namespace kelmo::catalogo
