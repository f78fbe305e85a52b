#include "ui/patterns/BlocoEndereco.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/FormBase.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/TypeAhead.h"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace kelmo {

// The CEP of a register's box when nothing is known: a leading 0, then the eight digits.
static const QString CepNovo = QStringLiteral("0__.___-___");

BlocoEndereco::BlocoEndereco(FormBase *form, const CaixasEndereco &caixas, const RegrasEndereco &regras,
                             OpcoesEndereco opcoes)
    : QObject(form), form_(form), c_(caixas), r_(regras), o_(std::move(opcoes))
{
    const auto apagar = o_.alternaApagar ? TypeAhead::Apagar::Alterna : TypeAhead::Apagar::Liga;
    completaCidade_ = new TypeAhead(
        c_.cidade, [this](const QString &t) { return r_.completaCidade(ctx(), t); }, apagar);
    completaCidade_->aoEsvaziar = [this] {
        escreve(c_.cep, CepNovo);
        c_.estado->clear();
    };
    if (c_.bairro)
        completaBairro_ = new TypeAhead(
            c_.bairro, [this](const QString &t) { return r_.completaBairro(ctx(), c_.cidade->text(), t); }, apagar);

    // City: Enter offers the lookup or the city register.
    ForeignCodeSpec fc;
    fc.tabela = QStringLiteral("Cidade");
    fc.indice = QStringLiteral("Cidade2");
    fc.pergunta = o_.perguntaCidade;
    fc.perguntaPendente = o_.perguntaPendente;
    fc.cadastro = QStringLiteral("FrmCidade");
    fc.pesquisa = QStringLiteral("PesquisaCidade");
    fc.devolucao = &AppState::NomeCidade;
    fc.presetDigitado = o_.cadastroComDigitado;
    fc.aparaCadastro = fc.aparaPesquisa = fc.limpaDevolucao = true;
    auto *cidade = new ForeignCodeField(form_, c_.cidade, fc);
    // A city handed back by its register or lookup shows its state at once: the box
    // may never be left again after the window comes back.
    cidade->aoEncontrar = [this](const Row &c, ForeignCodeField::Origem o) {
        if (!o_.confereAoSair || o != ForeignCodeField::Origem::Digitado)
            tomaCidade(c);
        depoisDaCidade()->setFocus();
        if (o_.aoAcharCidade)
            o_.aoAcharCidade();
    };
    cidade->aoRecusar = [this] { escreve(c_.cidade, QString()); };
    cidade->aoVoltarVazio = [this](ForeignCodeField::Origem o) {
        if (o == ForeignCodeField::Origem::Pesquisa && c_.depois)
            c_.depois->setFocus();
    };
    if (o_.confereAoSair)
        aoSair(c_.cidade, [this] { saiCidade(); });

    // District: the same within the city.
    if (c_.bairro) {
        aoEnter(c_.bairro, [this] {
            if (c_.bairro->text().isEmpty())
                pesquisaBairro(false);
            else
                enterBairro();
        });
        if (o_.confereAoSair)
            aoSair(c_.bairro, [this] { saiBairro(); });
        exigePreenchido(c_.bairro, c_.cidade);
    }

    if (c_.botaoCidade)
        connect(c_.botaoCidade, &QAbstractButton::clicked, this, [this] {
            if (!antesDoBotao || antesDoBotao())
                pesquisaCidade();
        });
    if (c_.botaoBairro && c_.bairro)
        connect(c_.botaoBairro, &QAbstractButton::clicked, this, [this] {
            if (antesDoBotao && !antesDoBotao())
                return;
            if (c_.cidade->text().isEmpty())
                return c_.cidade->setFocus();
            if (o_.botaoEsvazia) {
                escreve(c_.bairro, QString());
                escreve(c_.cep, CepNovo);
            }
            pesquisaBairro(true);
        });
}

AppContext &BlocoEndereco::ctx() const
{
    return form_->ctx();
}

BlocoEndereco::Mostrando::Mostrando(BlocoEndereco &b) : b_(b)
{
    b_.completaCidade_->semCompletar = true;
    if (b_.completaBairro_)
        b_.completaBairro_->semCompletar = true;
}

BlocoEndereco::Mostrando::~Mostrando()
{
    b_.completaCidade_->semCompletar = false;
    if (b_.completaBairro_)
        b_.completaBairro_->semCompletar = false;
}

QWidget *BlocoEndereco::depoisDaCidade() const
{
    return c_.bairro ? static_cast<QWidget *>(c_.bairro) : c_.cep;
}

DbResult<std::optional<Row>> BlocoEndereco::buscaBairro(const QString &bairro) const
{
    return r_.buscaBairro(ctx(), c_.cidade->text(), bairro);
}

// A registered CEP of the city or district replaces the box's; one stored as the
// empty mask leaves it.
void BlocoEndereco::tomaCep(const Value &cep)
{
    if (cep.plainText().right(10) != QLatin1String("__.___-___"))
        escreve(c_.cep, FormataMascara(cep, 5));
}

// A city found: its CEP (unless it has none) and its state.
void BlocoEndereco::tomaCidade(const Row &c)
{
    tomaCep(c.value(QStringLiteral("cep")));
    c_.estado->setText(c.text(QStringLiteral("estado")));
}

void BlocoEndereco::saiCidade()
{
    if (c_.cidade->text().isEmpty())
        return;
    auto r = r_.buscaCidade(ctx(), c_.cidade->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return void(msg(ctx(), 16, QStringLiteral("Atenção!!! Esta cidade não está cadastrada.")));
    tomaCidade(*r.value);
}

void BlocoEndereco::saiBairro()
{
    if (c_.bairro->text().isEmpty())
        return;
    auto r = buscaBairro(c_.bairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return void(msg(ctx(), 16, QStringLiteral("Atenção!!! Este bairro não está cadastrado.")));
    tomaCep(r.value->value(QStringLiteral("cep")));
}

// Enter on a district: found, on to the CEP; otherwise the offer to register it,
// the district register opening on the city typed.
void BlocoEndereco::enterBairro()
{
    auto r = buscaBairro(c_.bairro->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        if (!o_.confereAoSair)
            tomaCep(r.value->value(QStringLiteral("cep")));
        return c_.cep->setFocus();
    }
    const bool sim = o_.perguntaPendente ? form_->perguntaPendente(o_.perguntaBairro)
                                         : msg(ctx(), 36, o_.perguntaBairro) == Resp::Yes;
    escreve(c_.bairro, QString());
    if (!sim)
        return;
    ctx().st.NomeCidade = c_.cidade->text();
    devolve(ctx(), {.formulario = QStringLiteral("FrmBairro"),
                    .variavel = &AppState::NomeBairro,
                    .busca = [this](const QString &b) { return buscaBairro(b); },
                    .apara = true,
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar =
                        [this](const QString &b, const Row &r) {
                            escreve(c_.bairro, b);
                            if (!o_.confereAoSair)
                                tomaCep(r.value(QStringLiteral("cep")));
                        },
                    .focoAchou = c_.cep});
    ctx().st.NomeCidade.clear();
}

// The city lookup button: a city picked fills the city, its CEP and its state.
// NomeCidade keeps what the lookup left in it.
void BlocoEndereco::pesquisaCidade()
{
    if (o_.botaoEsvazia) {
        escreve(c_.cidade, QString()); // the CEP and the state with it
        if (c_.bairro)
            escreve(c_.bairro, QString());
    }
    const Devolvido d = devolve(ctx(), {.formulario = QStringLiteral("PesquisaCidade"),
                                        .variavel = &AppState::NomeCidade,
                                        .busca = [this](const QString &m) { return r_.buscaCidade(ctx(), m); },
                                        .aoAchar =
                                            [this](const QString &, const Row &c) {
                                                escreve(c_.cidade, c.text(QStringLiteral("municipio")));
                                                tomaCidade(c);
                                            },
                                        .focoAchou = depoisDaCidade(),
                                        .focoVazia = c_.cidade,
                                        .focoNaoAchou = c_.cidade});
    if (d.achou() && o_.aoAcharCidade)
        o_.aoAcharCidade();
}

// The district lookup, listing the districts of the city. From Enter in the empty
// box both variables are emptied afterwards, and a district not found leaves the
// focus where it is; from the button a district picked keeps them and hands over
// its CEP, and otherwise the focus comes back to the district box.
void BlocoEndereco::pesquisaBairro(bool botao)
{
    ctx().st.NomeCidade = c_.cidade->text();
    Devolucao d{.formulario = QStringLiteral("PesquisaBairro"),
                .variavel = &AppState::NomeBairro,
                .busca = [this](const QString &b) { return buscaBairro(b); },
                .apara = true,
                .limpa = botao ? Devolucao::Limpa::SeNaoAchou : Devolucao::Limpa::Sempre,
                .aoAchar =
                    [this, botao](const QString &b, const Row &r) {
                        escreve(c_.bairro, b);
                        if (botao || !o_.confereAoSair)
                            tomaCep(r.value(QStringLiteral("cep")));
                    },
                .focoAchou = c_.cep,
                .focoVazia = botao ? static_cast<QWidget *>(c_.bairro) : c_.depoisBairro ? c_.depoisBairro : c_.depois};
    if (botao)
        d.focoNaoAchou = d.focoFalhou = c_.bairro;
    if (!devolve(ctx(), d).achou() || !botao)
        ctx().st.NomeCidade.clear();
}

} // namespace kelmo
