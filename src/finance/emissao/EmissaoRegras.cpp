/*
 * Saves and deletes cheques as single transactions, together with their bank entry and the payable
 * titles they settle, and keeps the list of titles chosen at each workstation. gravaCheque writes
 * the cheque row, then its bank entry, then settles the titles that selecionados lists;
 * excluiCheque starts from the stored row and undoes the entry, the cheque and its payments. A
 * failure or refusal in either returns before the commit. The Perguntando functions wrap them in a
 * retry loop with messages. The rest checks the typed form, maps rows to cheques and back, and
 * builds fixed-width lines that are later read back by position.
 */
#include "finance/emissao/EmissaoRegras.h"
#include "core/Listagem.h"
#include "core/AppContext.h"
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "finance/ledger/BankLedger.h"
#include "finance/payables/BaixaRegras.h"
#include "finance/payables/ExtornoRegras.h"
#include "finance/payables/TituloRegras.h"

namespace kelmo::emissao {

using pagar::formata;
using pagar::ouNulo;
using pagar::ouZero;
using pagar::passo;
using pagar::preenche;
using pagar::valorDe;

namespace {
const QString kCheque = QStringLiteral("Cheque");
const QString kSelecao = QStringLiteral("ContaSelecionada");
const QString kBaixas = QStringLiteral("ContaPagarBaixa");
// Part of the key of the bank entry and stored in the payment row. The delete finds both by it, so
// a different value here would cut stored cheques off from their entry and payments.
const QString kHistoricoCheque = QStringLiteral("001");
// Written as the entry's controle. The delete passes on the controle it finds stored, not this
// constant.
const QString kOrigemCheque = QStringLiteral("99999");

// A failure that carries one of these phrases is asked about with that phrase; the save's other
// failures pass nullptr and get the general text of textoErroGravacao.
const char *const FraseTitulo = "Ocorreu um erro na efetivação da baixa de um título.";
const char *const FraseFicha = "Ocorreu um erro no lançamento na ficha do fornecedor.";
const char *const FraseBaixa = "Ocorreu um erro na gravação da baixa de um título.";
const char *const FraseExclusao = "Ocorreu um erro na exclusão deste cheque.";

// The selection table is keyed by this text. Its reads, inserts and deletes go through this
// function, so a name longer than 255 characters is cut the same way in each and still matches.
QString estacao(AppContext &ctx) { return ctx.workstation.left(255); }

// A missing date gives an empty text, not ten blanks, so a line built from it is shorter.
QString dataCurta(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// An amount right-aligned in `largura` after a dash; a wider one whole, after a
// blank so that the dash does not read as its sign.
QString valorAposTraco(const QString &t, int largura)
{
    return t.size() > largura ? u' ' + t : campoNumero(t, largura);
}

// The same five parts, in the same order, that gravaCheque seeks in index Lancamento2; the two
// must change together.
EntryKey chaveLancamento(const ChaveCheque &k) { return {k.banco, k.agencia, k.conta, kHistoricoCheque, k.cheque}; }

// Builds the bank entry from the cheque, dated by its due date. notaInteira keeps the whole note,
// for an entry that is altered; a newly posted one gets the first 60 characters.
LedgerEntry lancamentoDe(const Cheque &c, bool notaInteira)
{
    LedgerEntry e;
    e.banco = c.banco;
    e.descbanco = c.descbanco;
    e.agencia = c.agencia;
    e.descagencia = c.descagencia;
    e.conta = c.conta;
    e.descconta = c.correntista;
    e.historico = kHistoricoCheque;
    e.deschistorico = QStringLiteral("CHEQUE");
    e.documento = c.cheque;
    e.data = c.vencimento;
    e.processamento = c.processamento;
    e.valor = c.valor;
    e.empresa = c.empresa;
    e.descempresa = c.descempresa;
    e.grupo = c.grupo;
    e.descgrupo = c.descgrupo;
    e.tipogrupo = c.tipogrupo;
    e.observacao = notaInteira ? c.observacao : c.observacao.left(60);
    e.controle = kOrigemCheque;
    return e;
}
} // namespace

const char *const TextoRepetido =
    "Atenção!!! Este número de cheque já foi emitido para esta conta corrente. Verifique!!!";
const char *const TextoLancamentoDiferente =
    "Atenção!!! Já existe um lançamento de cheque com este número nesta conta corrente, com outro valor. "
    "O cheque não foi gravado. Verifique!!!";
const char *const TextoNaoEncontrado = "Atenção!!!. Você não deve modificar o campo de nº do cheque. Exclua o cheque "
                                       "errado e cadastre outro com o nº correto.";
const char *const TextoSemLancamento =
    "Atenção!!! Não foi encontrado o lançamento no Conta Corrente selecionado p/ baixa. Verifique!!!";
const char *const TextoConciliado =
    "Atenção!!! O pagamento desta conta já se encontra conciliado no conta corrente. P/ extornar o pagamento, vá ao "
    "conta corrente e extorne o conciliamento do documento.";
const char *const PerguntaExclui = "Atenção!!! Deseja realmente excluir este cheque?";

// The form's search and normaliza both use this, so a bank code is looked up in the form it is
// stored in.
QString codigoBanco(const QString &digitado) { return preenche(digitado, 3); }

// ---------------------------------------------------------------- checks

std::optional<Recusa> validaCheque(const Tela &t)
{
    // The checks run in the order of the boxes and stop at the first refusal, whose Campo names
    // the box concerned. Texts are not trimmed, so blanks alone count as filled. The authoriser
    // and the payee are not checked here.
    auto r = [](Campo c, const char *m) { return std::optional<Recusa>(Recusa{c, QString::fromUtf8(m)}); };
    if (t.banco.isEmpty())
        return r(Campo::Banco, "O campo referente ao banco não deve ficar vazio.");
    if (t.agencia.isEmpty())
        return r(Campo::Agencia, "O campo referente a agência não deve ficar vazio.");
    if (t.conta.isEmpty())
        return r(Campo::Conta, "O campo referente a conta corrente não deve ficar vazio.");
    if (t.cheque.isEmpty())
        return r(Campo::Cheque, "O campo referente ao número do cheque não deve ficar vazio.");
    // An empty date and one that cannot be read are refused alike.
    if (!lerData(t.data).isValid())
        return r(Campo::Data, "O campo referente a data do vencimento não deve ficar vazio.");
    // parse gives no value for text that is not an amount; that, zero and negative amounts share
    // one message.
    const auto valor = Money::parse(t.valor);
    if (!valor || *valor <= Money())
        return r(Campo::Valor, "O campo referente ao valor não deve ficar vazio ou ser igual a zero.");
    if (t.empresa.isEmpty())
        return r(Campo::Empresa, "O campo referente a empresa não deve ficar vazio.");
    if (t.grupo.isEmpty())
        return r(Campo::Grupo, "O campo referente à conta não deve ficar vazio.");
    return std::nullopt;
}

// ---------------------------------------------------------------- reading

DbResult<std::optional<Row>> buscaCheque(Database &db, const ChaveCheque &k)
{
    // The number is tried exactly as given first, so one stored with blanks is still found. The
    // second seek runs just when nothing was found and the cleaned number differs; a failed first
    // read is returned as it is.
    auto r = db.table(kCheque).seek(QStringLiteral("Cheque1"), k.params());
    // A number typed with blanks at its ends is the cheque stored without them.
    if (r.ok() && !r.value && numeroCheque(k.cheque) != k.cheque) {
        ChaveCheque chave = k;
        chave.cheque = numeroCheque(k.cheque);
        r = db.table(kCheque).seek(QStringLiteral("Cheque1"), chave.params());
    }
    return r;
}

Cheque chequeDe(const Row &r)
{
    Cheque c;
    c.banco = r.text(QStringLiteral("Banco"));
    c.descbanco = r.text(QStringLiteral("DescBanco"));
    c.agencia = r.text(QStringLiteral("Agencia"));
    c.descagencia = r.text(QStringLiteral("DescAgencia"));
    c.conta = r.text(QStringLiteral("Conta"));
    c.correntista = r.text(QStringLiteral("Correntista"));
    c.cheque = r.text(QStringLiteral("Cheque"));
    c.vencimento = r.date(QStringLiteral("Vencimento"));
    c.processamento = r.date(QStringLiteral("Processamento"));
    // A null amount is read as zero. The amount in words is stored by linhaDe but not read back,
    // as it is derived from this value.
    c.valor = ouZero(valorDe(r.value(QStringLiteral("Valor"))));
    c.empresa = r.text(QStringLiteral("Empresa"));
    c.descempresa = r.text(QStringLiteral("DescEmpresa"));
    c.grupo = r.text(QStringLiteral("Grupo"));
    c.descgrupo = r.text(QStringLiteral("DescGrupo"));
    c.tipogrupo = r.text(QStringLiteral("TipoGrupo"));
    c.autoriza = r.text(QStringLiteral("Autoriza"));
    c.descautoriza = r.text(QStringLiteral("DescAutoriza"));
    c.nominal = r.text(QStringLiteral("Nominal"));
    c.observacao = r.text(QStringLiteral("Observacao"));
    return c;
}

// Descriptions are cut to a fixed length, so a cheque read back may hold shorter texts than the
// one saved. The codes and the cheque number go in uncut, since a shortened key would name a
// different cheque.
Row linhaDe(const Cheque &c)
{
    return Row{{QStringLiteral("Banco"), c.banco},
               {QStringLiteral("DescBanco"), c.descbanco.left(50)},
               {QStringLiteral("Agencia"), c.agencia},
               {QStringLiteral("DescAgencia"), c.descagencia.left(50)},
               {QStringLiteral("Conta"), c.conta},
               {QStringLiteral("Correntista"), c.correntista.left(50)},
               {QStringLiteral("Cheque"), c.cheque},
               {QStringLiteral("Vencimento"), ouNulo(c.vencimento)},
               {QStringLiteral("Processamento"), ouNulo(c.processamento)},
               {QStringLiteral("Valor"), c.valor},
               {QStringLiteral("Extenso"), EscreveExtenso(Value(c.valor), true).left(100)},
               {QStringLiteral("Empresa"), c.empresa},
               {QStringLiteral("DescEmpresa"), c.descempresa.left(50)},
               {QStringLiteral("Grupo"), c.grupo},
               {QStringLiteral("DescGrupo"), c.descgrupo.left(50)},
               {QStringLiteral("TipoGrupo"), c.tipogrupo.left(1)},
               {QStringLiteral("Autoriza"), c.autoriza},
               {QStringLiteral("DescAutoriza"), c.descautoriza.left(50)},
               {QStringLiteral("Nominal"), c.nominal.left(50)},
               {QStringLiteral("Observacao"), c.observacao.left(200)}};
}

// An account that does not exist gives an empty type with a good status, so gravaCheque goes on
// without a type; just a failed read stops it.
DbResult<QString> checaGrupo(Database &db, const QString &grupo)
{
    auto r = db.table(QStringLiteral("PlanoConta")).seek(QStringLiteral("PlanoConta1"), {grupo});
    if (!r.ok() || !r.value)
        return {QString(), r.status};
    return {r.value->text(QStringLiteral("Tipo")), {}};
}

// Reads a single row instead of counting. On a failed read the value means nothing, and the caller
// has to test the status first.
DbResult<bool> haCheques(Database &db)
{
    auto r = db.table(kCheque).first(QStringLiteral("Cheque1"));
    return {r.value.has_value(), r.status};
}

// ---------------------------------------------------------------- the settlement

namespace {

// A technical failure: the phrase to show and the database status behind it. Refusals travel
// separately, as text in `recusa`.
struct Falha {
    const char *frase;
    DbStatus status;
};

// Settles one chosen title in full by the cheque, inside the save's transaction.
// A title gone or no longer open is a refusal (`recusa`).
std::optional<Falha> baixaTitulo(AppContext &ctx, const Cheque &c, const QString &controle, QString &recusa,
                                 const InjetaFalha &falha)
{
    // There are three outcomes: a Falha, no Falha with `recusa` filled, and no Falha with `recusa`
    // empty, which alone means settled. The caller has to look at both.
    Database &db = ctx.database();
    auto lido = pagar::leTituloPreso(db, controle);
    if (!lido.ok())
        return Falha{FraseTitulo, lido.status};
    const std::optional<Row> &titulo = lido.value;
    if (!titulo) {
        recusa = QStringLiteral("Atenção!!! O título ") + controle
            + QStringLiteral(" escolhido para baixa não se encontra mais cadastrado. O cheque não foi gravado.");
        return std::nullopt;
    }
    // Tested on the row read now and not on the one seen when the title was chosen, as another
    // station may have settled it since.
    if (titulo->text(QStringLiteral("Baixado")) != QLatin1String("N")) {
        recusa = QStringLiteral("Atenção!!! O título ") + controle
            + QStringLiteral(" escolhido para baixa já foi baixado. O cheque não foi gravado.");
        return std::nullopt;
    }
    const Money juros = ouZero(valorDe(titulo->value(QStringLiteral("Juros"))));
    const Money desconto = ouZero(valorDe(titulo->value(QStringLiteral("Desconto"))));
    const Money pago = ouZero(valorDe(titulo->value(QStringLiteral("ValorPago"))));
    // What is left to pay. With Valor 1000, Juros 20, Desconto 50 and ValorPago 300 it is 1000 +
    // 20 - 50 - 300 = 670, and ValorPago below becomes 970, the full amount due.
    const Money valorBaixa = ouZero(valorDe(titulo->value(QStringLiteral("Valor")))) + juros - desconto - pago;
    // The card shows what the title owed before; a title that holds no balance of
    // its own owes what is settled now.
    const Money anterior = valorDe(titulo->value(QStringLiteral("ValorAtual"))).value_or(valorBaixa);
    const QDate hoje = ctx.today();

    Row muda{{QStringLiteral("ValorPago"), pago + valorBaixa},
             {QStringLiteral("ValorAtual"), Money()},
             {QStringLiteral("Baixado"), QStringLiteral("S")},
             {QStringLiteral("DataPagamento"), hoje}};
    if (DbStatus st = db.table(QStringLiteral("ContaPagar")).update(titulo->regId(), muda); !st.ok())
        return Falha{FraseTitulo, st};
    // A named point where a failure can be injected after a step. A bad status from it takes the
    // same way out as a real database failure, so the steps already done are left uncommitted.
    if (DbStatus st = passo(falha, "titulo"); !st.ok())
        return Falha{FraseTitulo, st};

    // The card row and the payment row below both take `hoje`. extornaBaixa finds the card row
    // again by title, day and amount, so the two rows have to agree for the payment to be undone.
    pagar::PagamentoFicha f = pagar::fichaDoTitulo(*titulo, controle);
    f.observacao = c.observacao;
    f.valor = anterior;
    f.data = hoje;
    if (DbStatus st = pagar::lancaPagamentoFornecedor(db, f); !st.ok())
        return Falha{FraseFicha, st};
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return Falha{FraseFicha, st};

    // The title's interest and discount are already inside valorBaixa, so the payment shows none
    // of its own. The whole amount goes under EmBanco. Bank, agency, account, Documento and
    // Historico are the columns excluiCheque later selects by.
    Row baixa{{QStringLiteral("Controle"), controle},
              {QStringLiteral("Data"), hoje},
              {QStringLiteral("Valor"), valorBaixa},
              {QStringLiteral("Juros"), Money()},
              {QStringLiteral("Desconto"), Money()},
              {QStringLiteral("Autoriza"), c.autoriza},
              {QStringLiteral("EmDinheiro"), Value::null()},
              {QStringLiteral("EmCheque"), Value::null()},
              {QStringLiteral("EmBanco"), valorBaixa},
              {QStringLiteral("Banco"), c.banco},
              {QStringLiteral("Agencia"), c.agencia},
              {QStringLiteral("Conta"), c.conta},
              {QStringLiteral("Documento"), c.cheque},
              {QStringLiteral("Historico"), kHistoricoCheque}};
    QString numero;
    if (DbStatus st = pagar::insereNumerado(db, kBaixas, QStringLiteral("ContaPagarBaixa1"), QStringLiteral("Codigo"),
                                            6, [&] { return pagar::novoCodigoBaixa(db); }, baixa, numero);
        !st.ok())
        return Falha{FraseBaixa, st};
    if (DbStatus st = passo(falha, "baixa"); !st.ok())
        return Falha{FraseBaixa, st};
    return std::nullopt;
}

// Undoes one payment made with the cheque, inside the delete's transaction, as the
// payables reverse a payment: the title takes it out of its totals, the received
// cheques spent on it are open again, its "021" card row and the payment row go.
std::optional<Falha> extornaBaixa(AppContext &ctx, const Row &baixa, QString &recusa, const InjetaFalha &falha)
{
    Database &db = ctx.database();
    // Padded to five, the same width escolheTitulo uses, so that the title is found under its
    // stored code.
    const QString controle = preenche(baixa.text(QStringLiteral("Controle")), 5);
    auto achado = pagar::buscaTitulo(db, controle);
    if (!achado.ok())
        return Falha{FraseExclusao, achado.status};
    // A payment whose title is gone cannot be given back to anything. The refusal stops the whole
    // delete, not just this payment.
    if (!achado.value) {
        recusa = QStringLiteral("Atenção!!! O título ") + controle
            + QStringLiteral(" pago por este cheque não se encontra mais cadastrado e não pode ser reaberto. "
                             "O cheque não foi excluído.");
        return std::nullopt;
    }
    // The title is found by its code first and then read again under lock. The locked row, not the
    // first reading, is what retiraBaixaDoTitulo works from.
    auto preso = db.table(QStringLiteral("ContaPagar")).lockAndRead(achado.value->regId());
    if (!preso.ok())
        return Falha{FraseExclusao, preso.status};
    if (!preso.value) {
        recusa = QStringLiteral("Atenção!!! O título ") + controle
            + QStringLiteral(" pago por este cheque não pode ser reaberto. O cheque não foi excluído.");
        return std::nullopt;
    }
    const QString codigo = baixa.text(QStringLiteral("Codigo"));

    // Goes by the payment's own code, so cheques spent on other payments of the same title are
    // left as they are.
    if (DbStatus st = pagar::reabreChequesDaBaixa(db, codigo); !st.ok())
        return Falha{FraseExclusao, st};

    const QDate data = baixa.date(QStringLiteral("Data"));
    const Money valor = ouZero(valorDe(baixa.value(QStringLiteral("Valor"))));
    if (DbStatus st = pagar::retiraBaixaDoTitulo(db, baixa, preso.value); !st.ok())
        return Falha{FraseExclusao, st};
    if (DbStatus st = passo(falha, "titulo"); !st.ok())
        return Falha{FraseExclusao, st};

    // The card row of this payment: the one of its day and amount; a settlement by
    // a cheque wrote what the title owed before, which is the same amount.
    auto f = pagar::excluiFichaFornecedor(db, controle, data, valor);
    if (!f.ok())
        return Falha{FraseExclusao, f.status};
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return Falha{FraseExclusao, st};
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------- the save

namespace {

// The bank and the number as the cheque is stored under them.
void normaliza(Cheque &c)
{
    // Has to run before chaveDe, so that the duplicate check, the stored row, the bank entry and
    // the payments carry the same bank and number.
    c.banco = codigoBanco(c.banco);
    c.cheque = numeroCheque(c.cheque);
}

// The cheque of a save found stored, as a save leaves it: the stored row, or the one
// typed under its stored key when that cannot be read.
void comoGravado(Database &db, Cheque &c)
{
    // If the read finds nothing or fails, the typed data stays, but already under the normalised
    // key, so the caller can still name the cheque.
    normaliza(c);
    if (auto r = buscaCheque(db, chaveDe(c)); r.ok() && r.value)
        c = chequeDe(*r.value);
}

} // namespace

// The cheque is changed in place: its bank, its number and, when missing, its type are filled in
// even if the save then fails. The order is cheque row, bank entry, titles, commit, and a result
// without failure or refusal is returned only after the commit.
ResultadoGravacao gravaCheque(AppContext &ctx, Cheque &c, Modo modo, bool baixaContas, const InjetaFalha &falha)
{
    using Fim = ResultadoGravacao::Fim;
    Database &db = ctx.database();
    const auto falhou = &pagar::resultadoFalho<ResultadoGravacao>;
    const auto recusa = &pagar::resultadoRecusado<ResultadoGravacao>;
    normaliza(c);
    // Looked up before the transaction opens, and just when the caller brought no type.
    if (c.tipogrupo.isEmpty()) {
        auto tipo = checaGrupo(db, c.grupo);
        if (!tipo.ok())
            return falhou(nullptr, tipo.status);
        c.tipogrupo = tipo.value;
    }
    const ChaveCheque k = chaveDe(c);

    // From here to the commit the steps stand or fall together: a return in between leaves the
    // transaction uncommitted.
    Transaction tx(db);
    if (!tx.ok())
        return falhou(nullptr, tx.status());

    // The cheque row: one per number of the account.
    auto existe = buscaCheque(db, k);
    if (!existe.ok())
        return falhou(nullptr, existe.status);
    if (existe.value)
        return recusa(Fim::Repetido, QString::fromUtf8(TextoRepetido));
    auto ins = db.table(kCheque).insert(linhaDe(c));
    // Another station may insert the same number between the seek above and this insert. The
    // duplicate key is then answered as the seek would have been: a refusal, not a failure to
    // retry.
    if (!ins.ok()) {
        if (ins.status.code() == DbCode::DuplicateKey)
            return recusa(Fim::Repetido, QString::fromUtf8(TextoRepetido));
        return falhou(nullptr, ins.status);
    }
    if (DbStatus st = passo(falha, "cheque"); !st.ok())
        return falhou(nullptr, st);

    ResultadoGravacao r;
    // Its bank entry and the account's debit.
    if (modo == Modo::Avulso) {
        BankLedger ledger(ctx);
        auto achado = db.table(QStringLiteral("LancContaCorrente"))
                          .seek(QStringLiteral("Lancamento2"), {k.banco, k.agencia, k.conta, kHistoricoCheque, k.cheque});
        if (!achado.ok())
            return falhou(nullptr, achado.status);
        if (achado.value) {
            // An entry under the number with no cheque row (a payment whose cheque
            // was not issued then): the cheque takes it when the amounts agree.
            if (ouZero(valorDe(achado.value->value(QStringLiteral("valor")))) != c.valor)
                return recusa(Fim::LancamentoDiferente, QString::fromUtf8(TextoLancamentoDiferente));
            // An entry not yet reconciled is rewritten with the cheque's data. For a reconciled
            // one the entry is left untouched and the cheque is saved beside it; r.banco tells the
            // caller which of the two happened.
            if (achado.value->text(QStringLiteral("conciliacao")) == QLatin1String("N")) {
                const LedgerOutcome o = ledger.alter(lancamentoDe(c, true));
                // Failed is a database failure and leads to the retry question. Another outcome
                // short of done is the ledger's refusal, passed on with its own message, which a
                // retry would not change.
                if (o.result == LedgerOutcome::Result::Failed)
                    return falhou(nullptr, o.status);
                if (!o.done())
                    return recusa(Fim::Recusado, o.message());
                r.banco = ResultadoGravacao::Banco::Assumido;
            } else {
                r.banco = ResultadoGravacao::Banco::Mantido;
            }
        } else {
            // No entry under this number yet, so a new one is posted.
            const LedgerOutcome o = ledger.post(lancamentoDe(c, false));
            if (o.result == LedgerOutcome::Result::Failed)
                return falhou(nullptr, o.status);
            if (!o.done())
                return recusa(Fim::Recusado, o.message());
            r.banco = ResultadoGravacao::Banco::Lancado;
        }
        if (DbStatus st = passo(falha, "lancamento"); !st.ok())
            return falhou(nullptr, st);
    }

    // The chosen titles, each settled in full.
    if (baixaContas) {
        // The choice is read from the table inside the transaction, so what is settled is what
        // this workstation has stored, not a list handed over by the form.
        auto titulos = selecionados(ctx);
        if (!titulos.ok())
            return falhou(FraseTitulo, titulos.status);
        for (const QString &controle : std::as_const(titulos.value)) {
            QString motivo;
            // Both answers are tested, the failure first. One title refused undoes the titles
            // settled before it and the cheque row too, as the commit is not reached.
            if (auto f = baixaTitulo(ctx, c, controle, motivo, falha))
                return falhou(f->frase, f->status);
            if (!motivo.isEmpty())
                return recusa(Fim::TituloMudou, motivo);
            r.pagos << controle;
        }
    }

    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(nullptr, st);
    // The selection is still stored at this point; emptying it is left to the caller, through
    // limpaSelecao.
    return r;
}

// Puts the reason on its own line in single quotes between the notice and the question.
QString textoErroGravacao(const DbStatus &st)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro.") + crlf + u'\'' + motivoFalha(st) + u'\''
        + crlf + QStringLiteral("Deseja tentar a gravação novamente?");
}

// Runs the save until it succeeds, is refused, or the user gives up. Each round starts gravaCheque
// from the beginning, in a new transaction, so nothing of a failed round is carried over but the
// normalised cheque.
ResultadoGravacao gravaChequePerguntando(AppContext &ctx, Cheque &c, Modo modo, bool baixaContas,
                                         const InjetaFalha &falha, QObject *dono, const Seguimento *seguimento)
{
    const std::function<ResultadoGravacao()> grava = [&] { return gravaCheque(ctx, c, modo, baixaContas, falha); };
    const RegistroDaGravacao registro{.nome = nomeDoRegistro(QStringLiteral("cheque"), c.cheque, c.valor, c.nominal),
                                      .chave = {},
                                      .seguimento = seguimento};
    // Attempts count from 1, and the last one shows the error without asking again. Were
    // MaxTentativas 3, the question would follow attempts 1 and 2, and attempt 3 would end in
    // mostraErro.
    for (int tentativa = 1;; ++tentativa) {
        ResultadoGravacao r = pagar::tentaDoDono(ctx, dono, grava, registro);
        // The save turned out to be stored already. The cheque is reloaded, so that the caller
        // goes on with the data in the table and not with what was typed.
        if (r.jaGravada) {
            comoGravado(ctx.database(), c);
            return r;
        }
        if (r.gravado())
            return r;
        // Neither saved nor failed means refused: the reason is shown once and there is no retry.
        if (!r.falhou()) {
            msg(ctx, 16, r.mensagem, true);
            return r;
        }
        if (tentativa >= MaxTentativas) {
            mostraErro(ctx, r.status);
            return r;
        }
        if (r.frase.isEmpty()
            && avisaSemNovaTentativa(ctx, QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro."), r.status))
            return r;
        // Failures without a phrase get the general question, where the answer 6 means yes; those
        // from settling a title are asked about with their phrase.
        const bool sim = r.frase.isEmpty() ? msg(ctx, 20, textoErroGravacao(r.status)) == 6
                                           : pagar::tentaDeNovo(ctx, r.frase, r.status);
        if (!sim)
            return r;
    }
}

// ---------------------------------------------------------------- the delete

ResultadoExclusao excluiCheque(AppContext &ctx, const ChaveCheque &digitada, const InjetaFalha &falha)
{
    // A copy, because the number typed is replaced below by the one stored.
    ChaveCheque k = digitada;
    using Fim = ResultadoExclusao::Fim;
    Database &db = ctx.database();
    const auto falhou = &pagar::resultadoFalho<ResultadoExclusao>;
    const auto recusa = &pagar::resultadoRecusado<ResultadoExclusao>;
    Transaction tx(db);
    if (!tx.ok())
        return falhou(FraseExclusao, tx.status());

    auto cheque = buscaCheque(db, k);
    if (!cheque.ok())
        return falhou(FraseExclusao, cheque.status);
    if (!cheque.value)
        return recusa(Fim::NaoEncontrado, QString::fromUtf8(TextoNaoEncontrado));
    // Read again under lock by its row id. If the row went in the meantime, the answer is the same
    // as for a number not found.
    auto preso = db.table(kCheque).lockAndRead(cheque.value->regId());
    if (!preso.ok())
        return falhou(FraseExclusao, preso.status);
    if (!preso.value)
        return recusa(Fim::NaoEncontrado, QString::fromUtf8(TextoNaoEncontrado));
    // The number as stored names its entry and its payments.
    k.cheque = preso.value->text(QStringLiteral("Cheque"));

    // Exactly the entry of the cheque; the account gets its amount back.
    const EntryKey chave = chaveLancamento(k);
    auto lanc = db.table(QStringLiteral("LancContaCorrente"))
                    .seek(QStringLiteral("Lancamento2"), {chave.banco, chave.agencia, chave.conta, chave.historico,
                                                          chave.documento});
    if (!lanc.ok())
        return falhou(FraseExclusao, lanc.status);
    // A cheque without its bank entry is not deleted, since there would be no amount to give back
    // to the account.
    if (!lanc.value)
        return recusa(Fim::SemLancamento, QString::fromUtf8(TextoSemLancamento));
    // Whatever is not exactly "N" blocks the delete, an empty value included; the save uses the
    // same test.
    if (lanc.value->text(QStringLiteral("conciliacao")) != QLatin1String("N"))
        return recusa(Fim::Conciliado, QString::fromUtf8(TextoConciliado));
    BankLedger ledger(ctx);
    // The stored controle is passed because the entry may come from elsewhere: the save can keep
    // an existing entry without rewriting it.
    const LedgerOutcome o = ledger.remove(chave, lanc.value->text(QStringLiteral("controle")));
    // The ledger does its own checks, so "not found" and "reconciled" can still come from here
    // after the tests above; they get the same messages.
    switch (o.result) {
    case LedgerOutcome::Result::Done: break;
    case LedgerOutcome::Result::Failed: return falhou(FraseExclusao, o.status);
    case LedgerOutcome::Result::NotFound: return recusa(Fim::SemLancamento, QString::fromUtf8(TextoSemLancamento));
    case LedgerOutcome::Result::Reconciled: return recusa(Fim::Conciliado, QString::fromUtf8(TextoConciliado));
    default: return recusa(Fim::Recusado, o.message());
    }
    if (DbStatus st = passo(falha, "lancamento"); !st.ok())
        return falhou(FraseExclusao, st);

    // Uses the row id of the locked row, so the row removed is the one read above.
    if (DbStatus st = db.table(kCheque).remove(preso.value->regId()); !st.ok())
        return falhou(FraseExclusao, st);
    if (DbStatus st = passo(falha, "cheque"); !st.ok())
        return falhou(FraseExclusao, st);

    // Every payment made with it, whichever screen made it.
    auto baixas = db.select(QStringLiteral("SELECT * FROM ContaPagarBaixa WHERE Banco = ? AND Agencia = ? AND Conta = ? "
                                           "AND Historico = ? AND Documento = ? ORDER BY Codigo"),
                            {k.banco, k.agencia, k.conta, kHistoricoCheque, k.cheque},
                            {{QStringLiteral("data"), ColType::Date},
                             {QStringLiteral("valor"), ColType::Money},
                             {QStringLiteral("juros"), ColType::Money},
                             {QStringLiteral("desconto"), ColType::Money},
                             {QStringLiteral("embanco"), ColType::Money}});
    if (!baixas.ok())
        return falhou(FraseExclusao, baixas.status);
    ResultadoExclusao r;
    // A cheque that paid no title has no rows here and the loop does nothing. A refused title
    // returns before the commit, so the entry and the cheque removed above are still kept.
    for (const Row &b : std::as_const(baixas.value)) {
        QString motivo;
        if (auto f = extornaBaixa(ctx, b, motivo, falha))
            return falhou(f->frase, f->status);
        if (!motivo.isEmpty())
            return recusa(Fim::TituloPerdido, motivo);
        r.reabertos << preenche(b.text(QStringLiteral("Controle")), 5);
    }
    if (DbStatus st = passo(falha, "baixa"); !st.ok())
        return falhou(FraseExclusao, st);

    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(FraseExclusao, st);
    return r;
}

// The same loop as for the save. The caller may give the name under which the delete is
// registered; otherwise one is made from the cheque number.
ResultadoExclusao excluiChequePerguntando(AppContext &ctx, const ChaveCheque &k, const InjetaFalha &falha,
                                          QObject *dono, const QString &nome)
{
    const std::function<ResultadoExclusao()> exclui = [&] { return excluiCheque(ctx, k, falha); };
    const RegistroDaGravacao registro{.nome = nome.isEmpty() ? nomeDoRegistro(QStringLiteral("cheque"), k.cheque) : nome,
                                      .chave = {},
                                      .tipo = TipoGravacao::Exclusao};
    for (int tentativa = 1;; ++tentativa) {
        ResultadoExclusao r = pagar::tentaDoDono(ctx, dono, exclui, registro);
        // Still not known: nothing ran; said as a failure of the delete.
        if (r.falhou() && r.frase.isEmpty())
            r.frase = QString::fromUtf8(FraseExclusao);
        if (r.excluido())
            return r;
        // A refusal is shown once and ends the loop; whether it beeps depends on the kind of
        // refusal.
        if (!r.falhou()) {
            msg(ctx, 16, r.mensagem, r.bipa());
            return r;
        }
        if (tentativa >= MaxTentativas) {
            mostraErro(ctx, r.status);
            return r;
        }
        // By now the phrase is filled in for a failure of any kind, so one question serves them
        // all.
        if (!pagar::tentaDeNovo(ctx, r.frase, r.status))
            return r;
    }
}

// ---------------------------------------------------------------- the choice

DbResult<Escolha> escolheTitulo(AppContext &ctx, const QString &digitado)
{
    // Adds a title to this workstation's choice. The status has to be tested before the value: an
    // insert that fails for a reason other than a duplicate also returns Escolhido, with the
    // failed status beside it.
    Database &db = ctx.database();
    const QString controle = preenche(digitado, 5);
    auto t = pagar::buscaTitulo(db, controle);
    if (!t.ok())
        return {Escolha::NaoCadastrado, t.status};
    if (!t.value)
        return {Escolha::NaoCadastrado, {}};
    if (t.value->text(QStringLiteral("Baixado")) != QLatin1String("N"))
        return {Escolha::JaBaixado, {}};
    auto ja = db.table(kSelecao).seek(QStringLiteral("ContaSelecionada1"), {estacao(ctx), controle});
    if (!ja.ok())
        return {Escolha::JaEscolhido, ja.status};
    if (ja.value)
        return {Escolha::JaEscolhido, {}};
    // The key is station and title, so two stations may choose the same title. Which one settles
    // it is decided in baixaTitulo, which refuses a title already settled.
    auto ins = db.table(kSelecao).insert({{QStringLiteral("Estacao"), estacao(ctx)},
                                          {QStringLiteral("controle"), controle}});
    if (!ins.ok())
        return {ins.status.code() == DbCode::DuplicateKey ? Escolha::JaEscolhido : Escolha::Escolhido, ins.status};
    return {Escolha::Escolhido, {}};
}

DbResult<bool> retiraTitulo(AppContext &ctx, const QString &controle)
{
    // False with a good status means the title was not in the choice. The code is not padded here
    // and has to come as stored.
    auto r = ctx.database().exec(QStringLiteral("DELETE FROM ContaSelecionada WHERE Estacao = ? AND controle = ?"),
                                 {estacao(ctx), controle});
    return {r.ok() && r.value > 0, r.status};
}

DbStatus limpaSelecao(AppContext &ctx)
{
    return ctx.database().exec(QStringLiteral("DELETE FROM ContaSelecionada WHERE Estacao = ?"), {estacao(ctx)}).status;
}

// Returns the codes in index order. After a failed read the list is not to be used; the status
// says so.
DbResult<QStringList> selecionados(AppContext &ctx)
{
    auto r = ctx.database().table(kSelecao).rows(QStringLiteral("ContaSelecionada1"), {estacao(ctx)});
    QStringList out;
    for (const Row &row : std::as_const(r.value))
        out << row.text(QStringLiteral("controle"));
    return {out, r.status};
}

QString linhaTitulo(const Row &t)
{
    // The columns are fixed: 5 for the code, 3 for " - ", 40 for the supplier, cut if longer, and
    // 2 for " -", so the amount starts at position 50. listaDados and tituloDaLinha cut the line
    // at these places and must change with it.
    const Money atual = ouZero(valorDe(t.value(QStringLiteral("ValorAtual"))));
    return t.text(QStringLiteral("Controle")).left(5).leftJustified(5, u' ') + QStringLiteral(" - ")
        + t.text(QStringLiteral("DescFornecedor")).leftJustified(40, u' ', true) + QStringLiteral(" -")
        + valorAposTraco(atual.format(2, true), 13);
}

// The code fills the first five places of linhaTitulo; shorter ones were padded with blanks, which
// are trimmed here.
QString tituloDaLinha(const QString &linha) { return linha.left(5).trimmed(); }

CaixasLivres caixasLivres(int titulos)
{
    // One title sets the first flag, two or more set the second, and with none the defaults of the
    // type apply.
    if (titulos == 1)
        return {true, false};
    if (titulos > 1)
        return {false, true};
    return {};
}

DbResult<Lista> listaDados(AppContext &ctx)
{
    Lista l;
    auto escolhidos = selecionados(ctx);
    if (!escolhidos.ok())
        return {l, escolhidos.status};
    // Counts the stored choices, including titles no longer found and skipped below, so it can be
    // larger than the number of lines.
    l.escolhidos = int(escolhidos.value.size());
    for (const QString &controle : std::as_const(escolhidos.value)) {
        auto t = pagar::buscaTitulo(ctx.database(), controle);
        if (!t.ok())
            return {l, t.status};
        if (!t.value)
            continue;
        const QString linha = linhaTitulo(*t.value);
        l.linhas << linha;
        // The amount is read back from the line itself, from position 50, so the total is the sum
        // of the figures shown. Text that does not parse adds zero.
        l.total += Money::parse(linha.mid(50).trimmed()).value_or(Money());
        // Filled together with the lines, so a line and its title have the same index.
        l.titulos << *t.value;
    }
    return {l, {}};
}

// Searches by the supplier's description. A supplier not found gives an empty name with a good
// status.
DbResult<QString> buscaNominal(Database &db, const QString &descfornecedor)
{
    auto r = db.table(QStringLiteral("Fornecedores")).seek(QStringLiteral("fornecedor3"), {descfornecedor});
    if (!r.ok() || !r.value)
        return {QString(), r.status};
    return {r.value->text(QStringLiteral("fornecedor")), {}};
}

// ---------------------------------------------------------------- the lookup

QString linhaCheque(const Row &r)
{
    // The number takes 10 places, the two dates 10 each and the gaps 5 each, so the amount starts
    // at 10 + 5 + 10 + 5 + 10 + 5 = 45. A missing date moves what follows to the left, but not the
    // number at the front.
    const QString cinco(5, u' ');
    return r.text(QStringLiteral("Cheque")).leftJustified(10, u' ', true) + cinco
        + dataCurta(r.date(QStringLiteral("Processamento"))) + cinco + dataCurta(r.date(QStringLiteral("Vencimento")))
        + cinco + campoNumero(ouZero(valorDe(r.value(QStringLiteral("Valor")))).format(2, true), 10);
}

QString linhaTotal(Money total)
{
    // 31 blanks and the 14 characters of the label make 45, which puts the total under the amounts
    // of linhaCheque.
    return QString(31, u' ') + QStringLiteral("Valor Total.: ") + campoNumero(total.format(2, true), 10);
}

// The blank line and the total line have just blanks in these ten places and give an empty number,
// so neither can be taken for a cheque.
QString chequeDaLinha(const QString &linha) { return linha.left(10).trimmed(); }

QString numeroCheque(const QString &digitado) { return semEspacos(digitado); }

DbResult<QStringList> linhasCheques(Database &db, const QString &banco, const QString &agencia, const QString &conta)
{
    // Lists one account's cheques in the order of index Cheque6.
    auto r = db.table(kCheque).rows(QStringLiteral("Cheque6"), {banco, agencia, conta});
    QStringList out;
    if (!r.ok())
        return {out, r.status};
    Money total;
    for (const Row &row : std::as_const(r.value)) {
        out << linhaCheque(row);
        // Summed from the stored values and not from the text of the lines.
        total += ouZero(valorDe(row.value(QStringLiteral("Valor"))));
    }
    // Added after a good read even when there are no cheques; the list then holds the blank line
    // and a zero total. A failed read returns an empty list.
    out << QString() << linhaTotal(total);
    return {out, {}};
}

} // namespace kelmo::emissao
