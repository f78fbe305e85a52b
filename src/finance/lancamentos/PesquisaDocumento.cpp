// The two entry lookups of the bank-account entry screen: the entries of one
// account and one history (PesquisaDocumento), and the entries of one account under
// every history (PesquisaDocumentoG). One dialog and one line builder; each lookup
// reads its rows with its own bound query.
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/comum/PesquisaLinhas.h"
#include "finance/lancamentos/LancamentoRegras.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace lancamentos;

class PesquisaDocumentoBase : public FormBase {
    Q_OBJECT
public:
    PesquisaDocumentoBase(AppContext &ctx, QWidget *parent, const QString &nome, bool geral);

    QRadioButton *OptNConciliado, *OptGeral, *OptConciliado;
    QListWidget *LstDocumento;
    QToolButton *CmdVoltar;

    Opcao opcao() const { return opcao_; }

private:
    void preenche(Opcao o);
    void devolve();
    const bool geral_;
    Opcao opcao_ = Opcao::NaoConciliados;
};

PesquisaDocumentoBase::PesquisaDocumentoBase(AppContext &ctx, QWidget *parent, const QString &nome, bool geral)
    : FormBase(ctx, parent, nome, QStringLiteral("Tela de Consulta")), geral_(geral)
{
    setKeyTiming(KeyTiming::OnRelease);
    setEnterMovesOn(false);
    const LetraPesquisa letra;
    const int larguraLista = letra.larguraLista(geral ? 90 : 65);
    const int largura = larguraLista + 240;
    setSizeTwips(largura, 5295);

    auto *moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    moldura->setFrameShadow(QFrame::Sunken);
    place(moldura, 120, 60, larguraLista, 435);
    auto opcao = [&](const char *objeto, const QString &texto, int l, int w) {
        auto *b = new QRadioButton(texto, this);
        b->setObjectName(QString::fromLatin1(objeto));
        b->setFont(letra.negrito);
        place(b, l, 120, w, 315);
        return b;
    };
    const int terco = larguraLista / 3;
    OptNConciliado = opcao("OptNConciliado", QStringLiteral("Documentos não Conciliados"), 240, terco);
    OptGeral = opcao("OptGeral", QStringLiteral("Geral"), 240 + terco, terco - 240);
    OptConciliado = opcao("OptConciliado", QStringLiteral("Documentos Conciliados"), 120 + 2 * terco, terco);

    // The column captions stand over the columns of the lines.
    struct Titulo {
        const char *nome, *texto, *dica;
        int posicao; // character of the line where the column begins (the first is 1)
    };
    const int d = geral ? 25 : 0;
    QList<Titulo> titulos;
    if (geral)
        titulos << Titulo{"Label6", "Histórico", nullptr, 1};
    titulos << Titulo{"Label8", "Nº Documento", "Esta coluna informa o nº do documento.", d + 1}
            << Titulo{"Label1", "Data Proces.", "Esta coluna informa a data de processamento do documento.", d + 14}
            << Titulo{"Label2", "Data Venc.", "Esta coluna informa a data de vencimento do documento.", d + 27}
            << Titulo{"Label3", "Baixado", "Esta coluna informa se o documento já foi baixado ou conciliado.", d + 39}
            << Titulo{"Label4", "Valor", "Esta coluna informa o valor do documento.", d + 48}
            << Titulo{"Label5", "Proced.",
                      "Esta coluna informa se o doc. foi digitado no conta corrente 'CC' ou contas a pagar 'CP'.",
                      d + 62};
    for (const Titulo &t : titulos) {
        QLabel *l = tituloColuna(this, letra, t.nome, QString::fromUtf8(t.texto), t.posicao, 600, 13);
        if (t.dica)
            setDica(l, QString::fromUtf8(t.dica));
    }

    LstDocumento = listaDocumentos(this, letra, 900, larguraLista, 3000);
    LstDocumento->setSortingEnabled(false);
    CmdVoltar = rodapePesquisa(*this, largura);

    setTabOrder(CmdVoltar, LstDocumento);
    setTabOrder(LstDocumento, OptNConciliado);
    setTabOrder(OptNConciliado, OptGeral);
    setTabOrder(OptGeral, OptConciliado);

    setDica(nullptr, QStringLiteral("Tela de consulta de documentos."));
    setDica(OptNConciliado, QStringLiteral("Seleciona todos os registros que não foram conciliados."));
    setDica(OptConciliado, QStringLiteral("Seleciona todos os registros que já foram conciliados."));
    setDica(OptGeral, QStringLiteral("Seleciona todos os registros."));
    setDica(LstDocumento, QStringLiteral("Listagem dos registros."));
    setDica(CmdVoltar, QStringLiteral("Volta a tela anterior."));

    connect(OptNConciliado, &QRadioButton::clicked, this, [this] { preenche(Opcao::NaoConciliados); });
    connect(OptGeral, &QRadioButton::clicked, this, [this] { preenche(Opcao::Geral); });
    connect(OptConciliado, &QRadioButton::clicked, this, [this] { preenche(Opcao::Conciliados); });
    // A line selected (a click, the arrow keys) hands its keys back at once.
    connect(LstDocumento, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            devolve();
    });
    connect(LstDocumento, &QListWidget::itemClicked, this, [this] { devolve(); });
    connect(LstDocumento, &QListWidget::itemDoubleClicked, this, [this] {
        devolve();
        accept();
    });
    aoEnter(LstDocumento, [this] {
        devolve();
        accept();
    });
    connect(CmdVoltar, &QToolButton::clicked, this, &QDialog::reject);

    OptNConciliado->setChecked(true);
    preenche(Opcao::NaoConciliados);
    CmdVoltar->setFocus();
}

void PesquisaDocumentoBase::preenche(Opcao o)
{
    opcao_ = o;
    const QSignalBlocker bloqueio(LstDocumento);
    LstDocumento->clear();
    for (QRadioButton *b : {OptNConciliado, OptGeral, OptConciliado}) {
        QFont f = b->font();
        f.setUnderline((b == OptNConciliado && o == Opcao::NaoConciliados) || (b == OptGeral && o == Opcao::Geral)
                       || (b == OptConciliado && o == Opcao::Conciliados));
        b->setFont(f);
    }
    const AppState &st = ctx().st;
    auto r = geral_ ? documentosDaContaG(ctx().database(), st.CodBanco, st.CodAgencia, st.CodConta, o)
                    : documentosDaConta(ctx().database(), st.CodBanco, st.CodAgencia, st.CodConta, st.CodHistorico, o);
    if (!r.ok()) {
        // The lookup of one history says why; the other lists nothing, silently.
        if (!geral_)
            mostraErro(ctx(), r.status);
        return;
    }
    QStringList linhas;
    linhas.reserve(r.value.size());
    for (const Row &e : std::as_const(r.value))
        linhas << linhaDocumento(e, geral_);
    LstDocumento->addItems(linhas);
    LstDocumento->setCurrentRow(-1);
}

void PesquisaDocumentoBase::devolve()
{
    QListWidgetItem *it = LstDocumento->currentItem();
    const QString linha = it && it->isSelected() ? it->text() : QString();
    AppState &st = ctx().st;
    if (geral_)
        st.CodHistorico = historicoDaLinha(linha);
    st.CodDocumento = documentoDaLinha(linha, geral_);
}

class PesquisaDocumento : public PesquisaDocumentoBase {
public:
    PesquisaDocumento(AppContext &ctx, QWidget *parent)
        : PesquisaDocumentoBase(ctx, parent, QStringLiteral("PesquisaDocumento"), false)
    {
    }
};

class PesquisaDocumentoG : public PesquisaDocumentoBase {
public:
    PesquisaDocumentoG(AppContext &ctx, QWidget *parent)
        : PesquisaDocumentoBase(ctx, parent, QStringLiteral("PesquisaDocumentoG"), true)
    {
    }
};

KELMO_FORM(PesquisaDocumento);
KELMO_FORM(PesquisaDocumentoG);

} // namespace kelmo

#include "PesquisaDocumento.moc"
