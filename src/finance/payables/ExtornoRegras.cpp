/*
 * Takes back the latest payment of a payable title in one transaction and, one level above, wraps
 * that in the questions put to the user. The inner routine locks the title, reads its latest
 * payment again and compares it with the number it was handed. Only then does it undo the effects
 * in turn: received cheques, bank entry with its issued cheque, payment row with the title's
 * totals, supplier card row. A return before the commit leaves none of those steps standing. The
 * outer routine runs this as one try and repeats it while a failed step carries a phrase and the
 * user wants to go on.
 */
#include "finance/payables/ExtornoRegras.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "finance/ledger/BankLedger.h"
#include "finance/payables/BaixaRegras.h"
#include "finance/payables/TituloRegras.h"

namespace kelmo::pagar {

namespace {
// Each phrase tells which step failed. The loop in efetuaExtornoPerguntando offers a retry just
// for a result with a phrase; failing to open or commit the transaction passes none.
const char *const FraseCheques = "Ocorreu um erro no extorno dos cheques selecionados.";
const char *const FraseUltima = "Ocorreu um erro no extorno da última baixa deste título.";
const char *const FraseBaixa = "Ocorreu um erro no extorno da baixa.";
const char *const FraseFicha = "Ocorreu um erro no lançamento na ficha do fornecedor.";

// Compares text, so an unpadded "1" does not match; efetuaExtorno passes the history already
// padded to three digits.
bool historicoDeCheque(const QString &h) { return h == QLatin1String("001") || h == QLatin1String("031"); }
} // namespace

const char *const PerguntaExcluiCheque =
    "Atenção!!! Foi detectado a emissão de cheque para este pagamento. Deseja excluir a emissão deste cheque?";

// Takes the last row the index ContaPagarBaixa2 gives for the title, so "latest" rests on that
// index's order.
DbResult<std::optional<Row>> ultimaBaixa(Database &db, const QString &controle)
{
    auto r = db.table(QStringLiteral("ContaPagarBaixa"))
                 .rows(QStringLiteral("ContaPagarBaixa2"), {preenche(controle, 5)});
    // A failed read and a title without payments both come back without a row; only the status
    // tells them apart, so callers test it first.
    if (!r.ok() || r.value.isEmpty())
        return {std::nullopt, r.status};
    return {r.value.last(), {}};
}

DbResult<QDate> ultimaDataPagamento(Database &db, const QString &controle)
{
    auto r = db.selectOne(QStringLiteral("SELECT MAX(Data) AS UltimaData FROM ContaPagarBaixa WHERE Controle = ?"),
                          {preenche(controle, 5)}, {{QStringLiteral("ultimadata"), ColType::Date}});
    // MAX over no rows still yields one row holding NULL, which reads as an invalid date.
    return {r.value ? r.value->at(0).toDate() : QDate(), r.status};
}

DbResult<bool> chequeEmitido(Database &db, const Row &baixa)
{
    // Both tests need only the row in hand, so a payment without a bank part, or under another
    // history, costs no query.
    if (!valorDe(baixa.value(QStringLiteral("EmBanco"))) || !historicoDeCheque(baixa.text(QStringLiteral("Historico"))))
        return {false, {}};
    auto r = db.table(QStringLiteral("Cheque"))
                 .seek(QStringLiteral("Cheque1"), {preenche(baixa.text(QStringLiteral("Banco")), 3),
                                                   baixa.text(QStringLiteral("Agencia")),
                                                   baixa.text(QStringLiteral("Conta")),
                                                   baixa.text(QStringLiteral("Documento"))});
    return {r.value.has_value(), r.status};
}

// Finds the cheques by BaixaCP and empties that same column, so a second run finds nothing. A
// payment that used no cheques updates no row and still succeeds.
DbStatus reabreChequesDaBaixa(Database &db, const QString &codigoBaixa)
{
    return db.exec(QStringLiteral("UPDATE ChequeC SET Pagamento = NULL, baixado = 'N', Destino = '', BaixaCP = '' "
                                  "WHERE BaixaCP = ?"),
                   {codigoBaixa})
        .status;
}

DbStatus retiraBaixaDoTitulo(Database &db, const Row &baixa, const std::optional<Row> &titulo)
{
    // Removed before the latest date is asked for, or the payment being taken back would still
    // count as a remaining one.
    if (DbStatus st = db.table(QStringLiteral("ContaPagarBaixa")).remove(baixa.regId()); !st.ok())
        return st;
    // Without a title there are no totals to correct, and the removal alone is a success.
    if (!titulo)
        return {};
    auto resta = ultimaDataPagamento(db, baixa.text(QStringLiteral("Controle")));
    if (!resta.ok())
        return resta.status;
    const Row &t = *titulo;
    const Money juros = ouZero(valorDe(t.value(QStringLiteral("Juros"))))
        - ouZero(valorDe(baixa.value(QStringLiteral("Juros"))));
    const Money desconto = ouZero(valorDe(t.value(QStringLiteral("Desconto"))))
        - ouZero(valorDe(baixa.value(QStringLiteral("Desconto"))));
    const Money pago = ouZero(valorDe(t.value(QStringLiteral("ValorPago"))))
        - ouZero(valorDe(baixa.value(QStringLiteral("Valor"))));
    // Title of 1000,00 with interest 50,00, discount 20,00 and 630,00 paid; the last payment was
    // 330,00 with interest 50,00 and no discount. Left are interest 0,00, discount 20,00 and
    // 300,00 paid, so the current value is 1000 + 0 - 20 - 300 = 680,00.
    const Money atual = ouZero(valorDe(t.value(QStringLiteral("Valor")))) + juros - desconto - pago;
    // Nothing paid any more: the three columns go back to null instead of holding 0,00.
    const bool nada = pago <= Money();
    Row muda{{QStringLiteral("Juros"), nada ? Value::null() : Value(juros)},
             {QStringLiteral("Desconto"), nada ? Value::null() : Value(desconto)},
             {QStringLiteral("ValorPago"), nada ? Value::null() : Value(pago)},
             {QStringLiteral("ValorAtual"), atual},
             {QStringLiteral("Baixado"), QStringLiteral("N")},
             {QStringLiteral("DataPagamento"), ouNulo(resta.value)}};
    return db.table(QStringLiteral("ContaPagar")).update(t.regId(), muda);
}

ResultadoExtorno efetuaExtorno(AppContext &ctx, const QString &controleDigitado, const QString &codigoBaixa,
                               bool excluiCheque, const InjetaFalha &falha)
{
    using Fim = ResultadoExtorno::Fim;
    Database &db = ctx.database();
    const QString controle = preenche(controleDigitado, 5);
    // Two ways out before the commit: `falhou` carries the database status and a phrase, `recusa`
    // a reason and the message for the user. No dialogue is opened in this routine.
    const auto falhou = &resultadoFalho<ResultadoExtorno>;
    auto recusa = [](Fim f, const char *m) { return resultadoRecusado<ResultadoExtorno>(f, QString::fromUtf8(m)); };
    Transaction tx(db);
    if (!tx.ok())
        return falhou(nullptr, tx.status());

    // The last payment, under its title's lock: still the one shown?
    auto titulo = leTituloPreso(db, controle);
    if (!titulo.ok())
        return falhou(FraseUltima, titulo.status);
    const std::optional<Row> &tituloPreso = titulo.value;
    auto ultima = ultimaBaixa(db, controle);
    if (!ultima.ok())
        return falhou(FraseUltima, ultima.status);
    if (!ultima.value)
        return recusa(Fim::SemBaixa, "Atenção!!! Este título não tem mais pagamento a extornar.");
    const Row baixa = *ultima.value;
    // Both sides are compared at six digits, so a handed "42" meets a stored "000042".
    if (baixa.text(QStringLiteral("Codigo")) != preenche(codigoBaixa, 6))
        return recusa(Fim::Mudou, "Atenção!!! O último pagamento deste título foi alterado em outra estação. "
                                  "Mostre o título novamente antes de extornar.");
    if (!baixa.text(QStringLiteral("NotaBaixa")).trimmed().isEmpty())
        return recusa(Fim::PorNotas, "Atenção!!! O pagamento desta conta foi efetuada mediante contas a receber. "
                                     "Portanto, só deve ser extornada na tela de manutenção de notas.");
    const QString codigo = baixa.text(QStringLiteral("Codigo"));

    // The received cheques spent on it.
    {
        if (DbStatus st = reabreChequesDaBaixa(db, codigo); !st.ok())
            return falhou(FraseCheques, st);
        // A point named to the caller's `falha`: a status that is not ok ends the reversal as a
        // refused step would, with the cheques already updated.
        if (DbStatus st = passo(falha, "cheques"); !st.ok())
            return falhou(FraseCheques, st);
    }

    // The bank entry, the balances and the issued cheque.
    if (auto emBanco = valorDe(baixa.value(QStringLiteral("EmBanco")))) {
        const EntryKey k{preenche(baixa.text(QStringLiteral("Banco")), 3), baixa.text(QStringLiteral("Agencia")),
                         baixa.text(QStringLiteral("Conta")), preenche(baixa.text(QStringLiteral("Historico")), 3),
                         baixa.text(QStringLiteral("Documento"))};
        BankLedger ledger(ctx);
        // The title number goes along with the key, so that an entry of another origin is told
        // apart; it is refused like one not found.
        const LedgerOutcome o = ledger.remove(k, controle);
        switch (o.result) {
        case LedgerOutcome::Result::Done: break;
        case LedgerOutcome::Result::Failed: return falhou(FraseBaixa, o.status);
        case LedgerOutcome::Result::NotFound:
        case LedgerOutcome::Result::OtherOrigin:
            return recusa(Fim::SemLancamento,
                          "Atenção!!! Não foi encontrado o lançamento em conta corrente do respectivo pagamento.");
        case LedgerOutcome::Result::Reconciled:
            return recusa(Fim::Conciliado, "Atenção!!! O pagamento desta conta já se encontra conciliado em conta "
                                           "corrente. Para extornar o pagamento, deverá ser efetuado o extorno da "
                                           "conciliação em conta corrente.");
        // The ledger's other refusals keep its own message but share the SemLancamento ending, and
        // so its beep.
        default: {
            ResultadoExtorno r = recusa(Fim::SemLancamento, "");
            r.mensagem = o.message();
            return r;
        }
        }
        // The user's answer counts only under a cheque history, and the cheque goes only after the
        // ledger has let its entry go.
        if (excluiCheque && historicoDeCheque(k.historico)) {
            auto d = db.exec(QStringLiteral("DELETE FROM Cheque WHERE Banco = ? AND Agencia = ? AND Conta = ? AND Cheque = ?"),
                             {k.banco, k.agencia, k.conta, k.documento});
            if (!d.ok())
                return falhou(FraseBaixa, d.status);
        }
        if (DbStatus st = passo(falha, "banco"); !st.ok())
            return falhou(FraseBaixa, st);
    }

    // The payment row goes; the title takes it back.
    const QDate data = baixa.date(QStringLiteral("Data"));
    // Date and amount are what excluiFichaFornecedor is given, beside the title, to find the card
    // row.
    const Money valor = ouZero(valorDe(baixa.value(QStringLiteral("Valor"))));
    if (DbStatus st = retiraBaixaDoTitulo(db, baixa, tituloPreso); !st.ok())
        return falhou(FraseBaixa, st);
    if (DbStatus st = passo(falha, "baixa"); !st.ok())
        return falhou(FraseBaixa, st);

    // Its card row.
    auto f = excluiFichaFornecedor(db, controle, data, valor);
    if (!f.ok())
        return falhou(FraseFicha, f.status);
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return falhou(FraseFicha, st);

    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(nullptr, st);
    return {};
}

ResultadoExtorno efetuaExtornoPerguntando(AppContext &ctx, const QString &controle, const QString &codigoBaixa,
                                          const InjetaFalha &falha, QObject *dono)
{
    // The issued cheque's question belongs to the try: not asked of a reversal found
    // stored.
    const std::function<ResultadoExtorno()> tenta = [&] {
        bool excluiCheque = false;
        // Read outside the transaction, just to decide on the question. A failed read here is
        // passed over, since efetuaExtorno reads the payment again and reports it.
        auto ultima = ultimaBaixa(ctx.database(), controle);
        if (ultima.ok() && ultima.value) {
            auto emitido = chequeEmitido(ctx.database(), *ultima.value);
            if (!emitido.ok())
                return resultadoFalho<ResultadoExtorno>(FraseBaixa, emitido.status);
            if (emitido.value)
                excluiCheque = msg(ctx, 292, QString::fromUtf8(PerguntaExcluiCheque)) == 6;
        }
        return efetuaExtorno(ctx, controle, codigoBaixa, excluiCheque, falha);
    };
    const RegistroDaGravacao registro{
        .nome = nomeDoRegistro(QStringLiteral("estorno do último pagamento do título"), preenche(controle, 5)),
        .chave = {}};
    // Leaves on success, on a refusal, on a failure without a phrase, or when the user declines
    // another try. A new try asks the cheque question afresh, because its answer is local to
    // `tenta`.
    for (;;) {
        ResultadoExtorno r = tentaDoDono(ctx, dono, tenta, registro);
        if (r.feito())
            return r;
        if (!r.falhou()) {
            msg(ctx, 16, r.mensagem, r.bipa());
            return r;
        }
        if (r.frase.isEmpty()) {
            mostraErro(ctx, r.status);
            return r;
        }
        if (!tentaDeNovo(ctx, r.frase, r.status))
            return r;
    }
}

} // namespace kelmo::pagar
