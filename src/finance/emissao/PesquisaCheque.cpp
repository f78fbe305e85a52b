// The issued-cheque lookup "Pesquisa de Cheques Emitidos": the cheques of the
// account in CodBanco, CodAgencia and CodConta, with their total; the number of the
// chosen one goes back in NumCheque.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/emissao/EmissaoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace kelmo {

class PesquisaCheque : public FormBase {
    Q_OBJECT
public:
    PesquisaCheque(AppContext &ctx, QWidget *parent);

    QListWidget *LstDocumento;
    QToolButton *CmdVoltar;

private:
    void escolhe();
};

PesquisaCheque::PesquisaCheque(AppContext &ctx, QWidget *parent)
    : FormBase(ctx, parent, QStringLiteral("PesquisaCheque"), QStringLiteral("Pesquisa de Cheques Emitidos"))
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    QFont lista(QStringLiteral("Courier New"));
    lista.setPointSizeF(9.75);
    lista.setStyleHint(QFont::Monospace);
    QFont negrito = lista;
    negrito.setBold(true);
    const int letra = QFontMetrics(lista).horizontalAdvance(u'0') * 15; // twips per character
    const int larguraLista = 58 * letra + 600;
    const int largura = larguraLista + 240;
    setSizeTwips(largura, 5295);

    // The column captions stand over the columns of the lines.
    const struct {
        const char *nome, *texto;
        int posicao; // character of the line where the column begins (the first is 1)
    } titulos[] = {{"Lbls1", "Cheque", 1}, {"Lbls0", "Processamento", 16}, {"Lbls2", "Vencimento", 31},
                   {"Lbls3", "Valor", 51}};
    for (const auto &t : titulos) {
        auto *l = new QLabel(QString::fromUtf8(t.texto), this);
        l->setObjectName(QString::fromLatin1(t.nome));
        l->setFont(negrito);
        place(l, 180 + (t.posicao - 1) * letra, 240, 14 * letra, 255);
    }
    LstDocumento = new QListWidget(this);
    LstDocumento->setObjectName(QStringLiteral("LstDocumento"));
    LstDocumento->setFont(lista);
    place(LstDocumento, 120, 540, larguraLista, 3360);
    setMensagemGeometry(0, 3960, largura, 255);
    CmdVoltar = new QToolButton(this);
    CmdVoltar->setObjectName(QStringLiteral("CmdVoltar"));
    CmdVoltar->setText(QStringLiteral("Voltar"));
    CmdVoltar->setFocusPolicy(Qt::StrongFocus);
    place(CmdVoltar, (largura - 855) / 2, 4320, 855, 615);
    setTabOrder(LstDocumento, CmdVoltar);

    setDica(nullptr, QStringLiteral("Tela de consulta de cheques."));
    setDica(LstDocumento, QStringLiteral("Listagem dos cheques."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    // A single click chooses nothing; a double click or Enter chooses.
    connect(LstDocumento, &QListWidget::itemDoubleClicked, this, [this] { escolhe(); });
    aoEnter(LstDocumento, [this] { escolhe(); });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);

    const AppState &st = ctx.st;
    auto r = emissao::linhasCheques(ctx.database(), st.CodBanco, st.CodAgencia, st.CodConta);
    if (!r.ok())
        mostraErro(ctx, r.status);
    LstDocumento->addItems(r.value);
    LstDocumento->setCurrentRow(-1);
    LstDocumento->setFocus();
}

void PesquisaCheque::escolhe()
{
    QListWidgetItem *it = LstDocumento->currentItem();
    ctx().st.NumCheque = it && it->isSelected() ? it->text().left(10) : QString();
    accept();
}

KELMO_FORM(PesquisaCheque);

} // namespace kelmo

#include "PesquisaCheque.moc"
