#include "finance/extratos/RelExtratoAConciliarVideo.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kelmo {

namespace {

// The statement's list: the entries due in the period with their running balance.
class ListaAConciliar : public Listagem {
public:
    ListaAConciliar(AppContext &ctx, const extratos::Selecao &s) : ctx_(ctx), s_(s) {}
    QString legenda() const override { return extratos::legendaAConciliarVideo(s_); }
    void cabecalho(ImpressaoPagina &) override {}
    DbStatus constroi(SaidaListagem &saida) override
    {
        auto e = extratos::extratoAConciliar(ctx_.database(), s_, extratos::DataSelecao::Vencimento);
        if (!e.ok())
            return e.status;
        saida.inicio();
        for (const QString &l : extratos::listaAConciliar(e.value))
            saida.linha(l);
        return DbStatus();
    }

private:
    AppContext &ctx_;
    const extratos::Selecao s_;
};

// Character columns of the list (Courier New 9) in twips.
constexpr int kCaractere = 108;
constexpr int kMargem = 90;
FormularioVideo::Cabeca cabeca(const char *texto, int de, int ate)
{
    return {QString::fromUtf8(texto), kMargem + (de - 1) * kCaractere, (ate - de + 1) * kCaractere};
}

} // namespace

RelExtratoAConciliarVideo::RelExtratoAConciliarVideo(AppContext &ctx, QWidget *parent)
    : FormularioVideo(ctx, parent, QStringLiteral("RelExtratoAConciliarVideo"))
{
    const int largura = 10500, altura = 6300;
    monta(largura, altura,
          {cabeca("Vencimento", 1, 10), cabeca("Historico", 14, 43), cabeca("Débito", 47, 60),
           cabeca("Crédito", 64, 76), cabeca("Saldo", 80, 92)});
    // The second line of each entry: its number and its note.
    for (const auto &c : {cabeca("Número", 1, 10), cabeca("Observações", 14, 43)}) {
        auto *l = new QLabel(c.texto, this);
        l->setObjectName(QStringLiteral("Lbl") + c.texto);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        place(l, c.esquerda, 345, c.largura, 240);
    }
    place(LstDescricao, 60, 600, largura - 120, altura - 600 - 1140);

    auto rotulo = [this](const QString &texto, int l, int t, int w) {
        auto *x = new QLabel(texto, this);
        place(x, l, t, w, 255);
        return x;
    };
    auto valor = [this](const char *nome, int l, int t, int w) {
        auto *x = new QLabel(this);
        x->setObjectName(QString::fromLatin1(nome));
        x->setFrameShape(QFrame::Panel);
        x->setFrameShadow(QFrame::Sunken);
        place(x, l, t, w, 285);
        return x;
    };
    auto data = [this](const char *nome, int l, int t) {
        auto *x = new QLineEdit(this);
        x->setObjectName(QString::fromLatin1(nome));
        x->setReadOnly(true);
        x->setFocusPolicy(Qt::NoFocus);
        place(x, l, t, 1335, 285);
        return x;
    };
    const int linha = altura - 1080;
    rotulo(QStringLiteral("Banco...:"), 120, linha, 900);
    LblBanco = valor("LblBanco", 1020, linha, 600);
    rotulo(QStringLiteral("Agência.:"), 1800, linha, 900);
    LblAgencia = valor("LblAgencia", 2700, linha, 1335);
    rotulo(QStringLiteral("Conta.....:"), 4200, linha, 1000);
    LblConta = valor("LblConta", 5200, linha, 1815);
    TxtDataInicial = data("TxtDataInicial", 7400, linha);
    TxtDataFinal = data("TxtDataFinal", 8900, linha);

    // The print has a layout of its own, not the list's.
    disconnect(CmdImpressora, &QPushButton::clicked, this, &FormularioVideo::imprime);
    connect(CmdImpressora, &QPushButton::clicked, this, [this] { imprimeExtrato(); });
}

void RelExtratoAConciliarVideo::setSelecao(const extratos::Selecao &s)
{
    selecao_ = s;
    TxtDataInicial->setText(s.dataInicial);
    TxtDataFinal->setText(s.dataFinal);
    LblBanco->setText(s.banco);
    LblAgencia->setText(s.agencia);
    LblConta->setText(s.conta);
    setListagem(std::make_unique<ListaAConciliar>(ctx(), s));
}

bool RelExtratoAConciliarVideo::imprimeExtrato()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    std::unique_ptr<ImpressaoPagina> propria;
    if (!destinoImpressao)
        propria = std::make_unique<ImpressaoPagina>(ctx().printer());
    ImpressaoPagina &p = destinoImpressao ? *destinoImpressao : *propria;
    // The dates of the viewer's own boxes; the account of the selection form.
    extratos::Selecao s = selecao_;
    s.dataInicial = TxtDataInicial->text();
    s.dataFinal = TxtDataFinal->text();
    auto e = extratos::extratoAConciliar(ctx().database(), s, extratos::DataSelecao::Vencimento);
    if (!e.ok()) {
        p.abandona();
        mostraErro(ctx(), e.status);
        return false;
    }
    extratos::PaginaExtrato pg(p, extratos::Variante::AConciliarVideo, {ctx().st.MsgTitulo, s, ctx().now()});
    extratos::imprimeAConciliarVideo(pg, e.value);
    QString erro;
    if (!p.fimDocumento(&erro)) {
        msg(ctx(), 48, QStringLiteral("Não foi possível imprimir.\r") + erro);
        return false;
    }
    return true;
}

KELMO_FORM(RelExtratoAConciliarVideo);

} // namespace kelmo
