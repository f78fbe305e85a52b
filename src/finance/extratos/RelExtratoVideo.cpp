/*
 * Shows a bank statement in a viewer window and prints it as one document. The constructor lays
 * out the list, the heads and the account row; setSelecao then fills the boxes and installs the
 * listing the derived class creates. ListagemExtrato serves listings whose lines a function reads
 * from the database. Printing takes a path of its own: imprimeExtrato hands the derived class's
 * imprimeEm to imprimeExtratoEm, which picks the destination, ends the document and reports
 * failures. setSelecao has to come before printing, which takes the account from selecao_.
 */
#include "finance/extratos/RelExtratoVideo.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "ui/patterns/TitulosDeColunas.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kelmo {

// The lines are all read before inicio() is called, so a failed read returns its status with
// nothing put into the output.
DbStatus ListagemExtrato::constroi(SaidaListagem &saida)
{
    auto l = linhas_();
    if (!l.ok())
        return l.status;
    saida.inicio();
    for (const QString &t : std::as_const(l.value))
        saida.linha(t);
    return DbStatus();
}

FormularioVideo::Cabeca RelExtratoVideo::cabeca(const QString &texto, int de, int ate, Qt::Alignment lado)
{
    return {texto, de, ate, lado};
}

// The listing is not created here: criaListagem is pure virtual and the derived object does not
// exist yet while this constructor runs, so setSelecao does it later.
RelExtratoVideo::RelExtratoVideo(AppContext &ctx, QWidget *parent, const QString &nome, int largura,
                                 const QList<Cabeca> &cabecas)
    : FormularioVideo(ctx, parent, nome)
{
    const int altura = 6300;
    monta(largura, altura, cabecas);
    // The second line of each entry: its number and its note.
    QList<TituloDeColuna> segunda;
    for (const Cabeca &c : {cabeca(QStringLiteral("Número"), 1, 10, Qt::AlignRight),
                            cabeca(QStringLiteral("Observações"), 14, 43, Qt::AlignLeft)}) {
        auto *l = new QLabel(c.texto, this);
        l->setObjectName(QStringLiteral("Lbl") + c.texto);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // Left and width are zero at this point; the character columns the head belongs to go to
        // TitulosDeColunas below, together with the label.
        place(l, 0, 345, 0, 240);
        segunda << TituloDeColuna{l, c.de, c.ate, c.lado};
    }
    // In twips, the list runs from 600 down to 5160 (6300 - 1140), leaving 60 free above the
    // account row at 5220 (6300 - 1080).
    place(LstDescricao, 60, 600, largura - 120, altura - 600 - 1140);
    new TitulosDeColunas(LstDescricao, segunda);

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

    // Releasing any mouse button over the close button closes the viewer.
    fechaSoComMouse(this, CmdFechar, FechaBotao::Qualquer, FechaTeclado::Nada);
    // The print has a layout of its own, not the list's.
    disconnect(CmdImpressora, &QPushButton::clicked, this, &FormularioVideo::imprime);
    // Were imprime still connected, one click would print the list as well as the statement.
    connect(CmdImpressora, &QPushButton::clicked, this, [this] { imprimeExtrato(); });
}

void RelExtratoVideo::setSelecao(const extratos::Selecao &s)
{
    selecao_ = s;
    TxtDataInicial->setText(s.dataInicial);
    TxtDataFinal->setText(s.dataFinal);
    LblBanco->setText(s.banco);
    LblAgencia->setText(s.agencia);
    LblConta->setText(s.conta);
    setListagem(criaListagem(s));
}

bool RelExtratoVideo::imprimeExtrato()
{
    BusyCursor ocupado(ctx(), Ponteiro::Forma::SetaAmpulheta);
    // A copy takes the dates of the boxes, so selecao_ keeps the period the viewer was opened on.
    extratos::Selecao s = selecao_;
    s.dataInicial = TxtDataInicial->text();
    s.dataFinal = TxtDataFinal->text();
    return imprimeExtratoEm(ctx(), destinoImpressao, windowTitle(),
                            [&](ImpressaoPagina &p) { return imprimeEm(p, s); });
}

bool imprimeExtratoEm(AppContext &ctx, ImpressaoPagina *destino, const QString &trabalho,
                      const std::function<DbStatus(ImpressaoPagina &)> &corpo)
{
    // Holds a job only when no destination was given. A destination passed in stays the caller's
    // property, yet it is ended or abandoned here just the same.
    std::unique_ptr<ImpressaoPagina> propria;
    if (!destino)
        propria = std::make_unique<ImpressaoPagina>(ctx, trabalho);
    ImpressaoPagina &p = destino ? *destino : *propria;
    DbStatus st = corpo(p);
    if (!st.ok()) {
        // The job is dropped before the message appears, and fimDocumento is not reached on this
        // path.
        p.abandona();
        mostraErro(ctx, st);
        return false;
    }
    QString erro;
    if (!p.fimDocumento(&erro)) {
        if (erro.trimmed().isEmpty())
            erro = QStringLiteral("A impressora não informou o motivo.");
        msg(ctx, 48, QStringLiteral("Não foi possível imprimir.\r") + erro);
        return false;
    }
    return true;
}

} // namespace kelmo
