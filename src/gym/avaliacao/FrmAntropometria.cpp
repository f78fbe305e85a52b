// "Antropometria": the physical-assessment form.
#include "gym/avaliacao/FrmAntropometria.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "gym/avaliacao/AvaliacaoRegras.h"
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

KELMO_FORM(FrmAntropometria);

namespace {

// The register of body measures, used for the item's code lookup, for its unit and when the form
// is opened.
const QString kMedida = QStringLiteral("MedidaCorporal");

} // namespace

// The order of the steps matters. criaControles fills the control pointers, which are null until
// then, and ligaCabecalho and ligaItem take them as arguments. The tables are named last, once the
// controls are wired.
FrmAntropometria::FrmAntropometria(AppContext &ctx, QWidget *parent)
    : FichaAlunoForm(ctx, parent, QStringLiteral("FrmAntropometria"), QStringLiteral("Antropometria"),
                     {.pesquisa = QStringLiteral("PesquisaAntropometria"),
                      .dataPesquisa = &AppState::DataAntropometria,
                      .semItens = QStringLiteral("Nenhum item foi incluído nesta antropometria."),
                      .perguntaInclui = QStringLiteral("Deseja incluir esta medida corporal?"),
                      .perguntaAltera = QStringLiteral("Deseja alterar esta medida corporal?"),
                      .limpaDevolucao = Devolucao::Limpa::SeNaoAchou,
                      // The date picked is not looked up (a new assessment of a stored
                      // date is refused when it is saved).
                      .calendarioBusca = false})
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    criaControles();
    ligaCabecalho(TxtMedidaCorporal, TxtValor, CmdAntropometria);
    ligaItem();
    abre({QStringLiteral("Antropometria"), QStringLiteral("AntropometriaItens"), QStringLiteral("Aluno"),
          QStringLiteral("Instrutor"), kMedida});
}

// ---------------------------------------------------------------- controls

void FrmAntropometria::criaControles()
{
    CmdAntropometria = criaCabecalho(QStringLiteral("CmdAntropometria"));

    rotulo(QStringLiteral("LblHeader0"), QStringLiteral("Medida Corporal"), 240, 1710, 2000);
    rotulo(QStringLiteral("LblHeader1"), QStringLiteral("Valor"), 5040, 1710, 975);
    rotulo(QStringLiteral("LblHeader2"), QStringLiteral("Unidade"), 6120, 1710, 1155);
    TxtMedidaCorporal = caixa(QStringLiteral("TxtMedidaCorporal"), 3, 240, 1980, 435);
    TxtDescMedidaCorporal = caixa(QStringLiteral("TxtDescMedidaCorporal"), 30, 675, 1980, 4335);
    TxtValor = caixa(QStringLiteral("TxtValor"), 6, 5040, 1980, 975);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Kept as a member because itemAchado fills it and limpaValoresItem clears it.
    LblUnidade = rotulo(QStringLiteral("LblUnidade"), QString(), 6120, 2010, 1155);

    criaLista();
    CmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    ordena(CmdAntropometria, {TxtMedidaCorporal, TxtDescMedidaCorporal, TxtValor});

    setDica(this, QStringLiteral("Tela de registro de antropometrias."));
    setDica(CmdAntropometria, QStringLiteral("Abre uma tela de consulta de antropometria registradas."));
    setDica(MovData, QStringLiteral("Digite aqui a data de realização das medidas corporais."));
    setDica(TxtMedidaCorporal, QStringLiteral("Digite aqui o código da medida corporal."));
    setDica(TxtDescMedidaCorporal, QStringLiteral("Digite aqui o código do MedidaCorporal."));
    setDica(TxtValor, QStringLiteral("Digite aqui a valor da medida."));
}

// ---------------------------------------------------------------- item row

void FrmAntropometria::ligaItem()
{
    // One description serves both ways of finding a measure: by code through MedidaCorporal1 or by
    // name through MedidaCorporal2. A choice made in the lookup form comes back through
    // CodMedidaCorporal.
    ligaCodigoItem(
        TxtDescMedidaCorporal,
        {.tabela = kMedida,
         .indiceCodigo = QStringLiteral("MedidaCorporal1"),
         .indiceNome = QStringLiteral("MedidaCorporal2"),
         .campoNome = QStringLiteral("Nome"),
         .largura = 3,
         .cadastro = QStringLiteral("FrmMedidaCorporal"),
         .pesquisa = QStringLiteral("PesquisaMedidaCorporal"),
         .devolucao = &AppState::CodMedidaCorporal,
         .perguntaCodigo = QStringLiteral("Atenção!!! Esta medida corporal não está cadastrada. Deseja cadastrar?"),
         .avisoCodigo = QStringLiteral("Atenção!!! Esta medida corporal não está cadastrada."),
         .perguntaNome =
             QStringLiteral("Atenção!!! Nenhuma medida corporal foi encontrada com este nome. Deseja cadastrar?"),
         .avisoNome = QStringLiteral("Atenção!!! Nenhuma medida corporal foi encontrada com este nome.")});

    // Value: digits, one decimal comma ("." is taken as ","), Backspace.
    aoEntrar(TxtValor, [this] {
        // The measure is demanded only if the value box still has the focus when this runs.
        if (TxtValor->hasFocus())
            exige(TxtMedidaCorporal);
    });
    // Returning true swallows the key and false lets the box handle it. Paste and cut are
    // swallowed first, because they would change the text without passing the character tests
    // below.
    aoTeclar(TxtValor, [this](QKeyEvent *ev) {
        if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::Cut))
            return true;
        const QString t = ev->text();
        // Keys without text, such as the arrows, pass through. Enter is let through here because
        // its text is a control character, which the last test would swallow, and it has to reach
        // the handler that inserts the item.
        if (t.isEmpty() || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
            return false;
        const QChar c = t[0];
        // Character 8 is Backspace; it needs its own exemption from the control-character test at
        // the end.
        if (c == QChar(8) || (c >= u'0' && c <= u'9'))
            return false;
        if (c == u'.' || c == u',') {
            const QString sel = TxtValor->selectedText();
            // A second comma is dropped, unless the selection about to be replaced holds the
            // existing one. Typing "7.5" gives "7,5", and a further "." changes nothing. The key
            // is swallowed in both cases, as the comma has been inserted by hand.
            if (!TxtValor->text().contains(u',') || sel.contains(u','))
                insereDigitado(TxtValor, QStringLiteral(","));
            return true;
        }
        return c.isPrint() || c.unicode() < 32;
    });
    // Catches text that did not come through the key filter. A lone comma is tolerated, since it
    // may be the start of a value still being typed; other text that is not a number empties the
    // box.
    aoMudar(TxtValor, [this](const QString &t) {
        if (!t.isEmpty() && t != u"," && !ehNumero(t))
            escreve(TxtValor, QString());
    });
    // On leaving, the lone comma loses its exemption: text that is not a number is cleared, so it
    // does not wait in the box as a value.
    aoSair(TxtValor, [this] {
        if (!TxtValor->hasFocus() && !TxtValor->text().isEmpty() && !ehNumero(TxtValor->text()))
            escreve(TxtValor, QString());
    });
    // Enter on an empty value inserts nothing.
    aoEnter(TxtValor, [this] {
        if (!TxtValor->text().isEmpty())
            InsereItem();
    });
}

// The name stays as typed or chosen; the unit follows the measure.
void FrmAntropometria::itemAchado(const Row &r)
{
    LblUnidade->setText(r.text(QStringLiteral("Unidade")));
}

// Clears the value and the unit together, so that the unit of one measure does not stay beside the
// next.
void FrmAntropometria::limpaValoresItem()
{
    escreve(TxtValor, QString());
    LblUnidade->clear();
}

// Builds the list line from the boxes and passes it to incluiLinha. The unit is read from the
// register by the code in the box, not copied from the label. With "72,5" as the value, the line
// carries it right-aligned in columns 55 to 58, where leLinha will find it again.
void FrmAntropometria::InsereItem()
{
    const QString unidade = BuscaCampo(ctx(), QStringLiteral("Unidade"), kMedida, QStringLiteral("Codigo"),
                                       TxtMedidaCorporal->text(), Value::null())
                                .plainText();
    const QString linha = avaliacao::linhaItem(
        {TxtMedidaCorporal->text(), TxtDescMedidaCorporal->text(), TxtValor->text(), unidade});
    incluiLinha(linha);
}

// Puts the value of line `i` back into its box by cutting it from the line's text, so the list
// text itself is the source; it must keep the layout of linhaItem. `i` must be an existing row, as
// the item is used without a check.
void FrmAntropometria::mostraValoresItem(int i)
{
    escreve(TxtValor, avaliacao::leLinha(LstItens->item(i)->text()).valor);
}

// ---------------------------------------------------------------- the assessment

DbResult<std::optional<tcm::Teste>> FrmAntropometria::carregaFicha(const QString &aluno, const QDate &data)
{
    return avaliacao::carrega(ctx(), aluno, data);
}

// True lets the caller treat the assessment as stored. Passing the form as owner ties a save whose
// commit was left unknown to this form, so that its next try settles that one first.
bool FrmAntropometria::gravaFicha(const tcm::Teste &t, bool novo)
{
    return avaliacao::GravaAntropometria(ctx(), t, novo, this);
}

// Takes the member and date from the caller and not from the boxes, and names this form as owner
// for the same reason as the save.
Resultado FrmAntropometria::excluiFicha(const QString &aluno, const QDate &data)
{
    return avaliacao::excluiAvaliacao(ctx(), aluno, data, this);
}

} // namespace kelmo
