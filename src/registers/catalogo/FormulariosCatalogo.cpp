/*
 * Turns catalogue definitions into seven pairs of windows, a register form and its lookup dialog.
 * The macro near the end writes both classes of a pair, and their constructors pass their own
 * class name, as text, to registro or pesquisa. Those two find the definition through def and copy
 * it into the spec the base class is built from, so the classes add no behaviour of their own. The
 * name-and-unit shape gets special handling in both functions.
 */
#include "registers/catalogo/FormulariosCatalogo.h"
#include "core/Navigator.h"

namespace kelmo::catalogo {

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Asked with form names by registro and with lookup names by pesquisa, so achaDef must resolve
// both; a name without a definition stops a debug build at the assertion.
const Def &def(const QString &nome)
{
    const Def *d = achaDef(nome);
    Q_ASSERT_X(d, "catalogo", qPrintable(nome));
    return *d;
}

} // namespace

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
    s.codigoVazio = u8(d.vazio.codigo);
    s.descricaoVazia = u8(d.vazio.descricao);
    s.dicas.form = u8(d.dicas.form);
    s.dicas.codigo = u8(d.dicas.codigo);
    s.dicas.descricao = u8(d.dicas.descricao);
    s.dicas.pesquisa = u8(d.dicas.pesquisa);
    // A definition without this hint leaves the spec's own default in place; converting the null
    // pointer would overwrite it with a null string.
    if (d.dicas.fecharTeclado)
        s.dicas.fecharTeclado = u8(d.dicas.fecharTeclado);
    // This shape renames the description box and adds a second field of size 5; other shapes keep
    // the spec's defaults for all of these.
    if (d.forma == Forma::NomeEUnidade) {
        s.caixaDescricao = QStringLiteral("TxtNome");
        s.rotuloDescricao = QStringLiteral("LblNome");
        s.textoCodigo = QStringLiteral("&Código....:");
        s.textoDescricao = QStringLiteral("&Nome......:");
        s.extra = CampoExtra{.campo = QStringLiteral("Unidade"),
                             .caixa = QStringLiteral("TxtUnidade"),
                             .rotulo = QStringLiteral("LblUnidade"),
                             .textoRotulo = QStringLiteral("&Unidade...:"),
                             .vazio = QStringLiteral("O campo da unidade da medida corporal não deve ficar vazio."),
                             .dica = QStringLiteral("Digite aqui a unidade da medida corporal."),
                             .tamanho = 5};
    }
    return s;
}

LookupSpec pesquisa(const QString &nome)
{
    const Def &d = def(nome);
    LookupSpec s = pesquisaCatalogo(cadastroDe(d), d.largura, d.devolucao);
    s.nome = u8(d.pesquisa);
    s.lista = u8(d.lista);
    s.dicaForm = u8(d.dicasPesquisa.form);
    s.dicaLista = u8(d.dicasPesquisa.lista);
    // The body measure's lookup hands a code back only on a double click or Enter.
    s.escreveAoSelecionar = d.forma != Forma::NomeEUnidade;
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

// The class name is also the search key: FrmAparelho reaches registro as the text "FrmAparelho",
// so renaming a class means renaming it in its definition too.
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
