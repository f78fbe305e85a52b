// "Lançamentos no Caixa": the cash book's entry screen.
#include "finance/caixa/FrmLancCaixa.h"
#include "core/Adiamento.h"
#include "finance/comum/GravacaoNomeada.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/comum/CamposLancamento.h"
#include "platform/report/Formula.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/ForeignCodeField.h"
#include "ui/patterns/VisRelatorio.h"
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

namespace kelmo {

KELMO_FORM(FrmLancCaixa);

using namespace caixa;

namespace {

const QString kAutorizacao = QStringLiteral("Autorizacao");
const QString kHistorico = QStringLiteral("Historico");

QString hojeTexto(AppContext &ctx)
{
    return ctx.today().toString(QStringLiteral("dd/MM/yyyy"));
}

// The amount as the box shows it once confirmed or left ("##,###,##0.00").
QString formataValor(const QString &texto)
{
    const auto m = Money::parse(texto);
    return m ? m->format(2, true) : QString();
}

// What follows a transfer once stored, also when it is found stored after the cash
// book has gone: the question, and the direct bank posting with the entry's date and
// amount.
constexpr const char *SeguimentoRepasse = "caixa.repasse";

void perguntaRepasse(AppContext &ctx, const QVariantMap &dados)
{
    if (msg(ctx, 36, QStringLiteral("Atenção!!! Deseja lançar este repasse na conta corrente?")) != Resp::Yes)
        return;
    const QString data = dados.value(QStringLiteral("data")).toString();
    const QString valor = dados.value(QStringLiteral("valor")).toString();
    ctx.st.Origem = QString::fromLatin1(OrigemRepasse);
    ctx.nav().showModal(QString::fromLatin1(FormRepasse), [valor, data](QWidget *w) {
        w->setProperty(PropOrigem, QString::fromLatin1(OrigemRepasse));
        w->setProperty(PropData, data);
        w->setProperty(PropValor, valor);
    });
}

QString faltaRepasse(const QVariantMap &dados)
{
    return QStringLiteral("O repasse de %1 ainda não foi lançado na conta corrente: lance-o em \"Lançamentos Diretos "
                          "em Conta Corrente\".")
        .arg(dados.value(QStringLiteral("valor")).toString());
}

KELMO_SEGUIMENTO(SeguimentoRepasse, perguntaRepasse, faltaRepasse);

} // namespace

FrmLancCaixa::FrmLancCaixa(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmLancCaixa"), QStringLiteral("Lançamentos no Caixa"))
{
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    setSizeTwips(8895, 4305);
    setFont(fonteFixa());
    criaControles();
    setEstado(Estado::Aguardando);
    escreve(TxtData, hojeTexto(ctx));
    referencia_ = hojeTexto(ctx);
    ligaNumero();
    ligaAutorizador();
    ligaHistorico();
    ligaValor();
    ligaData();

    carregou_ = abreTabelas(ctx, {QStringLiteral("LancCaixa"), kAutorizacao, kHistorico});
    if (!carregou_)
        adia(this, &QDialog::reject);
    else
        focaEntrando(TxtControle); // the number box is entered as the form opens: the next number shows
}

// ---------------------------------------------------------------- controls

void FrmLancCaixa::criaControles()
{
    const auto legenda = [this](const char *nome, const char *texto, int left, int top) {
        QLabel *l = rotulo(QString::fromLatin1(nome), QString::fromUtf8(texto), left, top, 1560);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(p);
        return l;
    };
    legenda("LblCodigo", "Código.......:", 240, 270);
    TxtControle = caixa(QStringLiteral("TxtControle"), 6, 1800, 240, 735, 330);
    legenda("LblAutoriza", "Resp. Lançam.:", 240, 690);
    TxtAutoriza = caixa(QStringLiteral("TxtAutoriza"), 3, 1800, 660, 495, 330);
    CmdPesquisa7 = botaoPesquisa(QStringLiteral("CmdPesquisa7"), 2370, 660, 420, 330);
    LblDescAutoriza = rotulo(QStringLiteral("LblDescAutoriza"), QString(), 2880, 690, 5775);
    legenda("LblHistorico", "Histórico....:", 240, 1110);
    TxtHistorico = caixa(QStringLiteral("TxtHistorico"), 3, 1800, 1080, 495, 330);
    CmdPesquisa11 = botaoPesquisa(QStringLiteral("CmdPesquisa11"), 2370, 1080, 420, 330);
    LblDescHistorico = rotulo(QStringLiteral("LblDescHistorico"), QString(), 2880, 1110, 5775);
    legenda("LblValor", "Valor........:", 240, 1530);
    TxtValor = caixa(QStringLiteral("TxtValor"), 10, 1800, 1500, 1455, 330);
    TxtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    legenda("LblData", "Processamento:", 5700, 1530);
    TxtData = new DateBox(ctx(), this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    TxtData->setFont(fonteFixa());
    place(TxtData, 7320, 1500, 1335, 330);
    corFoco(TxtData, 0, 10);
    legenda("LblObservacao", "Observação:", 240, 1950);
    TxtObservacao = caixa(QStringLiteral("TxtObservacao"), 80, 240, 2220, 8415, 330);
    setMensagemGeometry(0, 2700, 8895, 375);

    criaBotoes(0, 3300, 0);
    CmdImprimir = botaoImprimir(this, QStringLiteral("&Imprime"), [this] {
        fazSaidasPendentes();
        imprime();
    });
    int x = 420;
    for (QToolButton *b : {CmdGravar, CmdAlterar, CmdExcluir, CmdImprimir, CmdLimpar, CmdFechar}) {
        place(b, x, 3300, 855, 855);
        x += 1440;
    }

    const QList<QWidget *> ordem{TxtControle, TxtAutoriza, CmdPesquisa7, TxtHistorico, CmdPesquisa11,
                                 TxtValor,    TxtData,     TxtObservacao, CmdGravar,   CmdAlterar,
                                 CmdExcluir,  CmdLimpar,   CmdFechar,     CmdImprimir};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    setDica(this, QStringLiteral("Tela para lançamentos no caixa."));
    setDica(TxtControle, QStringLiteral("Digite o codigo de controle ou Pressione <Enter> p/ sequencia aleatória."));
    setDica(TxtAutoriza, QStringLiteral("Digite aqui o código do autorizador ou Pressione <Enter> p/ consultar."));
    setDica(TxtHistorico, QStringLiteral("Digite aqui o codigo do histórico ou Pressione <Enter> p/ consultar."));
    setDica(TxtValor, QStringLiteral("Digite aqui o valor do lançamento."));
    setDica(TxtObservacao, QStringLiteral("Digite aqui quaisquer informações sobre o lançamento."));
    setDica(CmdPesquisa7, QStringLiteral("Abre uma janela de consulta de autorizadores cadastrados."));
    setDica(CmdPesquisa11, QStringLiteral("Abre uma janela de consulta de históricos cadastrados."));
}

void FrmLancCaixa::showEvent(QShowEvent *ev)
{
    RegisterForm::showEvent(ev);
    if (!primeira_ || !carregou_)
        return;
    primeira_ = false;
    TxtControle->setFocus();
}

void FrmLancCaixa::setEstado(Estado e)
{
    estado_ = e;
    setModo(e == Estado::Novo ? Modo::Novo : e == Estado::Gravado ? Modo::Existente : Modo::Vazio);
    CmdImprimir->setEnabled(e == Estado::Gravado);
}

// ---------------------------------------------------------------- entry number

void FrmLancCaixa::BuscaCodigo()
{
    auto p = proximoNumero(ctx().database(), PrimeiroDoCaixa);
    if (!p.ok()) {
        proximo_.reset();
        mostraErro(ctx(), p.status);
        return;
    }
    proximo_ = p.value;
}

QString FrmLancCaixa::proposta() const
{
    return proximo_ && cabe(*proximo_) ? formataNumero(*proximo_) : QString();
}

void FrmLancCaixa::ligaNumero()
{
    // Entering always starts over: the screen cleared, the next number proposed (a
    // box waiting for its number keeps the screen). A click empties the box: Enter
    // then proposes the number, read again when its read failed.
    ligaRecomecoDoNumero(
        TxtControle, [this] { limpaCamposFoco(); },
        [this] {
            BuscaCodigo();
            return proposta();
        },
        [this] { setEstado(Estado::Aguardando); }, [this] { esvazia(); });
    aoMudar(TxtControle, [this](const QString &t) {
        if (!ehNumero(t) && !t.isEmpty())
            escreve(TxtControle, QString());
    });
    enterLeDeNovo(TxtControle, [this] {
        BuscaCodigo();
        propoe(TxtControle, proposta());
        return proximo_.has_value();
    });
    aoEnter(TxtControle, [this] {
        if (TxtControle->text().isEmpty())
            propoe(TxtControle, proposta());
        else
            confirmaNumero();
        // No number proposed (the read failed, said already): the focus stays in the box.
        if (!TxtControle->text().isEmpty())
            TxtAutoriza->setFocus();
    });
    aoSair(TxtControle, [this] { confirmaNumero(); });
}

void FrmLancCaixa::confirmaNumero()
{
    // The number proposed, untouched, is worked out again: another workstation may
    // have stored an entry under it since, which is not this entry's to show.
    const bool renovada = renovaProposta(TxtControle, [this] {
        BuscaCodigo();
        return proposta();
    });
    if (TxtControle->text().isEmpty()) {
        // A number whose read failed is read again.
        if (!renovada && !proximo_)
            BuscaCodigo();
        propoe(TxtControle, proposta());
    } else {
        escreve(TxtControle, formataCodigo(TxtControle->text(), LarguraNumero));
        auto r = buscaLancamento(ctx().database(), TxtControle->text());
        if (!r.ok()) {
            mostraErro(ctx(), r.status);
            return;
        }
        if (r.value) {
            MostraDados(*r.value);
            setEstado(Estado::Gravado);
            return;
        }
        propoe(TxtControle, proposta());
    }
    mostrado_.reset();
    if (TxtControle->text().isEmpty()) {
        // No number left to propose: the entry cannot be stored.
        setEstado(Estado::Aguardando);
        if (proximo_)
            msg(ctx(), 16, QString::fromUtf8(TextoNumeroEsgotado));
        return;
    }
    setEstado(Estado::Novo);
}

// The stored entry into the boxes: the copies it holds, not the registers.
void FrmLancCaixa::MostraDados(const Row &r)
{
    const Lancamento l = lancamentoDe(r);
    mostrado_ = l;
    escreve(TxtValor, l.valor ? l.valor->plainText() : QString());
    // A row written elsewhere without its date shows the empty box; the date rule
    // then compares with today.
    const QString data = FormataMascara(l.processamento.isValid() ? Value(l.processamento) : Value::null(), 6);
    escreve(TxtData, data);
    referencia_ = l.processamento.isValid() ? data : hojeTexto(ctx());
    escreve(TxtAutoriza, l.responsavel);
    LblDescAutoriza->setText(l.descresponsavel);
    escreve(TxtHistorico, l.historico);
    LblDescHistorico->setText(l.deschistorico);
    escreve(TxtObservacao, l.observacoes);
}

// ---------------------------------------------------------------- code boxes

// A three-digit code box with its description beside it: no leading blank, the box
// before it filled first, anything but a number emptying it, the description cleared
// with the box.
void FrmLancCaixa::ligaCodigo(QLineEdit *box, QLabel *desc, QLineEdit *anterior)
{
    semBrancoInicial(box);
    exigePreenchido(box, anterior);
    aoMudar(box, [box, desc](const QString &t) {
        if (!t.isEmpty() && !ehNumero(t))
            return escreve(box, QString());
        if (t.isEmpty())
            desc->clear();
    });
}

// Leaving a filled code box: the code written "000" and sought; one not registered
// empties the box, a registered one shows its description (the column `campo`).
// True when the description is shown.
bool FrmLancCaixa::saiCodigo(QLineEdit *box, QLabel *desc, ForeignCodeField *fk, const QString &campo)
{
    if (box->text().isEmpty())
        return false;
    escreve(box, formataCodigo(box->text(), 3));
    auto r = fk->busca(box->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (!r.value) {
        escreve(box, QString());
        return false;
    }
    desc->setText(r.value->text(campo));
    return true;
}

// ---------------------------------------------------------------- authoriser

void FrmLancCaixa::ligaAutorizador()
{
    ligaCodigo(TxtAutoriza, LblDescAutoriza, TxtControle);
    ForeignCodeSpec fk;
    fk.tabela = kAutorizacao;
    fk.indice = QStringLiteral("Autorizacao1");
    fk.largura = 3;
    fk.pergunta = QStringLiteral("ATENÇÃO!!! Este autorizador não está cadastro. Deseja cadastrar?");
    fk.cadastro = QStringLiteral("FrmAutorizadores");
    fk.pesquisa = QStringLiteral("PesquisaAutorizador");
    fk.devolucao = &AppState::CodAutorizador;
    fk.limpaDevolucao = true;
    // Enter: the lookup from the empty box, otherwise the code written "000" and sought.
    aoEnter(TxtAutoriza, [this] {
        if (TxtAutoriza->text().isEmpty()) {
            LblDescAutoriza->clear();
            autorizador_->pesquisa();
            return;
        }
        escreve(TxtAutoriza, formataCodigo(TxtAutoriza->text(), 3));
        autorizador_->confirma();
    });
    autorizador_ = new ForeignCodeField(this, TxtAutoriza, fk);
    // An accepted code is left in CodAutorizador.
    autorizador_->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        LblDescAutoriza->setText(r.text(QStringLiteral("nome")));
        ctx().st.CodAutorizador = TxtAutoriza->text();
        ligaLimpar();
        TxtHistorico->setFocus();
    };
    autorizador_->aoRecusar = [this] {
        escreve(TxtAutoriza, QString());
        TxtAutoriza->setFocus();
    };
    aoSair(TxtAutoriza, [this] {
        if (saiCodigo(TxtAutoriza, LblDescAutoriza, autorizador_, QStringLiteral("nome")))
            ligaLimpar();
    });
    connect(CmdPesquisa7, &QToolButton::clicked, this, [this] {
        escreve(TxtAutoriza, QString());
        autorizador_->pesquisa();
    });
}

// ---------------------------------------------------------------- entry description

void FrmLancCaixa::ligaHistorico()
{
    ligaCodigo(TxtHistorico, LblDescHistorico, TxtAutoriza);
    ForeignCodeSpec fk;
    fk.tabela = kHistorico;
    fk.indice = QStringLiteral("historico1");
    fk.largura = 3;
    fk.pergunta = QStringLiteral("ATENÇÃO!!! Este historico não está cadastro. Deseja cadastrar?");
    fk.cadastro = QStringLiteral("FrmHistorico");
    fk.pesquisa = QStringLiteral("PesquisaHistorico");
    fk.devolucao = &AppState::CodHistorico;
    aoEnter(TxtHistorico, [this] {
        if (TxtHistorico->text().isEmpty())
            return pesquisaHistorico();
        escreve(TxtHistorico, formataCodigo(TxtHistorico->text(), 3));
        historico_->confirma();
    });
    historico_ = new ForeignCodeField(this, TxtHistorico, fk);
    historico_->aoEncontrar = [this](const Row &r, ForeignCodeField::Origem) {
        LblDescHistorico->setText(r.text(QStringLiteral("descricao")));
        TxtValor->setFocus();
    };
    historico_->aoRecusar = [this] {
        escreve(TxtHistorico, QString());
        TxtHistorico->setFocus();
    };
    aoSair(TxtHistorico, [this] { saiCodigo(TxtHistorico, LblDescHistorico, historico_, QStringLiteral("descricao")); });
    connect(CmdPesquisa11, &QToolButton::clicked, this, [this] {
        if (TxtAutoriza->text().isEmpty())
            return TxtAutoriza->setFocus();
        escreve(TxtHistorico, QString());
        pesquisaHistorico();
    });
}

// The entry-description lookup leaves CodHistorico as it finds it: closed without a
// choice, it brings back the code picked or handed back last.
void FrmLancCaixa::pesquisaHistorico()
{
    LblDescHistorico->clear();
    ctx().nav().showModal(QStringLiteral("PesquisaHistorico"));
    escreve(TxtHistorico, formataCodigo(ctx().st.CodHistorico, 3));
    if (TxtHistorico->text().isEmpty()) {
        if (TxtHistorico->isEnabled())
            TxtHistorico->setFocus();
        return;
    }
    auto r = historico_->busca(TxtHistorico->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value)
        return;
    LblDescHistorico->setText(r.value->text(QStringLiteral("descricao")));
    TxtValor->setFocus();
}

// ---------------------------------------------------------------- amount, date, note

void FrmLancCaixa::ligaValor()
{
    exigePreenchido(TxtValor, TxtHistorico);
    ligaCaixaValor(TxtValor, TxtData, [this] { escreve(TxtValor, formataValor(TxtValor->text())); });

    semBrancoInicial(TxtObservacao);
    nomeProprioAoDigitar(TxtObservacao);
    exigePreenchido(TxtObservacao, TxtAutoriza);
    aoEnter(TxtObservacao, [this] {
        if (CmdGravar->isEnabled())
            CmdGravar->setFocus();
        else
            CmdAlterar->setFocus();
    });
}

void FrmLancCaixa::ligaData()
{
    exigePreenchido(TxtData, TxtValor);
    TxtData->setProximo([this] { TxtObservacao->setFocus(); });
    TxtData->setCtrlEnter([] {});
    // The box's own checks in place of the shared one: the date completed, then the
    // level rule against the reference date.
    TxtData->setValidador(
        [this](QString &t) {
            const ChecagemData c = checaData(t, referencia_, nivelDoUsuario(ctx()), ctx().today());
            if (!c.aceita) {
                msg(ctx(), 16, c.mensagem, true);
                // A save clicked while the box was being left stops here, without a
                // second message about the box it has just emptied.
                dataRecusada_ = true;
                adia(this, [this] { dataRecusada_ = false; });
                return false;
            }
            t = c.texto;
            return true;
        },
        DateBox::Aviso::DoValidador);
}

// ---------------------------------------------------------------- clearing

void FrmLancCaixa::esvazia()
{
    mostrado_.reset();
    escreve(TxtControle, QString());
    escreve(TxtAutoriza, QString());
    LblDescAutoriza->clear();
    escreve(TxtHistorico, QString());
    LblDescHistorico->clear();
    escreve(TxtValor, QString());
    escreve(TxtData, hojeTexto(ctx()));
    referencia_ = hojeTexto(ctx());
    escreve(TxtObservacao, QString());
}

void FrmLancCaixa::limpaCampos()
{
    esvazia();
    focaEntrando(TxtControle);
}

void FrmLancCaixa::limpaCamposFoco()
{
    esvazia();
    limpaCores();
}

void FrmLancCaixa::limpa()
{
    setEstado(Estado::Aguardando);
    limpaCampos();
}

// ---------------------------------------------------------------- save, alter, delete

bool FrmLancCaixa::checaCampos()
{
    if (TxtControle->text().isEmpty()) {
        aviso(QStringLiteral("O campo referente ao codigo do lançamento não deve ficar vazio."), TxtControle);
        return false;
    }
    if (TxtAutoriza->text().isEmpty()) {
        aviso(QStringLiteral("O campo referente ao responsável pelo lançamento não deve ficar vazio."), TxtAutoriza);
        return false;
    }
    if (TxtHistorico->text().isEmpty()) {
        aviso(QStringLiteral("O campo referente ao histórico não deve ficar vazio."), TxtHistorico);
        return false;
    }
    if (TxtValor->text().isEmpty() || TxtValor->text() == u"0,00") {
        aviso(QStringLiteral("O campo referente ao valor do lançamento não deve ficar vazio."), TxtValor);
        return false;
    }
    return checaDataAoGravar();
}

// The date as the box checks it on leaving; an empty box is refused too. A date left
// partly typed, or that is none, is refused first with the entry kept as typed.
bool FrmLancCaixa::checaDataAoGravar()
{
    if (dataRecusada_)
        return false;
    if (!exigeDataInteira(ctx(), TxtData, QString::fromUtf8(TextoDataInvalida)))
        return false;
    const ChecagemData c =
        checaData(TxtData->texto(), referencia_, nivelDoUsuario(ctx()), ctx().today(), true);
    if (c.aceita) {
        escreve(TxtData, c.texto);
        return true;
    }
    msg(ctx(), 16, c.mensagem, true);
    escreve(TxtData, QString::fromLatin1(DataVazia));
    TxtData->setFocus();
    return false;
}

Lancamento FrmLancCaixa::lancamento() const
{
    Lancamento l;
    l.codigo = TxtControle->text();
    l.valor = Money::parse(TxtValor->text());
    l.processamento = lerData(TxtData->texto());
    l.responsavel = formataCodigo(TxtAutoriza->text(), 3);
    l.descresponsavel = LblDescAutoriza->text();
    l.historico = TxtHistorico->text();
    l.deschistorico = LblDescHistorico->text();
    l.observacoes = TxtObservacao->text();
    return l;
}

void FrmLancCaixa::grava()
{
    if (!permite(ctx().st.PermiteGravar))
        return;
    if (!checaCampos())
        return;
    Lancamento l;
    // The entry as typed, without the number its save takes: what tells it from another.
    const Lancamento digitado = lancamento();
    const QString chave = chaveDosCampos({digitado.valor ? digitado.valor->format() : QString(),
                                          TxtData->texto(), digitado.responsavel, digitado.historico,
                                          digitado.observacoes});
    // A transfer is followed by its direct bank posting, even when found stored later.
    Seguimento seguimento;
    if (digitado.historico == QLatin1String(HistoricoRepasse))
        seguimento = {QString::fromLatin1(SeguimentoRepasse),
                      {{QStringLiteral("data"), TxtData->texto()},
                       {QStringLiteral("valor"), digitado.valor ? digitado.valor->format(2, true) : QString()}}};
    // An earlier save whose outcome was not known is settled before the number is read.
    const Resultado r = repeteGravacao(
        [&] {
            const Digitado tela{chave, nomeDoRegistro(QStringLiteral("lançamento"), TxtControle->text(), digitado.valor),
                                &seguimento};
            return gravaNomeadaDoDono(ctx(), this, tela, [&](QString &nome) {
                BuscaCodigo();
                escreve(TxtControle, proposta());
                l = lancamento();
                const Resultado feito = gravaLancamento(ctx().database(), l, PrimeiroDoCaixa);
                nome = nomeDoRegistro(QStringLiteral("lançamento"), l.codigo, l.valor);
                return feito;
            });
        },
        [this](const DbStatus &st) {
            if (st.text() == QString::fromUtf8(TextoNumeroEsgotado)) {
                msg(ctx(), 16, st.text());
                return false;
            }
            if (avisaSemNovaTentativa(ctx(), QStringLiteral("ATENÇÃO!!! Ocorreu um erro na gravação deste registro."), st))
                return false;
            const QString crlf = QStringLiteral("\r\n");
            return msg(ctx(), 20,
                       QStringLiteral("ATENÇÃO!!! Ocorreu um erro na gravação deste registro.") + crlf + u'\''
                           + motivoFalha(st) + u'\'' + crlf + QStringLiteral("Deseja tentar a gravação novamento?"))
                == Resp::Yes;
        });
    // An entry that was not stored stays on the screen.
    if (!r.feito())
        return;
    escreve(TxtControle, l.codigo);
    rodaSeguimento(ctx(), seguimento);
    limpaCampos();
    CmdGravar->setEnabled(false);
    CmdLimpar->setEnabled(false);
}

void FrmLancCaixa::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (!checaCampos())
        return;
    const QString codigo = formataCodigo(TxtControle->text(), LarguraNumero);
    Lancamento l = lancamento();
    l.codigo = codigo;
    // An earlier operation of this screen whose outcome was not known is settled
    // first; this alteration found done, the form goes on as after it. The entry
    // is told apart by what was typed.
    const Resultado r = gravaDoDono(
        ctx(), this,
        [&]() -> Resultado {
            std::optional<qint64> regId;
            if (mostrado_ && mostrado_->codigo == codigo) {
                regId = mostrado_->regId;
            } else {
                auto achado = buscaLancamento(ctx().database(), codigo);
                if (!achado.ok())
                    return Resultado::falha(achado.status);
                if (!achado.value)
                    return {Desfecho::NaoEncontrado, {}};
                regId = achado.value->regId();
            }
            const DbStatus st = alteraLancamento(ctx(), *regId, l);
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = nomeDoRegistro(QStringLiteral("lançamento"), codigo, l.valor), .chave = {},
         .tipo = TipoGravacao::Alteracao});
    if (r.desfecho == Desfecho::Falhou) {
        mostraErro(ctx(), r.status);
        // Not known whether it was altered, or found not done: the entry stays on the screen.
        if (ficaComoTentada(r.status))
            return;
    }
    setEstado(Estado::Aguardando);
    limpaCampos();
}

void FrmLancCaixa::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    const auto desliga = [this] {
        for (QToolButton *b : {CmdExcluir, CmdAlterar, CmdImprimir, CmdLimpar})
            b->setEnabled(false);
        if (!CmdGravar->isEnabled())
            estado_ = Estado::Aguardando;
    };
    if (!confirmaExclusao()) {
        desliga();
        limpaCamposFoco();
        return;
    }
    // An earlier deletion whose outcome was not known is settled first: this one
    // found done goes on as deleted now. The entry is told apart by its number.
    const Lancamento l = lancamento();
    const QString codigo = formataCodigo(l.codigo, LarguraNumero);
    const Resultado r = gravaDoDono(ctx(), this, [&] { return excluiLancamento(ctx().database(), l.codigo); },
                                    {.nome = nomeDoRegistro(QStringLiteral("lançamento"), codigo, l.valor),
                                     .chave = codigo,
                                     .tipo = TipoGravacao::Exclusao});
    if (r.desfecho == Desfecho::Falhou) {
        mostraErro(ctx(), r.status);
        // Not known whether it was deleted, or found not done: the entry stays on the screen.
        if (ficaComoTentada(r.status))
            return;
    } else if (r.feito()) {
        BuscaCodigo();
    }
    desliga();
    limpaCampos();
}

// ---------------------------------------------------------------- voucher

void FrmLancCaixa::imprime()
{
    VisRelatorio vis(ctx());
    vis.setTitle(QString::fromUtf8(TituloComprovante));
    vis.setFileName(BuscaDiretorioBanco(ctx()) + QString::fromLatin1(ArquivoComprovante));
    vis.setDataFile(ctx().database().name());
    vis.setSelectionFormula(report::sel::compara(report::sel::campo(QStringLiteral("LancCaixa.Codigo")),
                                                 QStringLiteral("="), Value(TxtControle->text())));
    vis.Visualizar();
}

} // namespace kelmo
