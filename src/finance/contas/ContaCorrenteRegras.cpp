/*
 * Stores, alters, deletes and lists bank accounts, and converts between box text, table values and
 * the fixed-width lines of the lookups. Each write opens a transaction, looks the account up
 * inside it and commits as its last step, so every refusal or failure returns without a commit.
 * Alteration and deletion then read the row again under a lock and decide on that copy. The
 * functions that build a line and those that cut it apart rely on the same column positions and
 * must be changed together.
 */
#include "finance/contas/ContaCorrenteRegras.h"
#include "data/TextCompare.h"
#include "core/AppContext.h"
#include "core/CampoValor.h"
#include "core/Formatacao.h"
#include "finance/bancos/BancoRegras.h"

namespace kelmo::contas {

namespace {
const QString kTabela = QStringLiteral("ContaCorrente");
const QString kChave = QStringLiteral("ContaCorrente3");
const QString kOrdem = QStringLiteral("ContaCorrente2");
const QString kFormato = QStringLiteral("##,###,##0.00");
const QString kZero = QStringLiteral("0,00");
} // namespace

QString formataValor(const Value &v)
{
    if (v.isNullOrEmpty())
        return QString();
    return FormataValor(v, kFormato);
}

Value valorDe(const QString &texto)
{
    return paraTabela({Conversao::Tipo::Dinheiro}, texto);
}

QString valorAoEnter(const QString &texto)
{
    if (texto.isEmpty())
        return kZero;
    const Value v = valorDe(texto);
    // Text that holds no amount goes back unchanged, so the user can correct what was typed.
    return v.isNull() ? texto : FormataValor(v, kFormato);
}

bool saldoNegativo(const Value &v)
{
    bool ok = false;
    const Money m = v.toMoney(&ok);
    // A value that does not convert to money counts as not negative, and so does zero, because the
    // comparison is strict.
    return ok && m < Money();
}

Row linhaNova(const Conta &c, Variante v)
{
    Row r{{QStringLiteral("codigo"), c.codigo},         {QStringLiteral("descbanco"), c.descbanco},
          {QStringLiteral("agencia"), c.agencia},       {QStringLiteral("descagencia"), c.descagencia},
          {QStringLiteral("conta"), c.conta},           {QStringLiteral("correntista"), c.correntista},
          {QStringLiteral("balancofinal"), c.balancofinal}};
    if (v == Variante::Principal) {
        // An empty limit box stores no value.
        r.set(QStringLiteral("limitec"), valorDe(c.limitec));
        r.set(QStringLiteral("limitet"), valorDe(c.limitet));
        // This register takes no opening book balance, so the book balances and both totals of a
        // new account start at zero.
        r.set(QStringLiteral("saldoinicial"), valorDe(kZero));
        r.set(QStringLiteral("saldoatual"), valorDe(kZero));
        r.set(QStringLiteral("totaldebito"), valorDe(kZero));
        r.set(QStringLiteral("totalcredito"), valorDe(kZero));
    } else {
        // The book balance starts at the opening book balance; the totals at what
        // their labels show ("0,00" for a new account).
        r.set(QStringLiteral("saldoinicial"), valorDe(c.saldoinicial));
        // The current balance takes the opening one: with "100,00" in the box, saldoinicial and
        // saldoatual both store 100,00.
        r.set(QStringLiteral("saldoatual"), valorDe(c.saldoinicial));
        r.set(QStringLiteral("totalcredito"), valorDe(c.totalcredito));
        r.set(QStringLiteral("totaldebito"), valorDe(c.totaldebito));
    }
    r.set(QStringLiteral("saldocinicial"), valorDe(c.saldocinicial));
    // No posting exists yet for a new account, so the current reconciled balance equals the
    // opening one in both variants.
    r.set(QStringLiteral("saldocatual"), valorDe(c.saldocinicial));
    return r;
}

Row linhaAlterada(const Conta &c, Variante v)
{
    Row r{{QStringLiteral("codigo"), c.codigo},         {QStringLiteral("descbanco"), c.descbanco},
          {QStringLiteral("agencia"), c.agencia},       {QStringLiteral("descagencia"), c.descagencia},
          {QStringLiteral("conta"), c.conta},           {QStringLiteral("correntista"), c.correntista}};
    if (v == Variante::Principal) {
        r.set(QStringLiteral("limitec"), valorDe(c.limitec));
        r.set(QStringLiteral("saldoinicial"), valorDe(kZero));
        r.set(QStringLiteral("limitet"), valorDe(c.limitet));
    } else {
        r.set(QStringLiteral("saldoinicial"), valorDe(c.saldoinicial));
    }
    r.set(QStringLiteral("saldocinicial"), valorDe(c.saldocinicial));
    r.set(QStringLiteral("balancofinal"), c.balancofinal);
    return r;
}

QList<Exigido> exigidosAltera(Variante)
{
    return {{QStringLiteral("TxtBanco"), QStringLiteral("O campo de nome do banco não deve ficar vazio.")},
            {QStringLiteral("TxtAgencia"), QStringLiteral("O campo do nº da agência não deve ficar vazio.")},
            {QStringLiteral("TxtConta"), QStringLiteral("O campo do nº da conta não deve ficar vazio.")},
            {QStringLiteral("TxtCorrentista"), QStringLiteral("O campo do nome do correntista não deve ficar vazio.")}};
}

QList<Exigido> exigidosGrava(Variante v)
{
    // The four key and holder boxes come first. The register of the menus ends with five required
    // boxes, the second with six, because only the second has an opening book balance to fill in.
    QList<Exigido> e = exigidosAltera(v);
    if (v == Variante::Segunda)
        e.append({QStringLiteral("TxtSaldoInicial"),
                  QStringLiteral("O campo refente ao saldo inicial não pode ficar vazio.")});
    e.append({QStringLiteral("TxtSaldoCInicial"),
              QStringLiteral("O campo refente ao saldo conciliado inicial não pode ficar vazio.")});
    return e;
}

const Textos &textos(Variante v)
{
    static const auto monta = [](const QString &atencao) {
        // The strings fill Textos by position, so their order must follow the order of its fields.
        // Two swapped strings would still compile and show the wrong message.
        return Textos{
            atencao + QStringLiteral(" Você esta tentando gravar uma conta já cadastrado no sistema com o mesmo nº do "
                                     "banco e de agência. VERIFIQUE!!!"),
            atencao + QStringLiteral(" Você esta tentando gravar o código de uma conta já cadastrado no sistema. "
                                     "VERIFIQUE!!!"),
            atencao + QStringLiteral(" Existe movimentação nesta conta corrente, impossibilitando assim a exclusão da "
                                     "mesma. Caso você deseje excluí-la, remova todos os lançamentos feitos nesta "
                                     "conta corrente."),
            atencao + QStringLiteral(" Este banco não está cadastro. Deseja cadastrar?"),
            atencao + QStringLiteral(" Esta agência não está cadastra. Deseja cadastrar?"),
            atencao + QStringLiteral(" Ocorreu um erro na gravação deste registro."),
        };
    };
    // Both sets are built once, on the first call, and live until the program ends, which is what
    // makes it valid to return a reference to them.
    static const Textos principal = monta(QStringLiteral("Atenção!!!"));
    static const Textos segunda = monta(QStringLiteral("ATENÇÃO!!!"));
    return v == Variante::Principal ? principal : segunda;
}

QString numeroConta(const QString &digitado)
{
    return semEspacos(digitado);
}

DbResult<std::optional<Row>> buscaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                        const QString &conta)
{
    // The number is tried as given first, so an account stored with blanks in its number is still
    // found under that exact text. Only when that search succeeds without a row is the trimmed
    // number tried: " 123" is sought as typed, then as "123".
    auto r = busca(ctx, kTabela, kChave, {banco, agencia, conta});
    // A number typed with blanks at its ends is the account stored without them.
    if (r.ok() && !r.value && numeroConta(conta) != conta)
        r = busca(ctx, kTabela, kChave, {banco, agencia, numeroConta(conta)});
    return r;
}

DbResult<bool> temLancamentos(AppContext &ctx, const QString &banco, const QString &agencia, const QString &conta)
{
    Database &db = ctx.database();
    // The arg call replaces %1 to %4 with the folded column and placeholder expressions, so both
    // sides of a comparison are folded alike. Three question marks remain and are bound in the
    // order bank, agency, account. One row is enough, since only its existence matters.
    const QString sql = QStringLiteral("SELECT RegId FROM LancContaCorrente WHERE banco = ? AND %1 = %2 AND %3 = %4 "
                                       "LIMIT 1")
                            .arg(db.foldExpr(QStringLiteral("TRIM(agencia)")), db.foldExpr(QStringLiteral("?")),
                                 db.foldExpr(QStringLiteral("TRIM(conta)")), db.foldExpr(QStringLiteral("?")));
    auto r = db.selectOne(sql, {banco, agencia.trimmed(), conta.trimmed()});
    // After a failed read the value is false as well, so a caller must test the status before
    // taking false to mean that there are no entries.
    return {r.value.has_value(), r.status};
}

Resultado gravaConta(AppContext &ctx, const Conta &digitada, Variante v)
{
    // A new account's number is stored without blanks at its ends, as the account
    // lookups' callers seek it.
    Conta c = digitada;
    c.conta = numeroConta(digitada.conta);
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto existe = buscaConta(ctx, c.codigo, c.agencia, c.conta);
    if (!existe.ok())
        return Resultado::falha(existe.status);
    // The search and the insert share one transaction, and the search uses the trimmed number that
    // will be stored, so "123 " is refused when "123" exists for the same bank and agency.
    if (existe.value)
        return {Desfecho::Recusado, {}};
    auto ins = ctx.database().table(kTabela).insert(linhaNova(c, v));
    if (!ins.ok())
        return Resultado::falha(ins.status);
    DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// Wraps an outcome that has nothing to say about the agency: agenciaDiferente stays false and
// agenciaGravada empty.
static Alteracao so(const Resultado &r)
{
    Alteracao a;
    a.resultado = r;
    return a;
}

Alteracao alteraConta(AppContext &ctx, const Conta &c, Variante v)
{
    Alteracao a;
    Database &db = ctx.database();
    Transaction tx(db);
    if (!tx.ok())
        return so(Resultado::falha(tx.status()));
    auto achada = buscaConta(ctx, c.codigo, c.agencia, c.conta);
    if (!achada.ok())
        return so(Resultado::falha(achada.status));
    if (!achada.value)
        return so({Desfecho::NaoEncontrado, {}});
    Table t = db.table(kTabela);
    // The row is read again by its RegId under the lock, because another workstation may have
    // changed or deleted it after the search. The comparisons below use this copy, not the one
    // found first.
    auto atual = t.lockAndRead(achada.value->regId());
    if (!atual.ok())
        return so(Resultado::falha(atual.status));
    if (!atual.value)
        return so({Desfecho::NaoEncontrado, {}});
    const QString banco = atual.value->text(QStringLiteral("codigo"));
    a.agenciaGravada = atual.value->text(QStringLiteral("agencia"));
    // With "12 " stored and "12" in the box, the register of the menus sees two different agencies
    // and the second register sees the same one.
    const bool agenciaIgual = v == Variante::Principal ? a.agenciaGravada == c.agencia
                                                       : a.agenciaGravada.trimmed() == c.agencia.trimmed();
    if (banco != c.codigo || !agenciaIgual) {
        a.resultado = {Desfecho::Recusado, {}};
        // The bank decides first: when both bank and agency differ, this is false and the refusal
        // counts as one of the bank.
        a.agenciaDiferente = banco == c.codigo;
        return a;
    }
    DbStatus st = t.update(atual.value->regId(), linhaAlterada(c, v));
    // The commit is reached only after a successful update; otherwise st keeps the update's
    // failure and that is what the caller gets.
    if (st.ok())
        st = tx.commit();
    a.resultado = st.ok() ? Resultado{} : Resultado::falha(st);
    return a;
}

Resultado excluiConta(AppContext &ctx, const QString &banco, const QString &agencia, const QString &conta)
{
    Database &db = ctx.database();
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto achada = buscaConta(ctx, banco, agencia, conta);
    if (!achada.ok())
        return Resultado::falha(achada.status);
    if (!achada.value)
        return {Desfecho::NaoEncontrado, {}};
    Table t = db.table(kTabela);
    auto atual = t.lockAndRead(achada.value->regId());
    if (!atual.ok())
        return Resultado::falha(atual.status);
    if (!atual.value)
        return {Desfecho::NaoEncontrado, {}};
    // The entries are looked for after the account row is locked and before it is removed, in the
    // same transaction. A failed read must stop the deletion here, because its value alone would
    // read as no entries.
    auto lanc = temLancamentos(ctx, banco, agencia, conta);
    if (!lanc.ok())
        return Resultado::falha(lanc.status);
    if (lanc.value)
        return {Desfecho::Recusado, {}};
    DbStatus st = t.remove(atual.value->regId());
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

DbResult<QList<Row>> contasDaAgencia(AppContext &ctx, const QString &banco, const QString &agencia)
{
    // The whole table is read and filtered here because the stored bank has to pass through
    // numeroBanco before it can be compared. The caller must therefore give the bank already
    // formatted: "001" finds the accounts of bank 1, while "1" finds none.
    auto todas = ctx.database().table(kTabela).rows(kOrdem);
    if (!todas.ok())
        return todas;
    QList<Row> suas;
    for (const Row &r : std::as_const(todas.value))
        if (bancos::numeroBanco(r.text(QStringLiteral("codigo"))) == banco
            && sameText(r.text(QStringLiteral("agencia")), agencia))
            suas << r;
    return {suas, {}};
}

QString linhaConta(const Row &r)
{
    // The last argument cuts a holder longer than 40 characters. Without it a long name would push
    // the number to the right, and contaDaLinha would cut the line in the wrong place.
    return r.text(QStringLiteral("correntista")).leftJustified(40, u' ', true) + QStringLiteral(" - ")
        + r.text(QStringLiteral("conta"));
}

QString contaDaLinha(const QString &linha)
{
    // Positions count from zero: 40 characters of holder and 3 of separator put the number at 43.
    // A number shorter than 15 characters comes back whole, without padding, since it ends the
    // line.
    return linha.mid(43, 15);
}

DbResult<QList<Row>> contasDoBalanco(AppContext &ctx)
{
    auto todas = ctx.database().table(kTabela).rows(kOrdem);
    if (!todas.ok())
        return todas;
    QList<Row> suas;
    for (const Row &r : std::as_const(todas.value))
        if (r.yes(QStringLiteral("balancofinal")))
            suas << r;
    return {suas, {}};
}

QString linhaContaCorrente(const Row &r)
{
    // The columns start at 0 for the bank, 4 for the agency, 15 for the account and 33 for the
    // holder. Padding and cutting keep each at its place, whatever the length of the stored text.
    return bancos::numeroBanco(r.text(QStringLiteral("codigo"))) + u' '
        + r.text(QStringLiteral("agencia")).leftJustified(10, u' ', true) + u' '
        + r.text(QStringLiteral("conta")).leftJustified(15, u' ', true) + QStringLiteral(" - ")
        + r.text(QStringLiteral("correntista")).leftJustified(40, u' ', true);
}

ChaveConta chaveDaLinha(const QString &linha)
{
    // The padding comes along: agency "1234" returns as "1234" followed by six blanks. A caller
    // that needs the bare key has to strip the parts, as pesquisaContaCorrente does with the codes
    // handed back to it.
    return {linha.mid(0, 3), linha.mid(4, 10), linha.mid(15, 15)};
}

} // namespace kelmo::contas
