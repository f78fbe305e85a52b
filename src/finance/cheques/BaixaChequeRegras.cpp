/*
 * Prints the open received cheques as fixed-width lines, keeps each workstation's choice of them
 * in a table, settles that choice and reverses settlements. A line can be cut back into a cheque's
 * key, which escolhe uses to copy the cheque into the choice; baixa later works from that stored
 * choice and checks each cheque against ChequeC before writing it. The letter in `baixado` governs
 * the steps: "N" can be chosen and settled, "S" can be reversed. Each result carries a status that
 * has to be tested before its value.
 */
#include "finance/cheques/BaixaChequeRegras.h"
#include "core/Listagem.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/cheques/LocalRegras.h"
#include "finance/comum/GravacaoNomeada.h"

namespace kelmo::cheques {

namespace {

const QString kCheques = QStringLiteral("ChequeC");
const QString kSelecao = QStringLiteral("ChequeSelecionado");
// The columns of linhaDoCheque take 3 + 10 + 15 + 8 + 49 + 13 = 98 characters and five single
// blanks make 103. chaveDaLinha cuts at the same positions, so a change of column has to be made
// in both.
constexpr int kLargura = 103;

QString esquerda(const QString &t, int n)
{
    return t.left(n).leftJustified(n, u' ');
}

QString direita(const QString &t, int n)
{
    return t.left(n).rightJustified(n, u' ');
}

QString contagem(qint64 n)
{
    return Money::fromUnits(n).format(0);
}

// A title of 20 characters, 10 of count, 42 blanks and a label of 18 put the sum at position 90,
// right under the amounts of the cheque lines. Another label has to be 18 long as well.
QString linhaTotal(qint64 n, const QString &rotulo, Money soma)
{
    return QStringLiteral("TOTAL DE CHEQUES >> ") + campoNumero(contagem(n), 10) + QString(42, u' ') + rotulo
        + campoNumero(soma.format(2), 13);
}

QString linhaDoCheque(const Row &r, FormaValor forma)
{
    const Money v = r.money(QStringLiteral("valor"));
    return esquerda(r.text(QStringLiteral("codigo")), 3) + u' ' + direita(r.text(QStringLiteral("Agencia")), 10)
        + u' ' + direita(r.text(QStringLiteral("conta")), 15) + u' ' + direita(r.text(QStringLiteral("cheque")), 8)
        + u' ' + esquerda(r.text(QStringLiteral("correntista")), 49) + u' '
        + campoNumero(forma == FormaValor::Formatado ? v.format(2) : v.plainText(), 13);
}

// Reads and writes of the choice all take the name from here, cut to the 255 characters of the
// Estacao column, so a longer name still finds its own rows.
QString estacao(AppContext &ctx)
{
    return ctx.workstation.left(255);
}

} // namespace

// ---------------------------------------------------------------- the lists

QStringList linhasCheques(const QList<Row> &cheques, FormaValor forma)
{
    QStringList out;
    qint64 n = 0, total = 0;
    Money soma, geral;
    QDate anterior;
    const QString grupo = QStringLiteral("TOTAL DA DATA >>> ");
    for (int i = 0; i < cheques.size(); ++i) {
        const Row &r = cheques[i];
        const QDate venc = r.date(QStringLiteral("vencimento"));
        // The test of i == 0 is needed because an invalid date equals the initial `anterior`:
        // without it a list starting with cheques that have no due date would get no header.
        if (i == 0 || venc != anterior) {
            if (i > 0) {
                out << QString() << linhaTotal(n, grupo, soma) << QString(kLargura, u'-');
                n = 0;
                soma = Money();
            }
            out << QStringLiteral("******************************* Cheques com Vencimento no dia ")
                    + esquerda(venc.isValid() ? venc.toString(QStringLiteral("dd/MM/yyyy")) : QString(), 10)
                    + QStringLiteral(" ******************************")
                << QString();
            anterior = venc;
        }
        out << linhaDoCheque(r, forma);
        const Money v = r.money(QStringLiteral("valor"));
        soma = soma.plus(v).value_or(soma);
        geral = geral.plus(v).value_or(geral);
        ++n;
        ++total;
    }
    if (!cheques.isEmpty())
        out << QString() << linhaTotal(n, grupo, soma) << QString(kLargura, u'=');
    out << linhaTotal(total, QStringLiteral("TOTAL GERAL >>>>> "), geral) << QString(kLargura, u'=');
    return out;
}

std::optional<ChaveCheque> chaveDaLinha(const QString &linha)
{
    // A cheque line has its blanks between the columns; headers, totals and rules do not.
    if (linha.size() < kLargura) // longer with an amount wider than its column
        return std::nullopt;
    // Position 3 is the "A" of TOTAL in a total line, a star in a header and a dash or equals sign
    // in a rule, so the first test already turns those away.
    for (int i : {3, 14, 30, 39, 89})
        if (linha[i] != u' ')
            return std::nullopt;
    // Position 3 is a blank, so 11 characters from there hold the 10 of the agency. The widths
    // equal the field sizes of ChequeSelecionado (3, 10, 15, 8), so a key of those sizes is not
    // cut short by the line.
    ChaveCheque k{linha.mid(0, 3).trimmed(), linha.mid(3, 11).trimmed(), linha.mid(15, 15).trimmed(),
                  linha.mid(31, 8).trimmed()};
    if (k.codigo.isEmpty() || k.cheque.isEmpty())
        return std::nullopt;
    return k;
}

DbResult<QList<Row>> chequesEmAberto(AppContext &ctx)
{
    Database &db = ctx.database();
    // The CASE gives 0 to dated cheques and 1 to the others, whatever the database's own place for
    // NULL. linhasCheques needs equal due dates side by side, or it would open the same group
    // twice.
    return db.select(QStringLiteral("SELECT * FROM ChequeC WHERE baixado = ? ORDER BY CASE WHEN vencimento IS NULL "
                                    "THEN 1 ELSE 0 END, vencimento, codigo, %1, conta, cheque")
                         .arg(db.ident(QStringLiteral("Agencia"))),
                     {QStringLiteral("N")});
}

DbResult<QList<Row>> chequesAEscolher(AppContext &ctx)
{
    Database &db = ctx.database();
    const QString agencia = db.ident(QStringLiteral("Agencia"));
    // arg puts the Agencia name in place of every %1, and the two question marks are bound in
    // order: state, then workstation. All four key fields are compared; with fewer, choosing one
    // cheque would hide others of its account.
    return db.select(QStringLiteral("SELECT ChequeC.* FROM ChequeC WHERE ChequeC.baixado = ? AND NOT EXISTS (SELECT 1 "
                                    "FROM ChequeSelecionado s WHERE s.Estacao = ? AND s.codigo = ChequeC.codigo AND "
                                    "s.%1 = ChequeC.%1 AND s.conta = ChequeC.conta AND s.cheque = ChequeC.cheque) "
                                    "ORDER BY CASE WHEN ChequeC.vencimento IS NULL THEN 1 ELSE 0 END, "
                                    "ChequeC.vencimento, ChequeC.codigo, ChequeC.%1, ChequeC.conta, ChequeC.cheque")
                         .arg(agencia),
                     {QStringLiteral("N"), estacao(ctx)});
}

DbResult<std::optional<Row>> chequeEmAberto(AppContext &ctx, const ChaveCheque &k)
{
    DbResult<std::optional<Row>> r = buscaCheque(ctx, k.codigo, k.agencia, k.conta, k.cheque);
    if (r.ok() && r.value && r.value->text(QStringLiteral("baixado")) != u"N")
        r.value.reset();
    return r;
}

DbResult<QString> nomeCliente(AppContext &ctx, const QString &codigo)
{
    auto r = busca(ctx, QStringLiteral("Clientes"), QStringLiteral("Clientes1"), {codigo});
    return {r.value ? r.value->text(QStringLiteral("Nome")) : QString(), r.status};
}

// ---------------------------------------------------------------- the choice

DbResult<QList<Row>> selecao(AppContext &ctx)
{
    return ctx.database().table(kSelecao).rows(QStringLiteral("Cheque4"), {estacao(ctx)});
}

static DbResult<std::optional<Row>> escolhido(AppContext &ctx, const ChaveCheque &k)
{
    return busca(ctx, kSelecao, QStringLiteral("cheque3"), Params{estacao(ctx)} + k.params());
}

DbResult<Escolha> escolhe(AppContext &ctx, const ChaveCheque &k)
{
    Database &db = ctx.database();
    // The lookup, the test for a second copy and the insert share one transaction. NaoEncontrado
    // also accompanies every failure here, so it means a missing cheque only when the status is
    // good.
    Transaction t(db);
    if (!t.ok())
        return {Escolha::NaoEncontrado, t.status()};
    auto c = chequeEmAberto(ctx, k);
    if (!c.ok())
        return {Escolha::NaoEncontrado, c.status};
    if (!c.value)
        return {Escolha::NaoEncontrado, {}};
    auto ja = escolhido(ctx, k);
    if (!ja.ok())
        return {Escolha::NaoEncontrado, ja.status};
    if (ja.value)
        return {Escolha::JaEscolhido, {}};
    Row linha{{QStringLiteral("Estacao"), estacao(ctx)}};
    // The names are the same in both tables, so one list serves to read and to write. The values
    // are a snapshot that later changes of the cheque do not reach.
    for (const char *campo : {"codigo", "descbanco", "Agencia", "DescAgencia", "conta", "cheque", "correntista",
                              "processamento", "valor", "vencimento"}) {
        const QString nome = QString::fromLatin1(campo);
        linha.set(nome, c.value->value(nome));
    }
    auto ins = db.table(kSelecao).insert(linha);
    if (!ins.ok())
        return {Escolha::NaoEncontrado, ins.status};
    const DbStatus fim = t.commit();
    return {fim.ok() ? Escolha::Escolhido : Escolha::NaoEncontrado, fim};
}

DbResult<bool> retira(AppContext &ctx, const ChaveCheque &k)
{
    Database &db = ctx.database();
    auto r = db.exec(QStringLiteral("DELETE FROM ChequeSelecionado WHERE Estacao = ? AND codigo = ? AND %1 = ? "
                                    "AND conta = ? AND cheque = ?")
                         .arg(db.ident(QStringLiteral("Agencia"))),
                     Params{estacao(ctx)} + k.params());
    return {r.value > 0, r.status};
}

static ChaveCheque chaveDe(const Row &r)
{
    return {r.text(QStringLiteral("codigo")), r.text(QStringLiteral("Agencia")), r.text(QStringLiteral("conta")),
            r.text(QStringLiteral("cheque"))};
}

DbResult<QList<ChaveCheque>> chequesSelecionados(AppContext &ctx)
{
    DbResult<QList<ChaveCheque>> out;
    auto r = selecao(ctx);
    out.status = r.status;
    for (const Row &s : r.value)
        out.value << chaveDe(s);
    return out;
}

DbResult<Money> totalSelecionado(AppContext &ctx)
{
    DbResult<Money> out;
    auto r = selecao(ctx);
    out.status = r.status;
    for (const Row &s : r.value) {
        const auto soma = out.value.plus(s.money(QStringLiteral("valor")));
        if (!soma) {
            // Unlike the totals of the lists, an overflow is an error here; the value then holds
            // only the sum reached before it.
            out.status = DbStatus::error(DbCode::Other, QStringLiteral("Estouro no total dos cheques selecionados."));
            return out;
        }
        out.value = *soma;
    }
    return out;
}

DbStatus limpaSelecao(AppContext &ctx)
{
    return ctx.database().exec(QStringLiteral("DELETE FROM ChequeSelecionado WHERE Estacao = ?"), {estacao(ctx)}).status;
}

// ---------------------------------------------------------------- the settlement

Baixa baixa(AppContext &ctx, const QDate &data, const QString &destino)
{
    Baixa b;
    // Clears the count and sum of the cheques already passed in the loop, since a failed
    // settlement must not report them.
    auto falha = [&b](const DbStatus &st) {
        b.fim = Baixa::Fim::Falhou;
        b.status = st;
        b.cheques = 0;
        b.total = Money();
        return b;
    };
    Database &db = ctx.database();
    Transaction t(db);
    if (!t.ok())
        return falha(t.status());
    auto escolhidos = selecao(ctx);
    if (!escolhidos.ok())
        return falha(escolhidos.status);
    if (escolhidos.value.isEmpty()) {
        b.fim = Baixa::Fim::Vazia;
        return b;
    }
    Table cheques = db.table(kCheques);
    for (const Row &s : escolhidos.value) {
        const ChaveCheque k = chaveDe(s);
        // The choice holds no RegId, so the cheque is found by its key and then read again under
        // its lock. Only the second reading counts: another workstation may settle or delete the
        // cheque between the two.
        auto achado = buscaCheque(ctx, k.codigo, k.agencia, k.conta, k.cheque);
        if (!achado.ok())
            return falha(achado.status);
        std::optional<Row> atual;
        if (achado.value) {
            auto lido = cheques.lockAndRead(achado.value->regId());
            if (!lido.ok())
                return falha(lido.status);
            atual = lido.value;
        }
        // Stays 0 when the cheque is gone or no longer "N", and otherwise takes the number of rows
        // updated, so the one test for 1 below covers every way it can have changed.
        int feitos = 0;
        if (atual && atual->text(QStringLiteral("baixado")) == u"N") {
            auto up = db.exec(QStringLiteral("UPDATE ChequeC SET baixado = ?, Pagamento = ?, Destino = ? "
                                             "WHERE RegId = ? AND baixado = ?"),
                              {QStringLiteral("S"), Value(data), destino, Value(atual->regId()), QStringLiteral("N")});
            if (!up.ok())
                return falha(up.status);
            feitos = up.value;
        }
        if (feitos != 1) {
            // One changed cheque stops the whole settlement: with three chosen and the third
            // already settled, the updates of the first two are undone too and the choice stays as
            // it was.
            t.rollback();
            b.fim = Baixa::Fim::Mudou;
            b.mudou = k;
            b.cheques = 0;
            b.total = Money();
            return b;
        }
        ++b.cheques;
        // The amount comes from the locked row and not from the copy in the choice: two cheques of
        // 150,50 give a count of 2 and 301,00.
        b.total = b.total.plus(atual->money(QStringLiteral("valor"))).value_or(b.total);
    }
    // Emptied before the commit, so that the settled cheques and the empty choice are stored
    // together or not at all.
    const DbStatus vazia = limpaSelecao(ctx);
    if (!vazia.ok())
        return falha(vazia);
    const DbStatus fim = t.commit();
    if (!fim.ok())
        return falha(fim);
    return b;
}

QString textoMudou(const ChaveCheque &k)
{
    return QStringLiteral("Atenção!!! O cheque nº ") + k.cheque + QStringLiteral(" (banco ") + k.codigo
        + QStringLiteral(", agência ") + k.agencia + QStringLiteral(", conta ") + k.conta
        + QStringLiteral(") não está mais em aberto: foi baixado ou excluído por outro usuário. Nenhum cheque foi "
                         "baixado. VERIFIQUE!!!");
}

QString nomeDaBaixa(const QList<Row> &escolhidos)
{
    Money soma;
    QStringList numeros;
    for (const Row &r : escolhidos) {
        soma = soma.plus(r.money(QStringLiteral("valor"))).value_or(soma);
        numeros << r.text(QStringLiteral("cheque"));
    }
    if (numeros.size() == 1)
        return nomeDoRegistro(QStringLiteral("baixa do cheque"), numeros.first(), soma);
    if (numeros.size() > 3)
        return nomeDoRegistro(QStringLiteral("baixa de %1 cheques").arg(numeros.size()), QString(), soma);
    // Two or three numbers are left here: of 10, 11 and 12, takeLast removes 12 and the rest is
    // joined, giving "10, 11 e 12". The list must hold at least one cheque, or there would be
    // nothing to take.
    const QString ultimo = numeros.takeLast();
    return nomeDoRegistro(QStringLiteral("baixa dos cheques"),
                          numeros.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo, soma);
}

QString chaveDaBaixa(const QList<Row> &escolhidos, const QDate &data, const QString &destino)
{
    QStringList campos{QStringLiteral("baixa"), data.toString(Qt::ISODate), destino};
    for (const Row &r : escolhidos) {
        const ChaveCheque k = chaveDe(r);
        campos << QStringList{k.codigo, k.agencia, k.conta, k.cheque}.join(u'/');
    }
    return chaveDosCampos(campos);
}

// ---------------------------------------------------------------- date and destination

bool completaDataBaixa(QString &texto, const QDate &hoje)
{
    return testaVencimento(texto, hoje);
}

std::optional<QString> completaLocal(AppContext &ctx, const QString &digitado)
{
    if (digitado.isEmpty())
        return std::nullopt;
    Database &db = ctx.database();
    auto r = db.selectOne(QStringLiteral("SELECT descricao FROM LocalEC WHERE %1 ORDER BY descricao")
                              .arg(db.startsWithExpr(QStringLiteral("descricao"))),
                          {Database::likePrefix(digitado)});
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // never taken for no place
    if (!r.ok() || !r.value)
        return std::nullopt;
    return r.value->textAt(0);
}

DbResult<std::optional<Row>> buscaLocal(AppContext &ctx, const QString &descricao)
{
    return locais().buscaDescricao(ctx, descricao);
}

// ---------------------------------------------------------------- the reversal

DbResult<Extorno> estorna(AppContext &ctx, qint64 regId)
{
    Database &db = ctx.database();
    Transaction t(db);
    if (!t.ok())
        return {Extorno::Excluido, t.status()};
    auto lido = db.table(kCheques).lockAndRead(regId);
    if (!lido.ok())
        return {Extorno::Excluido, lido.status};
    if (!lido.value)
        return {Extorno::Excluido, {}};
    if (lido.value->text(QStringLiteral("baixado")) != u"S")
        return {Extorno::Aberto, {}};
    // Undoes the three fields that baixa wrote and clears BaixaCP as well. Back at "N", the cheque
    // appears in chequesEmAberto and can be chosen again.
    auto up = db.exec(QStringLiteral("UPDATE ChequeC SET Destino = ?, baixado = ?, Pagamento = NULL, BaixaCP = ? "
                                     "WHERE RegId = ? AND baixado = ?"),
                      {QString(), QStringLiteral("N"), QString(), Value(regId), QStringLiteral("S")});
    if (!up.ok())
        return {Extorno::Excluido, up.status};
    if (up.value != 1)
        return {Extorno::Aberto, {}};
    const DbStatus fim = t.commit();
    // Feito comes back even when the commit fails, so it counts only together with a good status.
    return {Extorno::Feito, fim};
}

QString nomeDoEstorno(const QString &cheque, const std::optional<Money> &valor)
{
    return nomeDoRegistro(QStringLiteral("estorno da baixa do cheque"), cheque, valor);
}

} // namespace kelmo::cheques
