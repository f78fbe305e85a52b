// The issued-cheque lookup "Pesquisa de Cheques Emitidos": the cheques of the
// account in CodBanco, CodAgencia and CodConta, with their total; the number of the
// chosen one goes back in NumCheque.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/comum/PesquisaLinhas.h"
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
    const LetraPesquisa letra;
    const int larguraLista = letra.larguraLista(58);
    const int largura = larguraLista + 240;
    setSizeTwips(largura, 5295);

    // The column captions stand over the columns of the lines.
    const struct {
        const char *nome, *texto;
        int posicao; // character of the line where the column begins (the first is 1)
    } titulos[] = {{"Lbls1", "Cheque", 1}, {"Lbls0", "Processamento", 16}, {"Lbls2", "Vencimento", 31},
                   {"Lbls3", "Valor", 51}};
    for (const auto &t : titulos)
        tituloColuna(this, letra, t.nome, QString::fromUtf8(t.texto), t.posicao, 240, 14);
    LstDocumento = listaDocumentos(this, letra, 540, larguraLista, 3360);
    CmdVoltar = rodapePesquisa(*this, largura);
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
    // Cheques that could not be read are said once and the lookup does not open:
    // they are never shown as none.
    if (!r.ok()) {
        mostraFalhaLeitura(ctx, r.status);
        naoAbre();
        return;
    }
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
