/*
 * Settles a payable title: one payment in cash, received cheques, a bank entry or other means is
 * checked, stored and carried into the other records it touches. validaBaixa and calculaTotais
 * work on the values handed to them without touching the database, while efetuaBaixa reads the
 * title again under a lock and makes its writes in one transaction. The payment row goes first
 * because its code marks the received cheques, and the title row read at the start keeps serving
 * the later steps with the values it had before the update. efetuaBaixaPerguntando wraps this in
 * the dialogue with the user: it shows refusals, offers another try after a failed step and picks
 * up a payment found already stored.
 */
#include "finance/payables/BaixaRegras.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "finance/caixa/LancCaixaRegras.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/ledger/BankLedger.h"
#include "finance/payables/TituloRegras.h"

namespace kelmo::pagar {

namespace {
const QString kBaixas = QStringLiteral("ContaPagarBaixa");

// One phrase for each group of writes. A failure that carries a phrase leads
// efetuaBaixaPerguntando to offer another try; failures to open or commit the transaction pass
// nullptr instead and take the branch without a retry.
const char *const FraseGravaBaixa = "Ocorreu um erro na gravação da baixa deste título.";
const char *const FraseAtualizaTitulo = "Ocorreu um erro na efetivação da baixa deste título.";
const char *const FraseCaixa = "Ocorreu um erro no lançamento do troco no caixa.";
const char *const FraseCheques = "Ocorreu um erro na baixa dos cheques selecionados.";
const char *const FraseBanco = "Ocorreu um erro no lançamento na conta corrente.";
const char *const FraseFicha = "Ocorreu um erro no lançamento na ficha do fornecedor.";

Money soma(const std::optional<Money> &a, const std::optional<Money> &b, const std::optional<Money> &c,
           const std::optional<Money> &d)
{
    return ouZero(a) + ouZero(b) + ouZero(c) + ouZero(d);
}

// First column of the first row. The text is empty both when no row matches and when the read
// fails, so callers look at the status before using it; a missing row is not an error.
DbResult<QString> campo(Database &db, const QString &sql, const Params &p)
{
    auto r = db.selectOne(sql, p);
    return {r.value ? r.value->textAt(0) : QString(), r.status};
}

// What a payment by bank cheque hands over: the panel's bank part, and from
// `titulo` (the title as the payment found it) the company, the account and the note.
ChequeHandOver entregaDe(const Pagamento &p, const Row &titulo, const QString &nominal)
{
    // Reads `emBanco` without testing it, so callers must first get true from ofereceCheque.
    // `titulo` may be a row of ContaPagar or of LancContaCorrente: the columns read here have the
    // same names in both.
    ChequeHandOver h;
    h.banco = preenche(p.banco, 3);
    h.descbanco = p.descbanco;
    h.agencia = p.agencia;
    h.descagencia = p.descagencia;
    h.conta = p.conta;
    h.descconta = p.descconta;
    h.cheque = p.documento;
    h.valor = *p.emBanco;
    h.data = p.data;
    h.empresa = titulo.text(QStringLiteral("Empresa"));
    h.descempresa = titulo.text(QStringLiteral("DescEmpresa"));
    h.grupo = titulo.text(QStringLiteral("Grupo"));
    h.descgrupo = titulo.text(QStringLiteral("DescGrupo"));
    h.autoriza = p.autoriza;
    h.descautoriza = p.descautoriza;
    h.observacao = titulo.text(QStringLiteral("Observacao"));
    h.nominal = nominal;
    return h;
}

} // namespace

const char *const TextoExcede = "Os valores informados ultrapassam o valor total a pargar.";
const char *const PerguntaCheque = "Você informou um lançamento em conta corrente com histórico referente a cheque. "
                                   "Deseja emitir o cheque agora?";
const char *const TextoDocumentoBanco =
    "Atenção!!! Este histórico com este número de documento já existe no conta corrente.";

// Example: 100.00 due, 5.00 interest and 2.00 discount make a total of 103.00; 60.00 in cash and
// 40.00 by bank make 100.00 paid and 3.00 remaining. Paying exactly the total is not an excess.
Totais calculaTotais(const std::optional<Money> &devido, const Pagamento &p)
{
    Totais t;
    t.total = ouZero(devido) + ouZero(p.juros) - ouZero(p.desconto);
    t.pago = soma(p.emDinheiro, p.emCheque, p.emBanco, p.emOutros);
    t.restante = t.total - t.pago;
    t.excede = t.pago > t.total;
    return t;
}

// ValorAtual is null as long as nothing was paid, and then the face value is what is due. A stored
// zero is a value and wins over Valor, so a settled title does not fall back to its full amount.
std::optional<Money> devidoDe(const Row &titulo)
{
    auto atual = valorDe(titulo.value(QStringLiteral("ValorAtual")));
    return atual ? atual : valorDe(titulo.value(QStringLiteral("Valor")));
}

// Returns the first refusal in this fixed order, with the box it concerns, or nullopt when the
// payment may go on. efetuaBaixa does not call it and repeats only the excess test, against the
// locked title, so the other checks must be made before the payment is sent there.
std::optional<RecusaBaixa> validaBaixa(const std::optional<Money> &devido, const Pagamento &p)
{
    auto r = [](CampoBaixa c, const char *m) { return std::optional<RecusaBaixa>(RecusaBaixa{c, QString::fromUtf8(m)}); };
    if (!p.data.isValid())
        return r(CampoBaixa::Pagamento, "O campo referente a data de pagamento do documento não deve ficar vazio.");
    if (p.autoriza.isEmpty())
        return r(CampoBaixa::AutorizaP, "O campo referente ao autorizador do pagamento não deve ficar vazio.");
    const Totais t = calculaTotais(devido, p);
    // Tests the sum of the four means, not each one: a single positive amount is enough.
    if (t.pago <= Money())
        return r(CampoBaixa::EmDinheiro, "Você deve informar valores para alguma forma de pagamento.");
    if (t.excede)
        return r(CampoBaixa::EmDinheiro, TextoExcede);
    // The remaining checks concern the bank entry alone. A bank amount that is present but zero
    // still demands these boxes, because efetuaBaixa posts an entry whenever `emBanco` holds a
    // value.
    if (!p.emBanco)
        return std::nullopt;
    if (p.banco.isEmpty())
        return r(CampoBaixa::Banco, "O campo referente ao banco não deve ficar vazio.");
    if (p.agencia.isEmpty())
        return r(CampoBaixa::Agencia, "O campo referente a agência não deve ficar vazio.");
    if (p.conta.isEmpty())
        return r(CampoBaixa::Conta, "O campo referente a conta corrente não deve ficar vazio.");
    if (p.historico.isEmpty())
        return r(CampoBaixa::Historico, "O campo referente ao histórico bancário não deve ficar vazio.");
    if (p.documento.isEmpty())
        return r(CampoBaixa::DocumentoP, "O campo referente ao número do documento não deve ficar vazio.");
    if (p.conciliar != QLatin1String("S") && p.conciliar != QLatin1String("N"))
        return r(CampoBaixa::Conciliar, "Atenção!!! Você deve preencher este campo com 'S' ou 'N'.");
    return std::nullopt;
}

// True also guarantees that `emBanco` holds a value, which entregaDe relies on.
bool ofereceCheque(const Pagamento &p)
{
    return p.emBanco && (p.historico == QLatin1String("001") || p.historico == QLatin1String("031"));
}

// The first read only finds the row's id; the values returned come from the second, made under the
// lock, so a change by another workstation between the two is seen. No value with an ok status
// means the title was not found. The caller needs an open transaction for the lock to last through
// its writes.
DbResult<std::optional<Row>> leTituloPreso(Database &db, const QString &controle)
{
    auto achado = buscaTitulo(db, controle);
    if (!achado.ok() || !achado.value)
        return {std::nullopt, achado.status};
    return db.table(QStringLiteral("ContaPagar")).lockAndRead(achado.value->regId());
}

// Fills only what identifies the title, its supplier and its authoriser; the amount, the date and
// the note are left for the caller to set, as efetuaBaixa does.
PagamentoFicha fichaDoTitulo(const Row &titulo, const QString &controle)
{
    PagamentoFicha f;
    f.controle = controle;
    f.fornecedor = titulo.text(QStringLiteral("Fornecedor"));
    f.descfornecedor = titulo.text(QStringLiteral("DescFornecedor"));
    f.autoriza = titulo.text(QStringLiteral("Autoriza"));
    f.descautoriza = titulo.text(QStringLiteral("DescAutoriza"));
    return f;
}

DbResult<qint64> novoCodigoBaixa(Database &db) { return proximoPeloMaior(db, kBaixas, QStringLiteral("Codigo")); }

// Nullopt with an ok status means the supplier has no row; callers then use the name kept in the
// title, DescFornecedor.
DbResult<std::optional<QString>> descreveFornecedor(Database &db, const QString &codigo)
{
    auto r = db.table(QStringLiteral("Fornecedores")).seek(QStringLiteral("fornecedor1"), {preenche(codigo, 5)});
    if (!r.ok() || !r.value)
        return {std::nullopt, r.status};
    return {r.value->text(QStringLiteral("fornecedor")), {}};
}

// An early answer for the screen, given outside the payment's transaction: another workstation may
// still store the same entry afterwards, which efetuaBaixa learns from the ledger's AlreadyStored.
// Without a document number there is nothing to look up and the answer is false.
DbResult<bool> verificaDocumentoBanco(Database &db, const Pagamento &p)
{
    if (p.documento.isEmpty())
        return {false, {}};
    auto r = db.table(QStringLiteral("LancContaCorrente"))
                 .seek(QStringLiteral("Lancamento2"), {p.banco, p.agencia, p.conta, p.historico, p.documento});
    return {r.value.has_value(), r.status};
}

ResultadoBaixa efetuaBaixa(AppContext &ctx, const Pagamento &p, const InjetaFalha &falha)
{
    using Fim = ResultadoBaixa::Fim;
    Database &db = ctx.database();
    const auto falhou = &resultadoFalho<ResultadoBaixa>;
    const auto recusa = &resultadoRecusado<ResultadoBaixa>;
    // Opened before the first read so that the lock on the title and the writes below share it.
    // Any return before the commit abandons the whole payment, including rows already written by
    // earlier steps.
    Transaction tx(db);
    if (!tx.ok())
        return falhou(nullptr, tx.status());

    // The title, read again under its lock.
    const QString controle = preenche(p.controle, 5);
    auto lido = leTituloPreso(db, controle);
    if (!lido.ok())
        return falhou(FraseAtualizaTitulo, lido.status);
    const std::optional<Row> &titulo = lido.value;
    if (!titulo)
        return recusa(Fim::NaoEncontrado,
                      QStringLiteral("Atenção!!! Este título não se encontra mais cadastrado. O pagamento foi cancelado."));
    // Read under the lock, this keeps two workstations from both settling the title: the second
    // waits or fails on the lock, or finds the flag changed. Anything other than "N" is refused.
    if (titulo->text(QStringLiteral("Baixado")) != QLatin1String("N"))
        return recusa(Fim::JaPago,
                      QStringLiteral("Atenção!!! Este título já foi baixado em outra estação. O pagamento foi cancelado."));
    // Worked out again from the locked row, since a partial payment may have been made after the
    // screen was filled. If it showed 100.00 due and another workstation has paid 60.00, a payment
    // of 50.00 now exceeds the 40.00 left and is refused.
    const Totais totais = calculaTotais(devidoDe(*titulo), p);
    if (totais.excede)
        return recusa(Fim::Excede, QString::fromUtf8(TextoExcede));

    // The payment row.
    ResultadoBaixa r;
    // Interest and discount are stored as zero when absent, whereas an absent means of payment is
    // stored as null, so the row still tells which means were used.
    Row baixa{{QStringLiteral("Controle"), controle},
              {QStringLiteral("Data"), ouNulo(p.data)},
              {QStringLiteral("Valor"), totais.pago},
              {QStringLiteral("Juros"), ouZero(p.juros)},
              {QStringLiteral("Desconto"), ouZero(p.desconto)},
              {QStringLiteral("Autoriza"), p.autoriza},
              {QStringLiteral("EmDinheiro"), ouNulo(p.emDinheiro)},
              {QStringLiteral("EmCheque"), ouNulo(p.emCheque)},
              {QStringLiteral("EmBanco"), ouNulo(p.emBanco)},
              {QStringLiteral("EmOutros"), ouNulo(p.emOutros)}};
    if (p.emBanco) {
        baixa.set(QStringLiteral("Banco"), p.banco);
        baixa.set(QStringLiteral("Agencia"), p.agencia);
        baixa.set(QStringLiteral("Conta"), p.conta);
        baixa.set(QStringLiteral("Documento"), p.documento);
        baixa.set(QStringLiteral("Historico"), p.historico);
    }
    // The new code comes back in `r.codigoBaixa`, which the cheque update further down writes to
    // BaixaCP; this insert therefore has to come first.
    if (DbStatus st = insereNumerado(db, kBaixas, QStringLiteral("ContaPagarBaixa1"), QStringLiteral("Codigo"), 6,
                                     [&] { return novoCodigoBaixa(db); }, baixa, r.codigoBaixa);
        !st.ok())
        return falhou(FraseGravaBaixa, st);
    // Lets a test make the payment fail right after this step, on the same path as a database
    // error. The later calls of `passo` do the same for their steps.
    if (DbStatus st = passo(falha, "baixa"); !st.ok())
        return falhou(FraseGravaBaixa, st);

    // The other means: a cash-book row.
    if (p.emOutros && !p.emOutros->isZero()) {
        auto desc = campo(db, QStringLiteral("SELECT descricao FROM Historico WHERE codigo = ?"), {QStringLiteral("019")});
        if (!desc.ok())
            return falhou(FraseCaixa, desc.status);
        caixa::Lancamento l;
        l.valor = p.emOutros;
        l.processamento = p.data;
        l.responsavel = p.autoriza;
        l.descresponsavel = p.descautoriza;
        l.historico = QStringLiteral("019");
        l.deschistorico = desc.value;
        l.observacoes = QStringLiteral("Baixa de contas a pagar na forma OUTROS.");
        // The entry's code is not set above; it is read from `l` after this call.
        const Resultado c = caixa::gravaLancamento(db, l, caixa::PrimeiroDoPagamento);
        // A result that is not done may still carry an ok status. An error is then made up so that
        // the caller receives a failure and not an ok status.
        if (!c.feito())
            return falhou(FraseCaixa, c.status.ok() ? DbStatus::error(DbCode::Other, QStringLiteral("?")) : c.status);
        r.codigoCaixa = l.codigo;
        if (DbStatus st = passo(falha, "caixa"); !st.ok())
            return falhou(FraseCaixa, st);
    }

    // The title.
    {
        // Interest, discount and amount paid add up over the title's payments, and the balance is
        // taken afresh from the face value, not from ValorAtual. Example: 100.00 with 60.00 paid
        // leaves 40.00 and "N"; a second payment of 45.00 with 5.00 interest gives 100.00 + 5.00 -
        // 105.00 = 0.00 and "S".
        const Money juros = ouZero(valorDe(titulo->value(QStringLiteral("Juros")))) + ouZero(p.juros);
        const Money desconto = ouZero(valorDe(titulo->value(QStringLiteral("Desconto")))) + ouZero(p.desconto);
        const Money pago = ouZero(valorDe(titulo->value(QStringLiteral("ValorPago")))) + totais.pago;
        const Money saldo = ouZero(valorDe(titulo->value(QStringLiteral("Valor")))) + juros - desconto - pago;
        // ValorAtual becomes null unless something was paid, which is what devidoDe expects. The
        // stored note is replaced here, but `titulo` still holds the old one, and the bank entry,
        // the supplier's card and the cheque take theirs from it.
        Row muda{{QStringLiteral("Juros"), juros},
                 {QStringLiteral("Desconto"), desconto},
                 {QStringLiteral("ValorPago"), pago},
                 {QStringLiteral("ValorAtual"), pago > Money() ? Value(saldo) : Value::null()},
                 {QStringLiteral("Baixado"), saldo <= Money() ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("DataPagamento"), ouNulo(p.data)},
                 {QStringLiteral("Observacao"), p.observacaoOutros}};
        if (DbStatus st = db.table(QStringLiteral("ContaPagar")).update(titulo->regId(), muda); !st.ok())
            return falhou(FraseAtualizaTitulo, st);
        if (DbStatus st = passo(falha, "titulo"); !st.ok())
            return falhou(FraseAtualizaTitulo, st);
    }

    // Read before the commit although only the cheque at the end uses the name, so a failed read
    // can still undo the payment and nothing has to be read once it stands.
    auto nome = descreveFornecedor(db, titulo->text(QStringLiteral("Fornecedor")));
    if (!nome.ok())
        return falhou(FraseCheques, nome.status);
    const QString razao = nome.value.value_or(titulo->text(QStringLiteral("DescFornecedor")));

    // The received cheques this workstation chose.
    if (p.emCheque) {
        auto chaves = cheques::chequesSelecionados(ctx);
        if (!chaves.ok())
            return falhou(FraseCheques, chaves.status);
        for (const cheques::ChaveCheque &k : std::as_const(chaves.value)) {
            // The condition on `baixado` makes the test and the change one statement, so a cheque
            // used by another payment meanwhile is not taken again. The parameters follow the
            // placeholders: three new values, then the four parts of the cheque's key.
            auto u = db.exec(QStringLiteral("UPDATE ChequeC SET Pagamento = ?, baixado = 'S', Destino = ?, BaixaCP = ? "
                                            "WHERE codigo = ? AND Agencia = ? AND conta = ? AND cheque = ? "
                                            "AND baixado = 'N'"),
                             Params{ctx.today(), QStringLiteral("Pagamento ") + titulo->text(QStringLiteral("DescFornecedor")),
                                    r.codigoBaixa} + k.params());
            if (!u.ok())
                return falhou(FraseCheques, u.status);
            // A count of zero means the cheque is no longer there or no longer open. The whole
            // payment is refused, and cheques marked earlier in this loop are released with the
            // transaction.
            if (u.value != 1)
                return recusa(Fim::ChequesMudaram,
                              QStringLiteral("Atenção!!! O cheque ") + k.cheque
                                  + QStringLiteral(" selecionado já foi baixado ou excluído. O pagamento foi cancelado."));
        }
        if (DbStatus st = passo(falha, "cheques"); !st.ok())
            return falhou(FraseCheques, st);
    }

    // The bank entry and the account's balances.
    if (p.emBanco) {
        auto tipo = campo(db, QStringLiteral("SELECT Tipo FROM PlanoConta WHERE Codigo = ?"),
                          {titulo->text(QStringLiteral("Grupo"))});
        if (!tipo.ok())
            return falhou(FraseBanco, tipo.status);
        LedgerEntry e;
        // A control number that is not empty makes the ledger treat the entry as a debit whatever
        // its history, and keeps the entry screen from deleting it.
        e.controle = controle;
        e.banco = preenche(p.banco, 3);
        e.descbanco = p.descbanco;
        e.agencia = p.agencia;
        e.descagencia = p.descagencia;
        e.conta = p.conta;
        e.descconta = p.descconta;
        e.historico = p.historico;
        e.deschistorico = p.deschistorico;
        e.documento = p.documento;
        e.data = p.data;
        e.processamento = ctx.today();
        e.valor = *p.emBanco;
        e.empresa = titulo->text(QStringLiteral("Empresa"));
        e.descempresa = titulo->text(QStringLiteral("DescEmpresa"));
        e.grupo = titulo->text(QStringLiteral("Grupo"));
        e.descgrupo = titulo->text(QStringLiteral("DescGrupo"));
        e.tipogrupo = tipo.value;
        e.observacao = titulo->text(QStringLiteral("Observacao"));
        // Anything but "N" counts as reconciled at once, dated with the payment. The ledger then
        // moves the reconciled balance too: 100.00 paid takes 100.00 from both saldoatual and
        // saldocatual and adds 100.00 to totaldebito.
        e.conciliacao = p.conciliar == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S");
        if (e.conciliacao == QLatin1String("S"))
            e.dataconciliacao = p.data;
        // Runs on the same connection, so its own transaction is a savepoint inside `tx`: the
        // entry and the balances stand only if the payment commits.
        BankLedger ledger(ctx);
        const LedgerOutcome o = ledger.post(e);
        // A database failure keeps its status and can be tried again; the ledger's other results
        // are refusals, which end the payment with a text for the user.
        if (o.result == LedgerOutcome::Result::Failed)
            return falhou(FraseBanco, o.status);
        if (o.result == LedgerOutcome::Result::AlreadyStored)
            return recusa(Fim::BancoRecusado, QString::fromUtf8(TextoDocumentoBanco));
        if (!o.done())
            return recusa(Fim::BancoRecusado, o.message());
        if (DbStatus st = passo(falha, "banco"); !st.ok())
            return falhou(FraseBanco, st);
    }

    // The supplier's card.
    PagamentoFicha f = fichaDoTitulo(*titulo, controle);
    f.observacao = titulo->text(QStringLiteral("Observacao"));
    // The supplier's card takes the whole amount paid, over the four means, and not just the bank
    // part.
    f.valor = totais.pago;
    f.data = p.data;
    if (DbStatus st = lancaPagamentoFornecedor(db, f); !st.ok())
        return falhou(FraseFicha, st);
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return falhou(FraseFicha, st);

    // Failing here gives no phrase, because the caller cannot treat it like a failed step: the
    // commit may have reached the database before the error came back.
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(nullptr, st);

    // Only a committed payment offers its cheque, so none is issued for a payment that was undone.
    if (ofereceCheque(p))
        r.cheque = entregaDe(p, *titulo, razao);
    return r;
}

namespace {

// A payment found stored goes on as one made now: the cheque it offers, the title's
// values taken from the bank entry it posted (it holds them as the payment found
// them) and the supplier's name from the title. When they cannot be read the
// payment stands, the failed read is said and no cheque is offered.
ResultadoBaixa comOChequeDaBaixa(AppContext &ctx, const Pagamento &p, ResultadoBaixa r)
{
    if (!ofereceCheque(p))
        return r;
    Database &db = ctx.database();
    // The key has to match the one efetuaBaixa posted, including the bank code brought to three
    // characters. The entry serves as the source because the payment has since replaced the
    // title's own note.
    auto entrada = db.table(QStringLiteral("LancContaCorrente"))
                       .seek(QStringLiteral("Lancamento2"),
                             {preenche(p.banco, 3), p.agencia, p.conta, p.historico, p.documento});
    auto titulo = buscaTitulo(db, p.controle);
    DbResult<std::optional<QString>> nome;
    if (titulo.ok() && titulo.value)
        nome = descreveFornecedor(db, titulo.value->text(QStringLiteral("Fornecedor")));
    // When the title was not found, `nome` was never read and its default status counts as ok.
    // Only the first failed read is shown.
    for (const DbStatus &st : {entrada.status, titulo.status, nome.status}) {
        if (!st.ok()) {
            mostraFalhaLeitura(ctx, st);
            return r;
        }
    }
    // Neither read failed but a row is absent: the payment is returned as it is, with no cheque
    // and no message.
    if (!entrada.value || !titulo.value)
        return r;
    r.cheque = entregaDe(p, *entrada.value,
                         nome.value.value_or(titulo.value->text(QStringLiteral("DescFornecedor"))));
    return r;
}

} // namespace

namespace {

// What follows a payment once stored needs its form (the cheque handed over to the
// cheque issue, the receipt from the screen's boxes): found stored after the form has
// gone, the message names it.
constexpr const char *SeguimentoPagamento = "pagar.pagamento";

QString faltaPagamento(const QVariantMap &d)
{
    QString r;
    if (const QString cheque = d.value(QStringLiteral("cheque")).toString(); !cheque.isEmpty())
        r = QStringLiteral("Se o cheque de %1 deste pagamento ainda não foi emitido, emita-o em \"Emissão de Cheques "
                           "Avulsos\". ")
                .arg(cheque);
    return r + QStringLiteral("O recibo deste pagamento não foi gerado.");
}

// Registered under the same constant that efetuaBaixaPerguntando puts in its `seguimento`; the two
// must stay equal for the text to be found.
KELMO_SEGUIMENTO(SeguimentoPagamento, nullptr, faltaPagamento);

} // namespace

ResultadoBaixa efetuaBaixaPerguntando(AppContext &ctx, const Pagamento &p, const InjetaFalha &falha, QObject *dono)
{
    const std::function<ResultadoBaixa()> paga = [&] { return efetuaBaixa(ctx, p, falha); };
    Money pago;
    for (const auto &m : {p.emDinheiro, p.emCheque, p.emBanco, p.emOutros})
        pago = pago + ouZero(m);
    QVariantMap dados;
    if (p.emCheque && !p.emCheque->isZero())
        dados.insert(QStringLiteral("cheque"), p.emCheque->format(2, true));
    const Seguimento seguimento{QString::fromLatin1(SeguimentoPagamento), dados};
    // Keeps a pointer to `seguimento`, which must therefore outlive every try of the loop below.
    const RegistroDaGravacao registro{
        .nome = nomeDoRegistro(QStringLiteral("pagamento do título"), preenche(p.controle, 5), pago),
        .chave = {},
        .seguimento = &seguimento};
    // Goes round again only when the user accepts another try after a failed step. Each try runs
    // efetuaBaixa from its start, with a new transaction and the title read anew.
    for (;;) {
        ResultadoBaixa r = tentaDoDono(ctx, dono, paga, registro);
        // Tested before the other outcomes: the payment is already in the database, so it must not
        // be made again and only its cheque has to be put together.
        if (r.jaGravada)
            return comOChequeDaBaixa(ctx, p, r);
        if (r.pago())
            return r;
        // A refusal is shown and ends the loop; no second try is offered for it.
        if (!r.falhou()) {
            msg(ctx, 16, r.mensagem);
            return r;
        }
        // No phrase means that no single step failed, as when the commit itself did. Both ways out
        // of this branch return without another try, since repeating a payment that may be stored
        // could pay the title twice.
        if (r.frase.isEmpty()) {
            // Not known whether it was stored: not said to be cancelled.
            if (avisaSemNovaTentativa(ctx, QStringLiteral("Atenção!!! Ocorreu um erro na baixa deste título."), r.status))
                return r;
            const QString cr2 = QStringLiteral("\r\r");
            msg(ctx, 48, QStringLiteral("Atenção!!! Ocorreu um erro na baixa deste título.") + cr2 + u'\''
                             + motivoFalha(r.status) + u'\'' + cr2 + QStringLiteral("Esta operação será cancelada."));
            return r;
        }
        if (!tentaDeNovo(ctx, r.frase, r.status))
            return r;
    }
}

} // namespace kelmo::pagar
