/*
 * Runs a masked date box: its key handler fills in dates and moves on, its leave handler
 * validates, and the calendar hands a date back through shared state. Validation goes through one
 * replaceable function that may rewrite the text it checks. The free functions at the end serve
 * forms that check their dates before saving; they refuse a text without erasing it, whereas
 * leaving the box resets it.
 */
#include "ui/patterns/DateBox.h"
#include "core/Validacoes.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include <QDate>
#include <QKeyEvent>

namespace kelmo {

DateBox::DateBox(AppContext &ctx, QWidget *parent, Tipo tipo)
    : MaskedEdit(QString::fromLatin1(MaskedEdit::Data), parent), ctx_(ctx), tipo_(tipo)
{
    // An empty argument installs the shared check for `tipo_`, so valida() has a function to call
    // from the start.
    setValidador({});
    aoTeclar(this, [this](QKeyEvent *ev) {
        // The keypad modifier is masked out, so Enter on the numeric keypad counts as unmodified.
        const auto mods = ev->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (ev->key() == Qt::Key_F2 && mods == Qt::NoModifier && !f2DoFormulario_) {
            calendario();
            return true;
        }
        if (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)
            return false;
        const bool ctrl = mods == Qt::ControlModifier;
        if (ctrl && ctrlEnter_) {
            ctrlEnter_();
            return true;
        }
        if (tipo_ == Tipo::Cadastro) {
            if (texto() == QLatin1String(Vazia)) {
                const QDate hoje = ctx_.today();
                // On 17/03/2025 Enter gives 17/03/2025 and Ctrl+Enter 01/03/2025.
                const QDate d = ctrl ? QDate(hoje.year(), hoje.month(), 1) : hoje;
                escreve(this, d.toString(QStringLiteral("dd/MM/yyyy")));
            }
            segue();
        } else if (!ctrl) {
            segue();
        }
        return true;
    });
    // A hidden box, or one that still has the focus, is not checked, since a refusal would show a
    // message and pull the focus.
    aoSair(this, [this] {
        if (isVisible() && !hasFocus())
            valida();
    });
}

void DateBox::setValidador(Validador v, Aviso aviso)
{
    if (v) {
        validador_ = std::move(v);
        aviso_ = aviso;
        return;
    }
    // The shared checks, which report a refusal themselves.
    if (tipo_ == Tipo::Cadastro)
        validador_ = [this](QString &t) { return ValidaData(ctx_, t); };
    else
        validador_ = [this](QString &t) { return ValidaDataNascimento(ctx_, t); };
    aviso_ = Aviso::DoValidador;
}

bool DateBox::valida()
{
    QString t = texto();
    if (t == QLatin1String(Vazia))
        return true;
    // The validator works on a copy, so its completed text reaches the box only when accepted.
    if (validador_(t)) {
        escreve(this, t);
        return true;
    }
    if (aviso_ == Aviso::DaCaixa)
        msg(ctx_, 16, AvisoDataInvalida, true);
    // Back at the empty mask, the box passes the next check and can be left.
    escreve(this, QString::fromLatin1(Vazia));
    setFocus();
    return false;
}

void DateBox::calendario()
{
    const QString data = escolheData(ctx_);
    if (data.isEmpty())
        return setFocus();
    escreve(this, data);
    if (aposCalendario_)
        aposCalendario_();
    else
        segue();
}

// No search is given, so any date counts as found, and with no focus targets the caller decides
// where the focus goes.
QString escolheData(AppContext &ctx)
{
    return devolve(ctx, {.formulario = QStringLiteral("FrmCalen"), .variavel = &AppState::DataCalendario}).chave;
}

bool exigeDataInteira(AppContext &ctx, MaskedEdit *caixa, const QString &mensagem, const FocaCaixa &foca)
{
    if (caixa->estaVazio() || dataInteira(caixa->texto()))
        return true;
    msg(ctx, 16, mensagem, true);
    if (foca)
        foca(caixa);
    else
        caixa->setFocus();
    return false;
}

bool exigeDatasInteiras(AppContext &ctx, std::initializer_list<MaskedEdit *> caixas, const QString &mensagem,
                        const FocaCaixa &foca)
{
    for (MaskedEdit *c : caixas)
        if (!exigeDataInteira(ctx, c, mensagem, foca))
            return false;
    return true;
}

void DateBox::segue()
{
    if (proximo_)
        proximo_();
    else
        focusNextChild();
}

} // namespace kelmo
