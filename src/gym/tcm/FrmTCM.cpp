// "Teste de Carga Máxima": the load-test screen.
#include "gym/tcm/FrmTCM.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/ForeignCodeField.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(FrmTCM);

namespace {

const QString kAparelho = QStringLiteral("Aparelho");

} // namespace

FrmTCM::FrmTCM(AppContext &ctx, QWidget *parent)
    : FichaAlunoForm(ctx, parent, QStringLiteral("FrmTCM"), QStringLiteral("Teste de Carga Máxima"),
                     {.pesquisa = QStringLiteral("PesquisaTCM"),
                      .dataPesquisa = &AppState::DataTCM,
                      .semItens = QStringLiteral("Nenhum item foi incluído neste TCM."),
                      .perguntaInclui = QStringLiteral("Deseja incluir este aparelho?"),
                      .perguntaAltera = QStringLiteral("Deseja alterar este aparelho?"),
                      .limpaDevolucao = Devolucao::Limpa::Nunca,
                      .calendarioBusca = true})
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    criaControles();
    ligaCabecalho(TxtAparelho, TxtRepeticao, CmdTCM);
    // Both dates are checked as they are typed.
    TxtData->setValidador([this](QString &t) { return ValidaDataNascimento(this->ctx(), t); },
                          DateBox::Aviso::DoValidador);
    TxtRevisao->setValidador([this](QString &t) { return ValidaDataNascimento(this->ctx(), t); },
                             DateBox::Aviso::DoValidador);
    ligaItem();
    abre({QStringLiteral("TCM"), QStringLiteral("TCMItens"), QStringLiteral("Aluno"), QStringLiteral("Instrutor"),
          kAparelho});
}

// ---------------------------------------------------------------- controls

void FrmTCM::criaControles()
{
    CmdTCM = criaCabecalho(QStringLiteral("CmdTCM"));

    const char *titulos[] = {"Aparelho", "Repetições", "Carga", "Carga Max."};
    const int esquerdas[] = {240, 3900, 5040, 6015};
    for (int i = 0; i < 4; ++i)
        rotulo(QStringLiteral("LblHeader%1").arg(i), QString::fromUtf8(titulos[i]), esquerdas[i], 1710, 1100);
    TxtAparelho = caixa(QStringLiteral("TxtAparelho"), 3, 240, 1980, 435);
    TxtDescAparelho = caixa(QStringLiteral("TxtDescAparelho"), 30, 675, 1980, 3225);
    TxtRepeticao = caixa(QStringLiteral("TxtRepeticao"), 3, 3900, 1980, 1140);
    TxtCarga = caixa(QStringLiteral("TxtCarga"), 6, 5040, 1980, 975);
    TxtCargaMax = caixa(QStringLiteral("TxtCargaMax"), 6, 6015, 1980, 1260);
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtCargaMax->setReadOnly(true);

    criaLista();
    ordena(CmdTCM, {TxtAparelho, TxtDescAparelho, TxtRepeticao, TxtCarga, TxtCargaMax});

    setDica(this, QStringLiteral("Tela de cadastro de testes de carga máxima."));
    setDica(CmdTCM, QStringLiteral("Abre uma tela de consulta de TCM cadastrados."));
    setDica(MovData, QStringLiteral("Digite aqui a data do teste de carga máxima."));
    setDica(TxtAparelho, QStringLiteral("Digite aqui o código do Aparelho."));
    setDica(TxtDescAparelho, QStringLiteral("Digite aqui a descrição do aparelho."));
    setDica(TxtRepeticao, QStringLiteral("Digite aqui o número de repetições realizadas."));
    setDica(TxtCarga, QStringLiteral("Digite aqui a carga com a qual foi realizada as repetições."));
    setDica(TxtCargaMax, QStringLiteral("Digite aqui a carga máxima atingida, caso não seja a estimada."));
}

// ---------------------------------------------------------------- item row

void FrmTCM::ligaItem()
{
    // Equipment code.
    aoEntrar(TxtAparelho, [this] {
        if (TxtAparelho->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtAparelho, [this](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(TxtAparelho, QString());
        if (!t.isEmpty())
            return;
        for (QLineEdit *e : {TxtDescAparelho, TxtRepeticao, TxtCarga, TxtCargaMax})
            escreve(e, QString());
        desmarcaLista();
    });
    // Enter in the empty box goes on to the description (before the register's offer).
    aoTeclar(TxtAparelho, [this](QKeyEvent *ev) {
        if ((ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter) || !TxtAparelho->text().isEmpty()
            || (ev->modifiers() & Qt::ControlModifier))
            return false;
        TxtDescAparelho->setFocus();
        return true;
    });
    ForeignCodeSpec sp;
    sp.tabela = kAparelho;
    sp.indice = QStringLiteral("Aparelho1");
    sp.largura = 3;
    sp.pergunta = QStringLiteral("Atenção!!! Este aparelho não está cadastrado. Deseja cadastrar?");
    sp.cadastro = QStringLiteral("FrmAparelho");
    sp.pesquisa = QStringLiteral("PesquisaAparelho");
    sp.devolucao = &AppState::CodAparelho;
    sp.limpaDevolucao = true;
    auto *fp = new ForeignCodeField(this, TxtAparelho, sp);
    fp->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem o) {
        if (o != ForeignCodeField::Origem::Digitado)
            aparelhoEscolhido(r);
        TxtRepeticao->setFocus();
    };
    fp->aoRecusar = [this] { escreve(TxtAparelho, QString()); };
    fp->aoVoltarVazio = [this](ForeignCodeField::Origem) { TxtAparelho->setFocus(); };
    aoSair(TxtAparelho, [this] { saiAparelho(); });

    // Equipment description.
    aoEntrar(TxtDescAparelho, [this] {
        if (TxtDescAparelho->hasFocus())
            exige(TxtData);
    });
    aoMudar(TxtDescAparelho, [this](const QString &t) {
        if (t.isEmpty())
            escreve(TxtAparelho, QString());
    });
    aoEnter(TxtDescAparelho, [this] { enterDescricao(); });
    aoSair(TxtDescAparelho, [this] { saiDescricao(); });

    // The three numbers: digits and Backspace only.
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax}) {
        aoEntrar(e, [this, e] {
            if (!e->hasFocus() || exige(TxtAparelho))
                return;
            if (e == TxtCargaMax)
                TxtCargaMax->setReadOnly(!(TxtCarga->text().isEmpty() && TxtRepeticao->text().isEmpty()));
        });
        aoTeclar(e, [](QKeyEvent *ev) {
            if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::Cut))
                return true;
            const QString t = ev->text();
            if (t.isEmpty() || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
                return false;
            const QChar c = t[0];
            if (c == QChar(8) || (c >= u'0' && c <= u'9'))
                return false;
            return c.isPrint() || c.unicode() < 32;
        });
        aoMudar(e, [e](const QString &t) {
            if (!t.isEmpty() && !ehNumero(t))
                escreve(e, QString());
        });
    }
    aoSair(TxtRepeticao, [this] { saiValor(TxtRepeticao, tcm::Valor::Repeticao); });
    aoSair(TxtCarga, [this] { saiValor(TxtCarga, tcm::Valor::Carga); });
    aoSair(TxtCargaMax, [this] {
        TxtCargaMax->setReadOnly(true);
        saiValor(TxtCargaMax, tcm::Valor::CargaMax);
    });
    aoEnter(TxtRepeticao, [this] {
        if (TxtRepeticao->text().isEmpty())
            TxtCargaMax->setFocus();
        else
            TxtCarga->setFocus();
    });
    aoEnter(TxtCarga, [this] {
        if (TxtRepeticao->text().isEmpty() || !TxtCarga->text().isEmpty())
            TxtCargaMax->setFocus();
    });
    aoEnter(TxtCargaMax, [this] {
        if (!TxtCargaMax->text().isEmpty())
            IncluiItem();
    });
}

void FrmTCM::aparelhoEscolhido(const Row &r)
{
    escreve(TxtAparelho, formataCodigo(r.text(QStringLiteral("Codigo")), 3));
    escreve(TxtDescAparelho, r.text(QStringLiteral("Descricao")));
}

// The equipment already listed: its line selected and its values in the row.
void FrmTCM::selecionaDoAparelho()
{
    const int i = marcaLinhaDoCodigo();
    if (i >= 0)
        MostraItem(i);
}

void FrmTCM::saiAparelho()
{
    if (TxtAparelho->text().isEmpty() || TxtAparelho->hasFocus())
        return;
    escreve(TxtAparelho, formataCodigo(TxtAparelho->text(), 3));
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {TxtAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Este aparelho não está cadastrado."), true);
        escreve(TxtAparelho, QString());
        TxtAparelho->setFocus();
        return;
    }
    escreve(TxtDescAparelho, r.value->text(QStringLiteral("Descricao")));
    selecionaDoAparelho();
}

void FrmTCM::enterDescricao()
{
    const auto escolhido = [this](const QString &k, const Row &r) { Q_UNUSED(k); aparelhoEscolhido(r); };
    if (TxtDescAparelho->text().isEmpty()) {
        devolve(ctx(), {.formulario = QStringLiteral("PesquisaAparelho"),
                        .variavel = &AppState::CodAparelho,
                        .busca = [this](const QString &k) {
                            return busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {formataCodigo(k, 3)});
                        },
                        .limpa = Devolucao::Limpa::Sempre,
                        .aoAchar = escolhido,
                        .focoAchou = TxtRepeticao});
        return;
    }
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        return TxtRepeticao->setFocus();
    const bool sim = perguntaPendente(
        QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome. Deseja cadastrar?"));
    escreve(TxtDescAparelho, QString());
    if (!sim)
        return;
    devolve(ctx(), {.formulario = QStringLiteral("FrmAparelho"),
                    .variavel = &AppState::CodAparelho,
                    .busca = [this](const QString &k) {
                        return busca(ctx(), kAparelho, QStringLiteral("Aparelho1"), {formataCodigo(k, 3)});
                    },
                    .limpa = Devolucao::Limpa::Sempre,
                    .aoAchar = escolhido,
                    .focoAchou = TxtRepeticao});
}

void FrmTCM::saiDescricao()
{
    if (TxtDescAparelho->text().isEmpty() || TxtDescAparelho->hasFocus())
        return;
    auto r = busca(ctx(), kAparelho, QStringLiteral("Aparelho2"), {TxtDescAparelho->text()});
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value) {
        msg(ctx(), 16, QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome."), true);
        escreve(TxtDescAparelho, QString());
        TxtDescAparelho->setFocus();
        return;
    }
    // The description stays as typed; only the code follows it.
    escreve(TxtAparelho, formataCodigo(r.value->text(QStringLiteral("Codigo")), 3));
    selecionaDoAparelho();
}

void FrmTCM::saiValor(QLineEdit *box, tcm::Valor campo)
{
    if (box->hasFocus())
        return;
    const tcm::Checagem c = tcm::checaValor(campo, box->text());
    if (!c.recusa.isEmpty()) {
        msg(ctx(), 16, c.recusa, true);
        escreve(box, QString());
        box->setFocus();
        return;
    }
    if (box->text() != c.texto)
        escreve(box, c.texto);
    if (!c.aceito)
        return;
    if (const auto max = tcm::cargaMaxima(TxtCarga->text(), TxtRepeticao->text()))
        escreve(TxtCargaMax, *max);
}

void FrmTCM::IncluiItem()
{
    incluiLinha(tcm::linhaItem({TxtAparelho->text(), TxtDescAparelho->text(), TxtRepeticao->text(),
                                TxtCarga->text(), TxtCargaMax->text()}));
}

void FrmTCM::MostraItem(int i)
{
    const tcm::Item it = tcm::leLinha(LstItens->item(i)->text());
    escreve(TxtRepeticao, it.repeticao);
    escreve(TxtCarga, it.carga);
    escreve(TxtCargaMax, it.cargaMax);
}

// ---------------------------------------------------------------- the test

DbResult<std::optional<tcm::Teste>> FrmTCM::carregaFicha(const QString &aluno, const QDate &data)
{
    return tcm::carrega(ctx(), aluno, data);
}

bool FrmTCM::gravaFicha(const tcm::Teste &t, bool novo)
{
    return tcm::GravaTeste(ctx(), t, novo);
}

void FrmTCM::excluiFicha(const QString &aluno, const QDate &data)
{
    tcm::excluiTeste(ctx(), aluno, data);
}

} // namespace kelmo
