/*
 * Turns what is typed for a received cheque into a row of ChequeC and stores, changes or deletes
 * it. primeiraFalta finds the first empty box and monta converts the texts; grava and altera then
 * take the cheque and look for another of the same key within the transaction that writes it.
 * altera and exclui first pass through travaAberto, so they touch only a cheque that is still
 * open. The remaining helpers complete names and dates and pick the digits out of masked boxes.
 */
#include "finance/cheques/ChequeRegras.h"
#include "core/Listagem.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "data/TextCompare.h"

namespace kelmo::cheques {

static const QString kTabela = QStringLiteral("ChequeC");

static QString esquerda(const QString &t, int n)
{
    return t.left(n).leftJustified(n, u' ');
}

QString numeroCheque(const QString &digitado)
{
    // linha() and buscaCheque both use this, so a number is stored and looked up in the same form.
    return semEspacos(digitado);
}

Row Cheque::linha() const
{
    // The state is written as "N" every time. This suits a new cheque and also altera, which
    // writes the row only after travaAberto has found the cheque open.
    return Row{{QStringLiteral("codigocliente"), codigocliente},
               {QStringLiteral("cliente"), cliente},
               {QStringLiteral("codigo"), codigo},
               {QStringLiteral("descbanco"), descbanco},
               {QStringLiteral("Agencia"), agencia},
               {QStringLiteral("DescAgencia"), descagencia},
               {QStringLiteral("conta"), conta},
               {QStringLiteral("cheque"), numeroCheque(cheque)},
               {QStringLiteral("correntista"), correntista},
               {QStringLiteral("cgc"), Value(cgc)},
               {QStringLiteral("cpf"), Value(cpf)},
               {QStringLiteral("cgccpf"), cgccpf},
               {QStringLiteral("processamento"), Value(processamento)},
               {QStringLiteral("valor"), Value(valor)},
               {QStringLiteral("vencimento"), Value(vencimento)},
               {QStringLiteral("observacao"), observacao},
               {QStringLiteral("baixado"), QStringLiteral("N")}};
}

std::optional<Falta> primeiraFalta(const Entrada &e)
{
    struct Regra {
        bool falta;
        const char *caixa, *mensagem;
    };
    // The order of the rows decides which box is named when several are empty: with bank and
    // amount both missing, only TxtBanco is returned.
    const Regra regras[] = {
        {e.cliente.isEmpty(), "TxtCliente", "ATENÇÃO!!! O campo referente ao código do cliente não deve ficar vazio."},
        {e.banco.isEmpty(), "TxtBanco", "ATENÇÃO!!! O campo referente ao banco não deve ficar vazio."},
        {e.agencia.isEmpty(), "TxtAgencia", "ATENÇÃO!!! O campo referente a agência não deve ficar vazio."},
        {e.conta.isEmpty(), "TxtConta", "ATENÇÃO!!! O campo referente a conta não deve ficar vazio."},
        {e.cheque.isEmpty(), "TxtCheque", "ATENÇÃO!!! O campo referente ao número do cheque não deve ficar vazio."},
        {e.cnpj == CnpjVazio || e.cnpj == CpfVazio, "TxtCnpj",
         "ATENÇÃO!!! O campo referente ao CGC/CPF não deve ficar vazio."},
        {e.emitente.isEmpty(), "TxtEmitente", "ATENÇÃO!!! O campo referente ao emitente não deve ficar vazio."},
        {e.valor.isEmpty() || e.valor == u"0,00", "TxtValor",
         "ATENÇÃO!!! O campo referente ao valor não deve ficar vazio."},
        {e.vencimento == DataVazia, "TxtVencimento",
         "ATENÇÃO!!! O campo referente ao vencimento não deve ficar vazio."},
        {e.processamento == DataVazia, "TxtProcessamento",
         "ATENÇÃO!!! O campo referente a data de processamento não deve ficar vazio."},
    };
    for (const Regra &r : regras)
        if (r.falta)
            return Falta{QString::fromLatin1(r.caixa), QString::fromUtf8(r.mensagem)};
    return std::nullopt;
}

DbResult<Cheque> monta(const Entrada &e, const Cheque &resto)
{
    DbResult<Cheque> out;
    Cheque &c = out.value;
    // Starting from `resto` keeps what the entry does not bring, such as the names of client and
    // bank and the observation; the assignments below replace the other fields.
    c = resto;
    c.codigocliente = e.cliente;
    c.codigo = e.banco;
    c.agencia = e.agencia;
    c.conta = e.conta;
    c.cheque = e.cheque;
    c.correntista = e.emitente;
    c.cgccpf = e.cnpj;
    // Conversion goes on after a failure, so of several bad texts the last is reported, in the
    // order processing date, amount, due date. A field that fails keeps its value from `resto`,
    // and the cheque is usable only with a good status.
    auto tipo = [&](const QString &campo, const QString &texto) {
        out.status = DbStatus::error(DbCode::Other,
                                     QStringLiteral("Tipo incompatível: %1 '%2'").arg(campo, texto));
    };
    if (!leData(e.processamento, &c.processamento))
        tipo(QStringLiteral("processamento"), e.processamento);
    const auto v = Money::parse(e.valor);
    if (v)
        c.valor = *v;
    else
        tipo(QStringLiteral("valor"), e.valor);
    if (!leData(e.vencimento, &c.vencimento))
        tipo(QStringLiteral("vencimento"), e.vencimento);
    return out;
}

// ---------------------------------------------------------------- lookups

DbResult<std::optional<Row>> buscaCheque(AppContext &ctx, const QString &banco, const QString &agencia,
                                         const QString &conta, const QString &cheque)
{
    auto r = busca(ctx, kTabela, QStringLiteral("cheque3"), {banco, agencia, conta, cheque});
    // A number typed with blanks at its ends is the cheque stored without them.
    if (r.ok() && !r.value && numeroCheque(cheque) != cheque)
        r = busca(ctx, kTabela, QStringLiteral("cheque3"), {banco, agencia, conta, numeroCheque(cheque)});
    return r;
}

DbResult<std::optional<Row>> primeiroDaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                             const QString &conta)
{
    return busca(ctx, kTabela, QStringLiteral("cheque2"), {banco, agencia, conta});
}

DbResult<QList<Row>> chequesDaConta(AppContext &ctx, const QString &banco, const QString &agencia,
                                    const QString &conta)
{
    return ctx.database().table(kTabela).rows(QStringLiteral("cheque3"), {banco, agencia, conta});
}

QString linhaCheque(const Row &r)
{
    const QDate v = r.date(QStringLiteral("vencimento"));
    const QString valor = r.money(QStringLiteral("valor")).format(2);
    // The number fills the first 8 characters, the part chequeDaLinha cuts back: "10" gets six
    // blanks here and returns as "10" there.
    return esquerda(r.text(QStringLiteral("cheque")), 8) + QStringLiteral("  ")
        + esquerda(v.isValid() ? v.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 10)
        + QStringLiteral("  ") + campoNumero(valor, 13) + QStringLiteral("  ")
        + r.text(QStringLiteral("baixado"));
}

QString chequeDaLinha(const QString &linha)
{
    return linha.left(8).trimmed();
}

// ---------------------------------------------------------------- writes

static bool aberto(const Row &r)
{
    return sameText(r.text(QStringLiteral("baixado")), u"N");
}

static DbStatus duplicado()
{
    return DbStatus::error(DbCode::DuplicateKey, QStringLiteral("Este cheque já está cadastrado."));
}

Resultado grava(AppContext &ctx, const Cheque &c)
{
    Database &db = ctx.database();
    Transaction t(db);
    if (!t.ok())
        return Resultado::falha(t.status());
    auto ja = buscaCheque(ctx, c.codigo, c.agencia, c.conta, c.cheque);
    if (!ja.ok())
        return Resultado::falha(ja.status);
    if (ja.value)
        return Resultado::falha(duplicado());
    auto ins = db.table(kTabela).insert(c.linha());
    if (!ins.ok())
        return Resultado::falha(ins.status);
    const DbStatus fim = t.commit();
    return fim.ok() ? Resultado{} : Resultado::falha(fim);
}

// The stored cheque of `regId`, locked for the caller's transaction, when it is
// still there and open.
static Resultado travaAberto(Database &db, qint64 regId)
{
    auto r = db.table(kTabela).lockAndRead(regId);
    if (!r.ok())
        return Resultado::falha(r.status);
    // A deleted cheque gives NaoEncontrado and one no longer open gives Recusado, while the
    // default Resultado lets the caller go on. The caller must already have its transaction open,
    // since the lock has to last until its write.
    if (!r.value)
        return {Desfecho::NaoEncontrado, {}};
    if (!aberto(*r.value))
        return {Desfecho::Recusado, {}};
    return {};
}

Resultado altera(AppContext &ctx, qint64 regId, const Cheque &c)
{
    Database &db = ctx.database();
    Transaction t(db);
    if (!t.ok())
        return Resultado::falha(t.status());
    Resultado r = travaAberto(db, regId);
    if (!r.feito())
        return r;
    auto outro = buscaCheque(ctx, c.codigo, c.agencia, c.conta, c.cheque);
    if (!outro.ok())
        return Resultado::falha(outro.status);
    // With an unchanged key the lookup finds the very cheque being altered, so only a row with
    // another regId is a duplicate.
    if (outro.value && outro.value->regId() != regId)
        return Resultado::falha(duplicado());
    const DbStatus up = db.table(kTabela).update(regId, c.linha());
    if (!up.ok())
        return Resultado::falha(up);
    const DbStatus fim = t.commit();
    return fim.ok() ? Resultado{} : Resultado::falha(fim);
}

Resultado exclui(AppContext &ctx, qint64 regId)
{
    Database &db = ctx.database();
    Transaction t(db);
    if (!t.ok())
        return Resultado::falha(t.status());
    // A settled cheque is refused here; its settlement has to be reversed before it can be
    // deleted.
    Resultado r = travaAberto(db, regId);
    if (!r.feito())
        return r;
    const DbStatus rm = db.table(kTabela).remove(regId);
    if (!rm.ok())
        return Resultado::falha(rm);
    const DbStatus fim = t.commit();
    return fim.ok() ? Resultado{} : Resultado::falha(fim);
}

// ---------------------------------------------------------------- entry

std::optional<QString> completaCliente(AppContext &ctx, const QString &digitado)
{
    // Every name begins with an empty text, so the search would bring up the first client of all.
    if (digitado.isEmpty())
        return std::nullopt;
    Database &db = ctx.database();
    auto r = db.selectOne(QStringLiteral("SELECT Nome FROM Clientes WHERE %1 ORDER BY Nome")
                              .arg(db.startsWithExpr(QStringLiteral("Nome"))),
                          {Database::likePrefix(digitado)});
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // never taken for no client
    if (!r.ok() || !r.value)
        return std::nullopt;
    return r.value->textAt(0);
}

bool leData(const QString &texto, QDate *data)
{
    if (texto.size() != 10 || texto[2] != u'/' || texto[5] != u'/')
        return false;
    // isDigit also accepts the digits of other scripts; the limit of 127 leaves only 0 to 9.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!texto[i].isDigit() || texto[i].unicode() > 127)
            return false;
    // QDate does the calendar check: "31/02/2024" has the right shape but is no valid date. `data`
    // may be null when only the check is wanted, and it is left untouched on a refusal.
    const QDate d(texto.mid(6, 4).toInt(), texto.mid(3, 2).toInt(), texto.left(2).toInt());
    if (!d.isValid())
        return false;
    if (data)
        *data = d;
    return true;
}

bool testaVencimento(QString &texto, const QDate &hoje)
{
    const QString ano = texto.mid(6, 4);
    bool quatro = ano.size() == 4;
    for (QChar c : ano)
        quatro = quatro && c >= u'0' && c <= u'9';
    // With a current year of 2025, "05/03/24" becomes "05/03/" + "20" + "24", and "05/03/24__"
    // ends the same because only the first two year positions are kept. A single typed digit gives
    // a year that leData refuses, and `texto` then stays changed.
    if (!quatro)
        texto = texto.left(6) + QString::number(hoje.year()).left(2) + texto.mid(6, 2);
    QDate d;
    if (!leData(texto, &d))
        return false;
    texto = d.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

static QString porPosicao(const QString &caixa, std::initializer_list<std::pair<int, int>> faixas)
{
    QString out;
    // The ranges count from 1 and include both ends, while mid counts from 0: {5, 7} becomes
    // mid(4, 3).
    for (const auto &[de, ate] : faixas)
        out += caixa.mid(de - 1, ate - de + 1);
    return out;
}

QString digitosCpf(const QString &caixa)
{
    // The positions left out, 4, 8 and 12, are the points and the dash of "000.000.000-00", so 11
    // digits remain.
    return porPosicao(caixa, {{1, 3}, {5, 7}, {9, 11}, {13, 14}});
}

QString digitosCnpj(const QString &caixa)
{
    // Leaves out 3, 7, 11 and 16, the separators of "00.000.000/0000-00", so 14 digits remain.
    return porPosicao(caixa, {{1, 2}, {4, 6}, {8, 10}, {12, 15}, {17, 18}});
}

bool digitosIguais(const QString &digitos)
{
    // A CPF of one repeated digit, such as 111.111.111-11, satisfies the check-digit arithmetic
    // and so needs a test of its own. The length of 11 keeps a CNPJ out.
    if (digitos.size() != 11 || !digitos[0].isDigit())
        return false;
    for (QChar c : digitos)
        if (c != digitos[0])
            return false;
    return true;
}

QString formataValor(const QString &texto)
{
    const auto v = Money::parse(texto);
    // A text that cannot be read as an amount gives an empty result instead of coming back as
    // typed.
    return v ? v->format(2) : QString();
}

} // namespace kelmo::cheques
