// The receipt lookup: every stored receipt in five lines, the number of the line
// chosen handed back in CodRecibo.
#include "finance/recibos/PesquisaRecibo.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/recibos/ReciboRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/RegisterForm.h"
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(PesquisaRecibo);

PesquisaRecibo::PesquisaRecibo(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaRecibo"), QStringLiteral("Tela de Consulta"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    setSizeTwips(11280, 5250);
    const auto titulo = [this](const char *nome, const QString &texto, int left) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        place(l, left, 120, 1500, 255);
        return l;
    };
    QLabel *label8 = titulo("Label8", QStringLiteral("Nº Recibo"), 120);
    QLabel *label1 = titulo("Label1", QStringLiteral("Data"), 9480);
    LstDocumento = new QListWidget(this);
    LstDocumento->setObjectName(QStringLiteral("LstDocumento"));
    LstDocumento->setFont(fonteFixa(9));
    LstDocumento->setSelectionMode(QAbstractItemView::SingleSelection);
    place(LstDocumento, 120, 420, 11040, 3720);
    setMensagemGeometry(0, 4200, 11280, 255);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    CmdVoltar->setIconSize(QSize(32, 32));
    CmdVoltar->setFocusPolicy(Qt::StrongFocus);
    place(CmdVoltar, 5212, 4500, 855, 615);

    setDica(this, QStringLiteral("Tela de consulta de recibos. "));
    setDica(LstDocumento, QStringLiteral("Listagem dos registros."));
    setDica(label8, QStringLiteral("Esta coluna informa o nº do documento."));
    setDica(label1, QStringLiteral("Esta coluna informa a data de processamento do documento."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    // A line clicked or moved to hands back its first five characters; a double
    // click or Enter also closes.
    // (The list taking the focus marks a current line without selecting it: that
    // hands nothing back.)
    connect(LstDocumento, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> sel = LstDocumento->selectedItems();
        if (!sel.isEmpty())
            this->ctx().st.CodRecibo = recibos::codigoDaLinha(sel.first()->text());
    });
    connect(LstDocumento, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        this->ctx().st.CodRecibo = recibos::codigoDaLinha(it->text());
    });
    connect(LstDocumento, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        this->ctx().st.CodRecibo = recibos::codigoDaLinha(it->text());
        accept();
    });
    aoEnter(LstDocumento, [this] {
        if (QListWidgetItem *it = LstDocumento->currentItem())
            this->ctx().st.CodRecibo = recibos::codigoDaLinha(it->text());
        accept();
    });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);
    aoEnter(CmdVoltar, [this] { CmdVoltar->click(); });

    carregou_ = abreTabelas(ctx, {QStringLiteral("Recibo")});
    if (!carregou_) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    auto linhas = recibos::linhasPesquisaRecibo(ctx.database());
    if (!linhas.ok())
        mostraErro(ctx, linhas.status);
    {
        const QSignalBlocker calado(LstDocumento);
        LstDocumento->addItems(linhas.value);
        LstDocumento->setCurrentRow(-1);
    }
    LstDocumento->setFocus();
}

} // namespace kelmo
