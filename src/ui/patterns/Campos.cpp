/*
 * Moves values between a form's widgets and the stored record, driven by the rows of the field
 * table. textoDe reduces a row to one text and escreveEm writes one back, both choosing by the
 * row's Caixa; clearing, showing, storing and the required check are loops built on these two and
 * on vazioDe. The casts are unchecked, so each widget must be of the class its Caixa implies.
 */
#include "ui/patterns/Campos.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

const TabelaCampos::Item &TabelaCampos::item(const QString &nome) const
{
    for (const Item &i : itens_)
        if (QLatin1String(i.def.nome) == nome)
            return i;
    qFatal("TabelaCampos: no row %s", qPrintable(nome));
}

TabelaCampos::Item &TabelaCampos::item(const QString &nome)
{
    // std::as_const picks the const overload; without it this call would reach itself endlessly.
    return const_cast<Item &>(std::as_const(*this).item(nome));
}

QWidget *TabelaCampos::widget(const QString &nome) const
{
    return item(nome).widget;
}

QToolButton *TabelaCampos::botao(const QString &nome) const
{
    // The search goes by the button's own object name, not by the name of its row.
    for (const Item &i : itens_)
        if (i.botao && QLatin1String(i.def.botao.nome) == nome)
            return i.botao;
    qFatal("TabelaCampos: no button %s", qPrintable(nome));
}

QList<QWidget *> TabelaCampos::ordem() const
{
    QList<QWidget *> l;
    for (const Item &i : itens_)
        if (i.def.caixa != Caixa::Exibicao)
            l << i.widget;
    return l;
}

QList<QWidget *> TabelaCampos::botoes() const
{
    QList<QWidget *> l;
    for (const Item &i : itens_)
        if (i.botao)
            l << i.botao;
    return l;
}

QString TabelaCampos::vazioDe(const Item &i)
{
    // A row's own `vazio` wins even when it is "", since only null falls through to the default of
    // its kind.
    if (i.def.vazio)
        return QString::fromUtf8(i.def.vazio);
    switch (i.def.caixa) {
    case Caixa::Mascara:
        return static_cast<MaskedEdit *>(i.widget)->vazio();
    case Caixa::Data:
    case Caixa::DataNascimento:
        return QString::fromLatin1(DateBox::Vazia);
    case Caixa::Marcador:
        return QStringLiteral("0");
    default:
        return QString();
    }
}

QString TabelaCampos::textoDe(const Item &i) const
{
    switch (i.def.caixa) {
    case Caixa::Texto:
        return static_cast<QLineEdit *>(i.widget)->text();
    case Caixa::Mascara:
    case Caixa::Data:
    case Caixa::DataNascimento:
        return static_cast<MaskedEdit *>(i.widget)->texto();
    case Caixa::Exibicao:
        return static_cast<QLabel *>(i.widget)->text();
    case Caixa::Botao:
        return i.valor;
    case Caixa::Marcador:
        return static_cast<QCheckBox *>(i.widget)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

QString TabelaCampos::texto(const QString &nome) const
{
    return textoDe(item(nome));
}

void TabelaCampos::escreveEm(const Item &i, const QString &texto)
{
    switch (i.def.caixa) {
    case Caixa::Texto:
    case Caixa::Mascara:
    case Caixa::Data:
    case Caixa::DataNascimento:
        escreve(static_cast<QLineEdit *>(i.widget), texto);
        break;
    case Caixa::Exibicao:
        static_cast<QLabel *>(i.widget)->setText(texto);
        break;
    case Caixa::Botao:
        // No widget shows this value, so the item itself keeps it; the cast is needed because
        // limpa and mostra walk the list as const.
        const_cast<Item &>(i).valor = texto;
        break;
    case Caixa::Marcador:
        // Only the exact text "1" ticks the box; "0", "" or any other text unticks it.
        static_cast<QCheckBox *>(i.widget)->setChecked(texto == u"1");
        break;
    }
}

void TabelaCampos::limpa()
{
    for (const Item &i : std::as_const(itens_))
        escreveEm(i, vazioDe(i));
}

void TabelaCampos::mostra(const Row &r)
{
    // Rows without a column are passed over and keep what they showed, so text from a former
    // record stays there unless limpa runs first.
    for (const Item &i : std::as_const(itens_))
        if (i.def.coluna)
            escreveEm(i, paraTela(i.def.conversao, r.value(QString::fromLatin1(i.def.coluna))));
}

Row TabelaCampos::le() const
{
    Row r;
    for (const Item &i : itens_)
        if (i.def.coluna)
            r.set(QString::fromLatin1(i.def.coluna), paraTabela(i.def.conversao, textoDe(i)));
    return r;
}

const TabelaCampos::Item *TabelaCampos::faltando() const
{
    // Empty means equal to the row's cleared text, not "": a mask with one digit typed counts as
    // filled, while a required check box left at "0" counts as missing when its row sets no
    // `vazio`. The pointer returned aims into itens_, so it holds only while the list is
    // unchanged.
    for (const Item &i : itens_)
        if (i.def.exigido && textoDe(i) == vazioDe(i))
            return &i;
    return nullptr;
}

} // namespace kelmo
