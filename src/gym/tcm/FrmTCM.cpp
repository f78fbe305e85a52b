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

// Used both in the table list given to abre and as the lookup table of the item row, so the two
// cannot drift apart.
const QString kAparelho = QStringLiteral("Aparelho");

} // namespace

// The order of the body matters: criaControles fills the pointers that ligaCabecalho, the two
// validators and ligaItem then use, and abre comes last, when the controls and their handlers are
// in place.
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
    // A local object, so it lasts until the constructor returns and covers abre as well as the
    // building of the controls.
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

    // The titles are narrow literals holding accented letters, which is why they go through
    // fromUtf8 below. Each title shares its left edge with a box: 240 for the code, 3900, 5040 and
    // 6015 for the three numbers; the description box has no title of its own.
    const char *titulos[] = {"Aparelho", "Repetições", "Carga", "Carga Max."};
    const int esquerdas[] = {240, 3900, 5040, 6015};
    for (int i = 0; i < 4; ++i)
        rotulo(QStringLiteral("LblHeader%1").arg(i), QString::fromUtf8(titulos[i]), esquerdas[i], 1710, 1100);
    // The five boxes touch each other, as each left edge is the previous left edge plus its width:
    // 240 + 435 = 675, 675 + 3225 = 3900, 3900 + 1140 = 5040 and 5040 + 975 = 6015. Changing one
    // width means moving the boxes after it and the titles above.
    TxtAparelho = caixa(QStringLiteral("TxtAparelho"), 3, 240, 1980, 435);
    TxtDescAparelho = caixa(QStringLiteral("TxtDescAparelho"), 30, 675, 1980, 3225);
    TxtRepeticao = caixa(QStringLiteral("TxtRepeticao"), 3, 3900, 1980, 1140);
    TxtCarga = caixa(QStringLiteral("TxtCarga"), 6, 5040, 1980, 975);
    TxtCargaMax = caixa(QStringLiteral("TxtCargaMax"), 6, 6015, 1980, 1260);
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts locked; the entry handler in ligaItem decides at each visit whether it may be typed
    // in.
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
    // Ties the code and description boxes to the equipment register: Aparelho1 is the index for a
    // typed code and Aparelho2 the one for a typed name. The width of 3 matches the code column of
    // the item line and the codes that tcm::carrega formats.
    ligaCodigoItem(
        TxtDescAparelho,
        {.tabela = kAparelho,
         .indiceCodigo = QStringLiteral("Aparelho1"),
         .indiceNome = QStringLiteral("Aparelho2"),
         .campoNome = QStringLiteral("Descricao"),
         .largura = 3,
         .cadastro = QStringLiteral("FrmAparelho"),
         .pesquisa = QStringLiteral("PesquisaAparelho"),
         .devolucao = &AppState::CodAparelho,
         .perguntaCodigo = QStringLiteral("Atenção!!! Este aparelho não está cadastrado. Deseja cadastrar?"),
         .avisoCodigo = QStringLiteral("Atenção!!! Este aparelho não está cadastrado."),
         .perguntaNome = QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome. Deseja cadastrar?"),
         .avisoNome = QStringLiteral("Atenção!!! Nenhum aparelho foi encontrado com este nome.")});

    // The three numbers: digits and Backspace only.
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax}) {
        // Does nothing when the focus has already moved on, or when exige reports that the
        // equipment code still has to be given.
        aoEntrar(e, [this, e] {
            if (!e->hasFocus() || exige(TxtAparelho))
                return;
            // The maximum can be typed only when both load and repetitions are empty. With either
            // one filled the box stays locked, since the maximum is then meant to come from the
            // estimate.
            if (e == TxtCargaMax)
                TxtCargaMax->setReadOnly(!(TxtCarga->text().isEmpty() && TxtRepeticao->text().isEmpty()));
        });
        // Returning true drops the key. Cut and paste are dropped first; keys without text, such
        // as the arrows, and Enter are let through, the latter because the aoEnter handlers below
        // depend on it.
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
        // Catches text that did not come through the key filter. Clearing the box changes its text
        // again, but the test for an empty text ends that second call at once.
        aoMudar(e, [e](const QString &t) {
            if (!t.isEmpty() && !ehNumero(t))
                escreve(e, QString());
        });
    }
    aoSair(TxtRepeticao, [this] { saiValor(TxtRepeticao, tcm::Valor::Repeticao); });
    aoSair(TxtCarga, [this] { saiValor(TxtCarga, tcm::Valor::Carga); });
    // Locked before the check, because a refusal puts the focus back in this box and the entry
    // handler then decides anew whether it opens; locking afterwards could undo that decision.
    aoSair(TxtCargaMax, [this] {
        TxtCargaMax->setReadOnly(true);
        saiValor(TxtCargaMax, tcm::Valor::CargaMax);
    });
    // Without repetitions there is nothing to estimate from, so Enter skips the load and goes
    // straight to the maximum.
    aoEnter(TxtRepeticao, [this] {
        if (TxtRepeticao->text().isEmpty())
            TxtCargaMax->setFocus();
        else
            TxtCarga->setFocus();
    });
    // With repetitions given and the load still empty, Enter stays here, as the estimate needs
    // both numbers.
    aoEnter(TxtCarga, [this] {
        if (TxtRepeticao->text().isEmpty() || !TxtCarga->text().isEmpty())
            TxtCargaMax->setFocus();
    });
    aoEnter(TxtCargaMax, [this] {
        if (!TxtCargaMax->text().isEmpty())
            IncluiItem();
    });
}

// Empties only the three numbers; the equipment code and description are not touched here.
void FrmTCM::limpaValoresItem()
{
    for (QLineEdit *e : {TxtRepeticao, TxtCarga, TxtCargaMax})
        escreve(e, QString());
}

// Common exit check of the three number boxes. tcm::checaValor gives one of three outcomes:
// refused with a message, not a number (the box is emptied silently), or accepted, and only the
// last goes on to the estimate.
void FrmTCM::saiValor(QLineEdit *box, tcm::Valor campo)
{
    // A box that has the focus again is still being edited, so it is not checked yet.
    if (box->hasFocus())
        return;
    const tcm::Checagem c = tcm::checaValor(campo, box->text());
    if (!c.recusa.isEmpty()) {
        msg(ctx(), 16, c.recusa, true);
        escreve(box, QString());
        box->setFocus();
        return;
    }
    // Written only when it differs, so a text already in its final form causes no further change
    // event.
    if (box->text() != c.texto)
        escreve(box, c.texto);
    // An empty box ends here, which leaves the maximum as it was.
    if (!c.aceito)
        return;
    // Runs after any accepted number, the maximum included: load 100 with 10 repetitions writes
    // 125, replacing whatever the box held. If load or repetitions are empty there is no estimate
    // and a typed maximum stays.
    if (const auto max = tcm::cargaMaxima(TxtCarga->text(), TxtRepeticao->text()))
        escreve(TxtCargaMax, *max);
}

void FrmTCM::IncluiItem()
{
    // The values must follow the field order of tcm::Item, because the initialiser goes by
    // position.
    incluiLinha(tcm::linhaItem({TxtAparelho->text(), TxtDescAparelho->text(), TxtRepeticao->text(),
                                TxtCarga->text(), TxtCargaMax->text()}));
}

// Here i must be the index of an existing line, as the list item is used directly. The line's own
// text is the source, so the numbers come back exactly as linhaItem stored them, less the padding.
void FrmTCM::mostraValoresItem(int i)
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

// Passing this form as the owner ties the save to it, so that an earlier save of the form with an
// unknown outcome is settled first.
bool FrmTCM::gravaFicha(const tcm::Teste &t, bool novo)
{
    return tcm::GravaTeste(ctx(), t, novo, this);
}

Resultado FrmTCM::excluiFicha(const QString &aluno, const QDate &data)
{
    return tcm::excluiTeste(ctx(), aluno, data, this);
}

} // namespace kelmo
