/*
 * Edits one record of general settings, read and stored through ParametrosRegras. The constructor
 * builds the boxes, wires their filters and loads the record last; after that, the state of the
 * buttons tells whether a record exists. Enter is routed by teclaFormulario to proximo, which
 * walks the boxes in a fixed order. The company and timetable boxes share one set of methods
 * working on a CampoCodigo, and its pendente flag links the check made on leaving a box with the
 * click on its search button.
 */
#include "sistema/FrmParametros.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/FieldKit.h"
#include "platform/MessageService.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kelmo {

KELMO_FORM(FrmParametros);

namespace {
// Characters typed at most into the rate box.
constexpr int JurosDigitados = 5;

// A key that types a character (not a control key, nor a command such as Ctrl+V).
bool digita(const QKeyEvent *ev)
{
    // The empty test must come first, because text()[0] needs a character and keys such as Shift
    // bring none.
    return !ev->text().isEmpty() && ev->text()[0].isPrint()
           && !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
}

FrmParametros::FrmParametros(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("FrmParametros"), QStringLiteral("Controle de Parâmetros Gerais do Sistema"))
{
    // Enter is handled by teclaFormulario and proximo instead, since in some boxes it does more
    // than move the focus.
    setEnterMovesOn(false);
    setSizeTwips(9300, 6240);
    setCentreOffset(-200);

    auto grupo = [this](const QString &titulo, int top, int height) {
        auto *g = new QGroupBox(titulo, this);
        place(g, 120, top, 7560, height);
        return g;
    };
    auto rotulo = [](QWidget *pai, const QString &texto, int left, int top, int width) {
        auto *l = new QLabel(texto, pai);
        place(l, left, top, width, 285);
        return l;
    };
    auto caixa = [this](QWidget *pai, const char *nome, int max, int left, int top, int width) {
        auto *e = new QLineEdit(pai);
        e->setObjectName(QString::fromUtf8(nome));
        if (max > 0)
            limitaDigitacao(e, max);
        place(e, left, top, width, 315);
        corFoco(e);
        return e;
    };

    QGroupBox *g1 = grupo(QStringLiteral("Controle de Caixas de Mensagens"), 60, 900);
    rotulo(g1, QStringLiteral("Título p/ mensagens.:"), 120, 390, 2200);
    txtTitulo_ = caixa(g1, "TxtTitulo", 25, 2340, 360, 2880);
    padrao_ = new QRadioButton(QStringLiteral("Padrão do Sistema"), g1);
    padrao_->setObjectName(QStringLiteral("Padrao"));
    place(padrao_, 5340, 240, 2160, 285);
    default_ = new QRadioButton(QStringLiteral("Default"), g1);
    default_->setObjectName(QStringLiteral("Default"));
    place(default_, 5340, 540, 2160, 285);
    // While the group is exclusive, checking one option unchecks the other; marca lifts this for a
    // moment to leave both unchecked.
    opcoes_ = new QButtonGroup(this);
    opcoes_->addButton(padrao_);
    opcoes_->addButton(default_);

    QGroupBox *g2 = grupo(QStringLiteral("Pagamentos em atraso"), 1020, 1380);
    rotulo(g2, QStringLiteral("Bloquear clientes após quantos dias do vencimento.........:"), 120, 315, 5400);
    txtDias_ = caixa(g2, "TxtDiasBloqueio", 3, 5580, 300, 600);
    txtDias_->setAlignment(Qt::AlignRight);
    rotulo(g2, QStringLiteral("Taxa de juros a ser cobrada após o vencimento.............:"), 120, 675, 5400);
    // Five characters are typed; the formatted rate ("100,00") may hold more.
    txtJuros_ = caixa(g2, "TxtJuros", 8, 5580, 660, 720);
    txtJuros_->setAlignment(Qt::AlignRight);
    rotulo(g2, QStringLiteral("%"), 6360, 675, 240);
    rotulo(g2, QStringLiteral("Data da ultima atualização de juros efetuada pelo sistema.:"), 120, 1035, 5400);
    // Display only: mostraParametros fills it, and dados does not hand it back for saving.
    txtData_ = new QLineEdit(g2);
    txtData_->setObjectName(QStringLiteral("TxtData"));
    txtData_->setEnabled(false);
    txtData_->setAlignment(Qt::AlignCenter);
    place(txtData_, 5580, 1020, 1320, 315);

    QGroupBox *g3 = grupo(QStringLiteral("Opções das Duplicatas"), 2460, 2160);
    QLabel *lblLocal = rotulo(g3, QStringLiteral("&Local de Pagamento:"), 120, 300, 3000);
    txtLocal_ = caixa(g3, "TxtLocalPagamento", 100, 120, 570, 7320);
    lblLocal->setBuddy(txtLocal_);
    QLabel *lblInstrucao = rotulo(g3, QStringLiteral("&Instruções"), 120, 960, 3000);
    // Enter moves on from the instructions, so no line break is typed or pasted
    // there; stored instructions keep theirs.
    txtInstrucao_ = new CaixaLinhas(g3);
    txtInstrucao_->setObjectName(QStringLiteral("TxtInstrucao"));
    txtInstrucao_->setQuebras(CaixaLinhas::Quebras::DoPrograma);
    place(txtInstrucao_, 120, 1230, 7320, 840);
    corFoco(txtInstrucao_);
    lblInstrucao->setBuddy(txtInstrucao_);

    QGroupBox *g4 = grupo(QStringLiteral("Opções Extras"), 4680, 1020);
    // Builds one code row and stores its widgets in c. The value largura serves as typing limit,
    // as width for formataCodigo and as choice of box size: 3 gives a box of 600 twips, 6 one of
    // 900.
    auto linhaCodigo = [&](CampoCodigo &c, const QString &legenda, const char *caixaNome, const char *cmdNome,
                           const char *descNome, int top, int largura) {
        QLabel *l = rotulo(g4, legenda, 120, top + 15, 1560);
        c.box = caixa(g4, caixaNome, largura, 1680, top, largura == 3 ? 600 : 900);
        l->setBuddy(c.box);
        c.cmd = new QPushButton(g4);
        c.cmd->setObjectName(QString::fromUtf8(cmdNome));
        c.cmd->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        place(c.cmd, 2640, top - 15, 375, 345);
        c.desc = rotulo(g4, QString(), 3120, top + 15, 4320);
        c.desc->setObjectName(QString::fromUtf8(descNome));
        c.largura = largura;
    };
    linhaCodigo(empresa_, QStringLiteral("Empresa Pa&drão:"), "TxtEmpresa", "CmdEmpresa", "LblDescEmpresa", 300, 3);
    linhaCodigo(horario_, QStringLiteral("Horário Pa&drão:"), "TxtHorario", "CmdHorario", "LblDescHorario", 660, 6);
    // The member of AppState through which the search and register forms hand back a code;
    // trazCodigo empties it before and after use.
    empresa_.variavel = &AppState::CodEmpresa;
    empresa_.pesquisa = QStringLiteral("PesquisaEmpresa");
    empresa_.registro = QStringLiteral("FrmEmpresa");
    empresa_.pergunta = QStringLiteral("Atenção!!! Esta empresa não está cadastrada. Deseja cadastrar?");
    empresa_.aviso = QStringLiteral("Atenção!!! Esta empresa não está cadastrada.");
    // Gives no value for a code that is not found, which is how the methods below tell an unknown
    // code from a known one.
    empresa_.nome = [this](const QString &c) { return ParametrosRegras::nomeEmpresa(this->ctx(), c); };
    empresa_.aceito = [this] { horario_.box->setFocus(); };
    horario_.variavel = &AppState::CodHorario;
    horario_.pesquisa = QStringLiteral("PesquisaHorario");
    horario_.registro = QStringLiteral("FrmHorario");
    horario_.pergunta = QStringLiteral("Atenção!!! Este horário não está cadastrado. Deseja cadastrar?");
    horario_.aviso = QStringLiteral("Atenção!!! Este horário não está cadastrado.");
    horario_.nome = [this](const QString &c) { return ParametrosRegras::nomeHorario(this->ctx(), c); };
    // Gravar and Alterar are never enabled together, so the focus goes to the one that can be
    // used. Both buttons are made further down; the lambda reads them when it is called, not here.
    horario_.aceito = [this] { (cmdGravar_->isEnabled() ? cmdGravar_ : cmdAlterar_)->setFocus(); };

    auto botao = [this](const QString &texto, const char *nome, int top) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromUtf8(nome));
        place(b, 7860, top, 1275, 855);
        return b;
    };
    cmdGravar_ = botao(QStringLiteral("&Gravar"), "CmdGravar", 180);
    cmdAlterar_ = botao(QStringLiteral("&Alterar"), "CmdAlterar", 1140);
    cmdExcluir_ = botao(QStringLiteral("&Excluir"), "CmdExcluir", 2100);
    cmdFechar_ = botao(QStringLiteral("Fechar"), "CmdFechar", 4800);
    fechaSoComMouse(this, cmdFechar_);
    setMensagemGeometry(120, 5820, 9060, 300);

    // The order for Tab. The Enter order is separate, in proximo, so a new box has to be added in
    // both places.
    QWidget *ordem[] = {txtTitulo_, padrao_, default_, txtDias_, txtJuros_, txtLocal_, txtInstrucao_, empresa_.box,
                        empresa_.cmd, horario_.box, horario_.cmd, cmdGravar_, cmdAlterar_, cmdExcluir_, cmdFechar_};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela de definição geral do Sistema."));
    setDica(txtTitulo_, QStringLiteral("Digite aqui uma mensagem que será o cabeçalho de todas as caixa de mensagem."));
    setDica(padrao_, QStringLiteral("Selecionando esta opção, você ativa a mensagem digitada no campo anterior."));
    setDica(default_, QStringLiteral("Selecionando esta opção você ativa a mensagem interna do sistema."));
    setDica(txtDias_, QStringLiteral("Digite aqui a quantidadede dias após o vencimento para bloqueio de alunos."));
    setDica(txtJuros_, QStringLiteral("Digite aqui a taxa de juros a ser cobrada após o vencimento."));
    setDica(empresa_.box, QStringLiteral("Digite aqui o código da empresa ou pressione <Enter> para consultar."));
    setDica(empresa_.cmd, QStringLiteral("Abre uma tela de consulta de empresas cadastradas"));
    setDica(horario_.box, QStringLiteral("Digite aqui o código do horário ou pressione <Enter> para consultar."));
    setDica(horario_.cmd, QStringLiteral("Abre uma tela de consulta de horários cadastrados"));
    setDica(cmdGravar_, QStringLiteral("Grava as novas informações digitadas."));
    setDica(cmdAlterar_, QStringLiteral("Grava as alterações feitas em um registro já gravado."));
    setDica(cmdExcluir_, QStringLiteral("Exclui o registro que está em evidência nos campos."));
    setDica(cmdFechar_, QStringLiteral("Fecha a janela atual."));

    // What the boxes take, typed or pasted.
    for (QLineEdit *e : {txtDias_, empresa_.box, horario_.box})
        aoTeclar(e, [](QKeyEvent *ev) { return teclaDigito(ev); });
    // A filter that returns true drops the key. Pasting does not count as typing a character
    // there, so the textChanged handlers below deal with pasted text.
    aoTeclar(txtJuros_, [this](QKeyEvent *ev) { return teclaJuros(ev); });

    connect(txtTitulo_, &QLineEdit::textChanged, this, [this] { aplicaNomeProprio(txtTitulo_); });
    // Text that is not a number empties the whole box. The clear raises textChanged again, and the
    // test for empty text ends that second call.
    connect(txtDias_, &QLineEdit::textChanged, this, [this] {
        if (!txtDias_->text().isEmpty() && !ehNumero(txtDias_->text()))
            txtDias_->clear();
    });
    // A lone comma is let through because it is the first step of typing a rate such as ",5".
    connect(txtJuros_, &QLineEdit::textChanged, this, [this] {
        const QString t = txtJuros_->text();
        if (!t.isEmpty() && t != u"," && !ehNumero(t))
            txtJuros_->clear();
    });
    // The lambdas keep a pointer to empresa_ or horario_, which are members and so live as long as
    // the form. Emptying a box also removes the name beside it, and other methods rely on this
    // when they clear only the box.
    for (CampoCodigo *c : {&empresa_, &horario_}) {
        connect(c->box, &QLineEdit::textChanged, this, [c] {
            const QString t = c->box->text();
            if (!t.isEmpty() && !ehNumero(t))
                c->box->clear();
            else if (t.isEmpty())
                c->desc->clear();
        });
        connect(c->cmd, &QPushButton::clicked, this, [this, c] { botaoCodigo(*c); });
    }
    connect(cmdGravar_, &QPushButton::clicked, this, &FrmParametros::gravar);
    connect(cmdAlterar_, &QPushButton::clicked, this, &FrmParametros::alterar);
    connect(cmdExcluir_, &QPushButton::clicked, this, &FrmParametros::excluir);

    // Comes last: it fills the boxes and checks their codes, which needs the widgets, the name
    // lookups and the handlers above.
    abreParametros();
}

// ---- record --------------------------------------------------------------------

void FrmParametros::botoes(bool haRegistro)
{
    // Keeps the record single: with one stored, only changing or deleting is offered; with none,
    // only creating.
    cmdGravar_->setEnabled(!haRegistro);
    cmdAlterar_->setEnabled(haRegistro);
    cmdExcluir_->setEnabled(haRegistro);
}

void FrmParametros::abreParametros()
{
    // With no record the buttons change but the boxes keep what they hold, so a caller that wants
    // them empty must call limpaParametros.
    std::optional<DadosParametros> d = ParametrosRegras::le(ctx());
    botoes(d.has_value());
    if (d)
        mostraParametros(*d);
}

void FrmParametros::marca(QRadioButton *opcao)
{
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while both
    // are set. With nullptr neither option stays checked.
    opcoes_->setExclusive(false);
    padrao_->setChecked(opcao == padrao_);
    default_->setChecked(opcao == default_);
    opcoes_->setExclusive(true);
}

void FrmParametros::mostraParametros(const DadosParametros &d)
{
    // Padrão wins if the record has both flags set; with neither, both options are left unchecked.
    marca(d.padrao ? padrao_ : d.usaDefault ? default_ : nullptr);
    txtTitulo_->setText(d.titulo);
    txtDias_->setText(d.diasBloqueio);
    txtJuros_->setText(d.juros);
    txtData_->setText(d.dataAtualizacao);
    txtLocal_->setText(d.localPagamento);
    txtInstrucao_->setPlainText(d.instrucoes);
    // The code goes in first because confereCodigo looks up what the box holds. A stored code that
    // no longer exists brings the warning and empties the box, but the focus stays where it is.
    empresa_.box->setText(d.empresaPadrao);
    confereCodigo(empresa_, false);
    horario_.box->setText(d.horarioPadrao);
    confereCodigo(horario_, false);
}

// Takes the boxes as they stand, with no checks of its own. The date of the last update is left
// unset, as the user cannot edit it.
DadosParametros FrmParametros::dados() const
{
    DadosParametros d;
    d.titulo = txtTitulo_->text();
    d.padrao = padrao_->isChecked();
    d.usaDefault = default_->isChecked();
    d.diasBloqueio = txtDias_->text();
    d.juros = txtJuros_->text();
    d.localPagamento = txtLocal_->text();
    d.instrucoes = txtInstrucao_->toPlainText();
    d.empresaPadrao = empresa_.box->text();
    d.horarioPadrao = horario_.box->text();
    return d;
}

void FrmParametros::limpaParametros()
{
    // The names beside the codes are not in this list; they go through the textChanged handlers of
    // their boxes.
    for (QLineEdit *e : {txtTitulo_, txtDias_, txtJuros_, txtData_, txtLocal_, empresa_.box, horario_.box})
        e->clear();
    txtInstrucao_->clear();
    marca(nullptr);
    txtTitulo_->setFocus();
}

void FrmParametros::gravar()
{
    // Without a title there is nothing for the Padrão option to show, so Default is marked before
    // dados reads the options.
    if (txtTitulo_->text().isEmpty())
        marca(default_);
    // A failure keeps what was typed; a save not known is settled by the next one.
    if (!ParametrosRegras::grava(ctx(), dados(), this, TipoGravacao::Gravacao).ok())
        return;
    // The boxes are emptied and filled again from the stored record, so they show what was really
    // saved. The focus stays on the title, where limpaParametros put it.
    limpaParametros();
    botoes(true);
    if (std::optional<DadosParametros> d = ParametrosRegras::le(ctx()))
        mostraParametros(*d);
}

void FrmParametros::alterar()
{
    // Unlike gravar, this neither clears nor reads again: after a failure or a success the boxes
    // keep what was typed.
    if (!ParametrosRegras::grava(ctx(), dados(), this, TipoGravacao::Alteracao).ok())
        return;
    msg(ctx(), 64, QStringLiteral("Dados atualizado com êxito!"));
    txtTitulo_->setFocus();
    txtTitulo_->selectAll();
}

void FrmParametros::excluir()
{
    if (msg(ctx(), 36, QStringLiteral("Elimina os dados dos parâmetros atuais?")) != Resp::Yes) {
        botoes(true);
        txtTitulo_->setFocus();
        return;
    }
    // The single record goes, whatever the title box holds.
    const bool ok = ParametrosRegras::exclui(ctx()).ok();
    // Reading again sets the buttons by what is stored now. If the deletion failed, the record is
    // shown again; if it worked, the boxes still hold the old values and are cleared next.
    abreParametros();
    if (ok)
        limpaParametros();
}

// ---- default company and timetable -------------------------------------------------

std::optional<QString> FrmParametros::trazCodigo(CampoCodigo &c, const QString &form)
{
    // Emptied first, so that a code left by earlier work is not taken for a choice when the form
    // is closed without one. The member pointer binds after the dots: this is
    // (ctx().st).*(c.variavel).
    ctx().st.*c.variavel = QString();
    ctx().nav().showModal(form);
    const QString codigo = ctx().st.*c.variavel;
    ctx().st.*c.variavel = QString();
    // No choice and a code that cannot be found give the same answer, so callers need a single
    // test.
    if (codigo.isEmpty() || !c.nome(codigo))
        return std::nullopt;
    return formataCodigo(codigo.trimmed(), c.largura);
}

void FrmParametros::enterCodigo(CampoCodigo &c)
{
    // Enter in an empty box opens the search. If nothing is chosen, the focus stays in the box.
    if (c.box->text().isEmpty()) {
        if (std::optional<QString> codigo = trazCodigo(c, c.pesquisa)) {
            c.box->setText(*codigo);
            confereCodigo(c, false);
            c.aceito();
        }
        return;
    }
    const QString codigo = formataCodigo(c.box->text(), c.largura);
    if (c.nome(codigo)) {
        // The name is not written here: aceito moves the focus away, and the check on leaving the
        // box looks the name up.
        c.box->setText(codigo);
        c.aceito();
        return;
    }
    const bool cadastra = msg(ctx(), 36, c.pergunta) == Resp::Yes;
    // Emptied for both answers. With yes, this happens before the register opens, so a leave check
    // that runs meanwhile finds nothing to complain about.
    c.box->clear();
    if (!cadastra)
        return;
    if (std::optional<QString> novo = trazCodigo(c, c.registro)) {
        // The code handed back shows its name at once, read again from its table.
        c.box->setText(*novo);
        confereCodigo(c, false);
        c.aceito();
    }
}

void FrmParametros::botaoCodigo(CampoCodigo &c)
{
    // The box's leave check runs before the button's own work.
    if (c.pendente) {
        // Dropped before the check, which may show a message. The queued call tests this flag, so
        // it then does nothing and the user is warned once.
        c.pendente = false;
        confereCodigo(c, true);
    }
    std::optional<QString> codigo = trazCodigo(c, c.pesquisa);
    if (!codigo) {
        // Nothing was brought back, so the box keeps its present content and gets the focus for
        // typing.
        c.box->setFocus();
        return;
    }
    c.box->setText(*codigo);
    confereCodigo(c, false);
    c.aceito();
}

void FrmParametros::confereCodigo(CampoCodigo &c, bool moveFoco)
{
    // An empty code is allowed, so it passes with no message.
    if (c.box->text().isEmpty())
        return;
    if (std::optional<QString> nome = c.nome(c.box->text())) {
        c.desc->setText(*nome);
        return;
    }
    // Clearing the box also clears the old name. Callers pass moveFoco as true after the user
    // leaves the box, and false when the program itself filled it.
    msg(ctx(), 16, c.aviso);
    c.box->clear();
    if (moveFoco)
        c.box->setFocus();
}

// ---- keys ------------------------------------------------------------------------

void FrmParametros::proximo(QWidget *de)
{
    if (de == txtTitulo_) {
        (default_->isChecked() ? default_ : padrao_)->setFocus();
    } else if (de == padrao_ || de == default_) {
        // The same rule as in gravar, applied early: Padrão cannot stay marked with an empty
        // title.
        if (de == padrao_ && txtTitulo_->text().isEmpty())
            marca(default_);
        txtDias_->setFocus();
    } else if (de == txtDias_) {
        txtJuros_->setFocus();
    } else if (de == txtJuros_) {
        txtLocal_->setFocus();
    } else if (de == txtLocal_) {
        txtInstrucao_->setFocus();
    } else if (de == txtInstrucao_) {
        empresa_.box->setFocus();
    } else if (de == empresa_.box) {
        // The code boxes do not simply pass the focus on: enterCodigo moves it once a code is
        // accepted, and otherwise may open the search or ask about a new entry.
        enterCodigo(empresa_);
    } else if (de == horario_.box) {
        enterCodigo(horario_);
    }
}

// A character other than a digit is not entered.
bool FrmParametros::teclaDigito(QKeyEvent *ev)
{
    // "7" gives false and is entered, "a" gives true and is dropped; Backspace is no printable
    // character, so it passes and still edits.
    return digita(ev) && !ev->text()[0].isDigit();
}

// Digits up to five characters; "." or "," enters a comma while the box would hold
// at most one; nothing else is entered.
bool FrmParametros::teclaJuros(QKeyEvent *ev)
{
    if (!digita(ev))
        return false;
    const QChar c = ev->text()[0];
    const QString t = txtJuros_->text();
    const QString sel = txtJuros_->selectedText();
    // Selected text will be replaced, so it does not count: "12,50" is full at 5, but with "50"
    // selected 5 - 2 = 3 leaves room.
    const bool cabe = t.size() - sel.size() < JurosDigitados;
    if (c.isDigit())
        return !cabe;
    if (c == u'.' || c == u',') {
        // A comma only while the box would hold at most one.
        const qsizetype fora = t.count(u',') - sel.count(u',');
        if (fora == 0 && cabe)
            insereDigitado(txtJuros_, QStringLiteral(","));
    }
    // The comma was put in by the code above, so the key itself is dropped; this is how a typed
    // "." becomes ",".
    return true;
}

bool FrmParametros::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed)
        return false;
    QWidget *foco = focusWidget();
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        // A push button keeps Enter for itself. The two options are buttons as well, but there
        // Enter must move on, so they are excepted.
        if (qobject_cast<QAbstractButton *>(foco) && foco != padrao_ && foco != default_)
            return false;
        proximo(foco);
        return true;
    }
    return false;
}

bool FrmParametros::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::FocusOut) {
        // The days and the rate are formatted on any loss of focus; a code is checked only when
        // saiuDentro accepts the leave.
        const bool dentro = saiuDentro(ev);
        if (obj == txtDias_)
            txtDias_->setText(ParametrosRegras::formataDias(txtDias_->text()));
        else if (obj == txtJuros_)
            txtJuros_->setText(ParametrosRegras::formataJuros(txtJuros_->text()));
        for (CampoCodigo *c : {&empresa_, &horario_})
            if (obj == c->box && dentro) {
                // The check waits until the focus change is over, which lets botaoCodigo see the
                // flag and run it first. If the form is hidden by then, no message appears.
                c->pendente = true;
                depois([this, c] {
                    if (c->pendente && isVisible())
                        confereCodigo(*c, true);
                    c->pendente = false;
                });
            }
    }
    // The event is passed on, so the box still finishes losing the focus.
    return FormBase::eventFilter(obj, ev);
}

} // namespace kelmo
