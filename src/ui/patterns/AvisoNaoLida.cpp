#include "ui/patterns/AvisoNaoLida.h"
#include "data/MotivoFalha.h"
#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmo {

AvisoNaoLida::AvisoNaoLida(QAbstractItemView *lista, std::function<void()> releia)
    : QWidget(lista->viewport()), lista_(lista)
{
    setObjectName(QStringLiteral("AvisoNaoLida"));
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    texto_ = new QLabel(this);
    texto_->setObjectName(QStringLiteral("LblNaoLida"));
    texto_->setWordWrap(true);
    texto_->setAlignment(Qt::AlignCenter);
    botao_ = new QPushButton(QStringLiteral("&Ler novamente"), this);
    botao_->setObjectName(QStringLiteral("CmdLerNovamente"));
    // Sized to its text already while hidden, before any layout pass, and again
    // when the list's font (which it inherits) changes.
    botao_->resize(botao_->sizeHint());
    botao_->installEventFilter(this);
    lay->addStretch();
    lay->addWidget(texto_);
    lay->addWidget(botao_, 0, Qt::AlignHCenter);
    lay->addStretch();
    connect(botao_, &QPushButton::clicked, this, [releia = std::move(releia)] {
        if (releia)
            releia();
    });
    lista->viewport()->installEventFilter(this);
    hide();
}

QString AvisoNaoLida::textoDe(const DbStatus &st)
{
    return QStringLiteral("Não foi possível ler as linhas desta lista:\n") + motivoFalha(st);
}

void AvisoNaoLida::mostra(const DbStatus &st)
{
    ativo_ = true;
    texto_->setText(textoDe(st));
    ajusta();
    show();
    raise();
    // The list's keys would go nowhere useful: the button takes the focus it held.
    if (lista_->hasFocus())
        botao_->setFocus();
}

void AvisoNaoLida::esconde()
{
    const bool tinhaFoco = botao_->hasFocus();
    ativo_ = false;
    hide();
    if (tinhaFoco)
        lista_->setFocus();
}

bool AvisoNaoLida::eventFilter(QObject *obj, QEvent *ev)
{
    // The list's viewport is the notice's parent: compared as such, since its last
    // events come while the list around it is being destroyed.
    if (obj == parentWidget() && ev->type() == QEvent::Resize)
        ajusta();
    else if (obj == botao_ && ev->type() == QEvent::FontChange)
        botao_->resize(botao_->sizeHint());
    return QWidget::eventFilter(obj, ev);
}

void AvisoNaoLida::ajusta()
{
    setGeometry(lista_->viewport()->rect());
}

} // namespace kelmo
