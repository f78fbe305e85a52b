/*
 * Runs the conversation that prints a cheque: its face, the remarks on its back and as many copies
 * as the user wants, each a document of its own. DialogoImpressaoCheque asks the questions,
 * prepares the data once and hands it to the print functions, which take a page from the
 * ImpressoraCheque given, draw on it and end it. One printer holds just its current page; the
 * other keeps its pages and can fail chosen ones by number. A failed document is reported and
 * abandoned, and the conversation goes on.
 */
#include "finance/impcheque/ImpressaoChequeRegras.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include "finance/bancos/AgenciaRegras.h"

namespace kelmo::impcheque {

ImpressaoPagina &ImpressoraAplicacao::novoDocumento(const QString &nome)
{
    // Replacing `atual_` destroys the page before it, so a reference from an earlier call must not
    // be used after this one.
    atual_ = std::make_unique<ImpressaoPagina>(ctx_, nome);
    return *atual_;
}

ImpressaoPagina &ImpressoraGravadora::novoDocumento(const QString &)
{
    // Each page sits behind its own pointer, so references already handed out stay good as the
    // list grows.
    documentos.push_back(std::make_unique<ImpressaoPagina>());
    return *documentos.back();
}

// Pages are matched by address and numbered from 1 in order of creation, whatever their kind:
// after a face and a back, the first copy is 3. A page not in the list gives 0.
int ImpressoraGravadora::numero(const ImpressaoPagina &p) const
{
    for (size_t i = 0; i < documentos.size(); ++i)
        if (documentos[i].get() == &p)
            return int(i) + 1;
    return 0;
}

bool ImpressoraGravadora::papel(ImpressaoPagina &p, QSizeF tamanho)
{
    if (recusaPapel.contains(numero(p)))
        return false;
    return p.setTamanhoPapel(tamanho);
}

bool ImpressoraGravadora::termina(ImpressaoPagina &p, QString *erro)
{
    // A failure chosen here never reaches fimDocumento, so the page is not ended by this call;
    // `erro` may be null.
    if (falhaNoFim.contains(numero(p))) {
        if (erro)
            *erro = erroFalha;
        return false;
    }
    return p.fimDocumento(erro);
}

// The pointers are borrowed: the pages still belong to `documentos` and last no longer than it
// does.
QList<const ImpressaoPagina *> ImpressoraGravadora::impressos() const
{
    QList<const ImpressaoPagina *> r;
    for (const auto &d : documentos)
        if (d->terminado() && !d->abandonado())
            r << d.get();
    return r;
}

QString textoFalhaImpressora(const QString &descricao)
{
    return QStringLiteral("Ocorreu um problema com a impressora.\r\r") + descricao
        + QStringLiteral("\r\rPor favor, verifique as conecções e a configuração da impressora.");
}

QString textoFalhaCopia(int numero, const QString &descricao)
{
    if (numero == ErroConfiguracaoImpressora)
        return QStringLiteral("A impressora selecionada não oferece condições apropriadas para esta impressão.");
    return QStringLiteral("Erro ") + QString::number(numero) + QStringLiteral(".\r'") + descricao + u'\'';
}

QString textoSemLayout(const QString &banco)
{
    return QStringLiteral("Atenção!!! O sistema não tem o modelo de cheque do banco \"") + banco
        + QStringLiteral("\". O cheque não pode ser impresso.");
}

QString textoExtensoNaoCabe(const QString &banco)
{
    return QStringLiteral("Atenção!!! O valor por extenso não cabe nas duas linhas do cheque do banco ") + banco
        + QStringLiteral(". O cheque não pode ser impresso.");
}

QString textoSemExtenso()
{
    return QStringLiteral(
        "Atenção!!! O valor do cheque não pode ser escrito por extenso. O cheque não pode ser impresso.");
}

// The first reason found wins, so a missing layout hides any trouble with the words. An empty
// result means the cheque may be printed.
QString recusaCheque(const DadosCheque &d, const Preparo &p)
{
    if (!p.temLayout)
        return textoSemLayout(d.Banco);
    if (p.extensoVazio)
        return textoSemExtenso();
    if (!p.extensoCabe())
        return textoExtensoNaoCabe(d.Banco);
    return QString();
}

namespace {

// Ends a drawn document; a refusal abandons it and is reported with the cheque's message.
bool terminaOuRelata(AppContext &ctx, ImpressoraCheque &impressora, ImpressaoPagina &p, std::optional<BusyCursor> &ocupado)
{
    QString erro;
    if (impressora.termina(p, &erro))
        return true;
    // The wait cursor goes before the message opens, so the user does not answer it under an
    // hourglass.
    ocupado.reset();
    msg(ctx, 48, textoFalhaImpressora(erro));
    p.abandona();
    return false;
}

} // namespace

// Draws without consulting recusaCheque; the caller must have done that first. The cursor is held
// in an optional so that terminaOuRelata can drop it early.
bool ImprimeCheque(AppContext &ctx, ImpressoraCheque &impressora, const DadosCheque &d)
{
    std::optional<BusyCursor> ocupado(std::in_place, ctx, Ponteiro::Forma::SetaAmpulheta);
    ImpressaoPagina &p = impressora.novoDocumento(QStringLiteral("Cheque"));
    desenhaCheque(p, d);
    return terminaOuRelata(ctx, impressora, p, ocupado);
}

bool ImprimeVerso(AppContext &ctx, ImpressoraCheque &impressora, const QString &observacao)
{
    std::optional<BusyCursor> ocupado(std::in_place, ctx, Ponteiro::Forma::SetaAmpulheta);
    ImpressaoPagina &p = impressora.novoDocumento(QStringLiteral("Verso do Cheque"));
    desenhaVerso(p, observacao);
    return terminaOuRelata(ctx, impressora, p, ocupado);
}

bool ImprimeCopia(AppContext &ctx, ImpressoraCheque &impressora, const DadosCheque &d, const ChequeImpresso &c)
{
    std::optional<BusyCursor> ocupado(std::in_place, ctx, Ponteiro::Forma::SetaAmpulheta);
    ImpressaoPagina &p = impressora.novoDocumento(QStringLiteral("Cópia do Cheque"));
    int numero = 0;
    QString erro;
    // The paper size is set before anything is drawn. When it is refused, drawing and ending are
    // skipped and `erro` stays empty, which is fine because that message uses no description.
    if (!impressora.papel(p, QSizeF(LarguraCopia, AlturaCopia))) {
        numero = ErroConfiguracaoImpressora;
    } else {
        desenhaCopia(p, d, c);
        if (impressora.termina(p, &erro))
            return true;
        numero = ErroImpressora;
    }
    ocupado.reset();
    msg(ctx, 48, textoFalhaCopia(numero, erro));
    p.abandona();
    return false;
}

// Falls back to `atual` when there is no agency code, when the search fails (after showing the
// error) and when no agency is found.
QString cidadeDaAgencia(AppContext &ctx, const QString &banco, const QString &agencia, const QString &atual)
{
    if (agencia.isEmpty())
        return atual;
    const auto r = bancos::buscaAgencia(ctx, banco, agencia);
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return atual;
    }
    return r.value ? r.value->text(QStringLiteral("cidade")) : atual;
}

ResultadoImpressao DialogoImpressaoCheque(AppContext &ctx, const ChequeImpresso &cheque, ImpressoraCheque &impressora,
                                          const std::function<QString()> &saidaAgencia)
{
    ResultadoImpressao r;
    const bool comNominal = pergunta(ctx, QStringLiteral("Preencher o nominal do cheque?"));
    // Works on a copy: the city found below reaches the caller through the result, not through
    // `cheque`.
    ChequeImpresso c = cheque;
    {
        BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
        // A `saidaAgencia` function, when given, replaces the agency search altogether. The block
        // ends the wait cursor before the next question.
        c.cidadeAgencia = saidaAgencia ? saidaAgencia() : cidadeDaAgencia(ctx, c.banco, c.agencia, c.cidadeAgencia);
    }
    r.cidadeAgencia = c.cidadeAgencia;
    // The question is put only for a post-dated cheque; otherwise the answer is simply false.
    const bool comBomPara = preDatado(c)
        && pergunta(ctx, QStringLiteral("Atenção!!! A data de vencimento que você informou é maior que a data de hoje, "
                                         "classificando assim o cheque como PRÉ-DATADO. Deseja imprimir a data de "
                                         "vencimento do cheque no mesmo?"));
    // Prepared before the print questions, so the result carries the data even if everything is
    // declined, and the face and copies show the same data.
    r.dados = novoDadosCheque(c, comNominal, comBomPara);
    r.preparo = PosicoesBanco(r.dados);

    if (pergunta(ctx, QStringLiteral("Deseja imprimir o cheque?"))) {
        // A refusal stops the face alone; the back and the copies are still offered.
        const QString recusa = recusaCheque(r.dados, r.preparo);
        if (!recusa.isEmpty())
            msg(ctx, 48, recusa, true);
        else
            r.chequeImpresso = ImprimeCheque(ctx, impressora, r.dados);
    }
    if (!c.observacao.isEmpty()
        && pergunta(ctx, QStringLiteral("Deseja imprimir as observações de pagamento no verso do cheque?")))
        r.versoImpresso = ImprimeVerso(ctx, impressora, c.observacao);

    bool mais = pergunta(ctx, QStringLiteral("Deseja imprimir a cópia do cheque?"));
    while (mais) {
        // A failed copy is not counted, yet the question comes again, so the user can retry: three
        // attempts with one failure leave `copias` at 2.
        if (ImprimeCopia(ctx, impressora, r.dados, c))
            ++r.copias;
        mais = pergunta(ctx, QStringLiteral("Deseja imprimir outra cópia do cheque?"), 292);
    }
    return r;
}

ResultadoImpressao DialogoImpressaoCheque(AppContext &ctx, const ChequeImpresso &cheque,
                                          const std::function<QString()> &saidaAgencia)
{
    // This printer, and the page it holds, last only for this one conversation.
    ImpressoraAplicacao impressora(ctx);
    return DialogoImpressaoCheque(ctx, cheque, impressora, saidaAgencia);
}

} // namespace kelmo::impcheque
