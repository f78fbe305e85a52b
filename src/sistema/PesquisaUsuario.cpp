/*
 * Lets the user pick one name from the Usuario table. The list is filled once, in the constructor;
 * clicks and the arrow keys then go through escolhe, which copies the row's name to the edit line
 * and to ctx().st.UsuarioSelecionado. Enter hands over the text as it stands in the edit line. The
 * caller gets its answer from that shared field: frmUsuario::abrePesquisa clears it before opening
 * this dialog and reads it afterwards, without looking at the dialog's result.
 */
#include "sistema/PesquisaUsuario.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace kelmo {

KELMO_FORM(PesquisaUsuario);

PesquisaUsuario::PesquisaUsuario(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaUsuario"), QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(4230, 4155);
    setCentreOffset(-240);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    setAutoFillBackground(true);

    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    place(label1, 0, 120, 4335, 3075);

    // The combo: an edit line over a list that is always open. It joins the form
    // once built, so the form sees the keys of both parts.
    auto *combo = new QWidget();
    combo->setObjectName(QStringLiteral("CmbUsuario"));
    place(combo, 120, 120, 3975, 2820);
    edicao_ = new QLineEdit(combo);
    edicao_->setObjectName(QStringLiteral("CmbUsuarioTexto"));
    edicao_->setGeometry(0, 0, combo->width(), tw(315));
    lista_ = new QListWidget(combo);
    lista_->setObjectName(QStringLiteral("CmbUsuarioLista"));
    lista_->setGeometry(0, tw(315), combo->width(), combo->height() - tw(315));
    // The list takes no keyboard focus, so the edit line keeps it after a click and
    // teclaFormulario still receives Enter, Up and Down.
    lista_->setFocusPolicy(Qt::NoFocus);
    combo->setParent(this);
    // setParent moves a widget to (0, 0) of its new parent, so the position given by place has to
    // be set again.
    combo->move(tw(120), tw(120));

    setMensagemGeometry(120, 3060, 3975, 300);
    cmdVoltar_ = new QPushButton(this);
    cmdVoltar_->setObjectName(QStringLiteral("CmdVoltar"));
    cmdVoltar_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdVoltar_->setIconSize(QSize(32, 32));
    place(cmdVoltar_, 1680, 3420, 855, 615);
    connect(cmdVoltar_, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(edicao_, cmdVoltar_);

    setDica(this, QStringLiteral("Tela de consulta de Usuarios cadastrados."));
    setDica(label1, QStringLiteral("Listagem dos Usuarios cadastrados."));
    setDica(cmdVoltar_, QStringLiteral("Volta a tela anterior."));

    // One click chooses and leaves the lookup open; a double click chooses and closes it.
    connect(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) { escolhe(lista_->row(it)); });
    connect(lista_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        escolhe(lista_->row(it));
        accept();
    });

    // The names in the order of Usuario2 (name, then password).
    auto r = ctx.database().table(QStringLiteral("Usuario")).rows(QStringLiteral("Usuario2"));
    // Names that could not be read are said once and the lookup does not open:
    // the users are never shown as none.
    if (!r.ok()) {
        mostraFalhaLeitura(ctx, r.status);
        naoAbre();
        return;
    }
    for (const Row &row : r.value)
        lista_->addItem(row.text(QStringLiteral("Nome")));
    edicao_->setFocus();
}

// Edit line, highlighted row and UsuarioSelecionado change together here. A row outside the list
// is ignored, which covers the empty list, where Down asks for row -1.
void PesquisaUsuario::escolhe(int linha)
{
    if (linha < 0 || linha >= lista_->count())
        return;
    lista_->setCurrentRow(linha);
    edicao_->setText(lista_->item(linha)->text());
    ctx().st.UsuarioSelecionado = edicao_->text();
}

bool PesquisaUsuario::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed || !edicao_->hasFocus())
        return false;
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text counts, not the highlighted row, so a name typed over the chosen one is what
        // the caller gets.
        ctx().st.UsuarioSelecionado = edicao_->text();
        accept();
        return true;
    case Qt::Key_Down:
        // Stops at the last row: with 3 names, row 2 gives min(3, 2) = 2, and no current row (-1)
        // gives 0.
        escolhe(std::min(lista_->currentRow() + 1, lista_->count() - 1));
        return true;
    case Qt::Key_Up:
        escolhe(std::max(lista_->currentRow() - 1, 0));
        return true;
    default:
        return false;
    }
}

bool PesquisaUsuario::eventFilter(QObject *obj, QEvent *ev)
{
    // Tab cannot leave an empty choice.
    if (obj == cmdVoltar_ && ev->type() == QEvent::FocusIn && edicao_->text().isEmpty())
        depois([this] { edicao_->setFocus(); });
    return FormBase::eventFilter(obj, ev);
}

} // namespace kelmo
