/*
 * Keeps the chart of accounts as a tree in one table: each row names its parent in Pai, and its
 * depth (Nivel) and dotted number (Contabil) are stored beside it. gravaConta checks the parent,
 * writes the row, then sets the depths below it and renumbers the families it joined and left.
 * excluiConta removes a subtree and renumbers the family that remains. Both work within a
 * transaction, and a failing step returns its status before the commit. The last functions build
 * the text lines of the lookup and read the code back from them.
 */
#include "finance/contabil/PlanoContaRegras.h"
#include "core/Codigo.h"
#include "data/Database.h"
#include <QSet>

namespace kelmo::contabil {

namespace {

const QString Tabela = QStringLiteral("PlanoConta");
const QString Indice = QStringLiteral("PlanoConta1");

// Empty stays empty, because an empty parent means a root account and must not turn into a code.
QString formata(const QString &codigo)
{
    return codigo.isEmpty() ? QString() : formataCodigo(codigo, 4);
}

DbResult<QList<Row>> filhos(Database &db, const QString &pai)
{
    // COALESCE makes a null parent equal to an empty one, so an empty pai finds the roots however
    // they were stored. Within a family the order is by code, and renumeraContabil numbers in that
    // order.
    return db.select(QStringLiteral("SELECT * FROM PlanoConta WHERE COALESCE(Pai, '') = COALESCE(?, '') ORDER BY Nivel, Pai, Codigo"),
                     {pai});
}

} // namespace

GeradorCodigo geradorContas()
{
    // The proposal on the screen and the save of a new account both use this one description, so
    // they follow the same numbering rule.
    return GeradorCodigo{.tabela = Tabela,
                         .coluna = QStringLiteral("Codigo"),
                         .indice = Indice,
                         .largura = 4,
                         .estrategia = ProximoPor::UltimaChave,
                         .tentativas = 4,
                         .naoNumero = SeNaoNumero::Um};
}

DbResult<qint64> proximoCodigo(Database &db)
{
    return geradorContas().proximo(db);
}

DbResult<std::optional<Row>> buscaConta(Database &db, const QString &codigo)
{
    return db.table(Tabela).seek(Indice, {codigo});
}

// Counts the account and its ancestors by walking up through Pai: an empty code gives 0 and a root
// 1. With 0003 under 0002 under 0001, the walk from 0003 stops at 0001 with 3.
DbResult<int> nivelDaConta(Database &db, const QString &codigo)
{
    if (codigo.isEmpty())
        return {0, {}};
    QString c = codigo;
    int n = 1;
    // The limit also ends the walk when the stored parents form a loop.
    for (; n < ProfundidadeMaxima; ++n) {
        auto r = buscaConta(db, c);
        if (!r.ok())
            return {0, r.status};
        if (!r.value || r.value->text(QStringLiteral("Pai")).isEmpty())
            break;
        c = r.value->text(QStringLiteral("Pai"));
    }
    return {n, {}};
}

DbResult<QStringList> descendentes(Database &db, const QString &codigo)
{
    QStringList todos;
    // Starting with the account itself in the set keeps it out of its own descendants, even when a
    // loop leads back to it.
    QSet<QString> vistos{codigo};
    QStringList fila{codigo};
    while (!fila.isEmpty()) {
        // First in, first out: a parent enters the list before its children, the order that
        // excluiFilhos reads backwards.
        const QString c = fila.takeFirst();
        auto r = db.select(QStringLiteral("SELECT Codigo FROM PlanoConta WHERE COALESCE(Pai, '') = COALESCE(?, '') ORDER BY Codigo"),
                           {c});
        if (!r.ok())
            return {{}, r.status};
        for (const Row &f : r.value) {
            const QString k = f.text(QStringLiteral("Codigo"));
            if (vistos.contains(k))
                continue; // a loop stored by other means is not followed
            vistos.insert(k);
            todos << k;
            fila << k;
        }
    }
    return {todos, {}};
}

// Sets the depths below the account, not its own, which escreveConta has already written with the
// row.
DbStatus recalculaNivel(Database &db, const QString &codigo)
{
    auto d = nivelDaConta(db, codigo);
    if (!d.ok())
        return d.status;
    // Level by level down the subtree, each child one deeper than its parent.
    QSet<QString> vistos{codigo};
    QList<QPair<QString, int>> fila{{codigo, d.value}};
    while (!fila.isEmpty()) {
        const auto [c, n] = fila.takeFirst();
        auto r = db.select(QStringLiteral("SELECT Codigo FROM PlanoConta WHERE COALESCE(Pai, '') = COALESCE(?, '')"), {c});
        if (!r.ok())
            return r.status;
        for (const Row &f : r.value) {
            const QString k = f.text(QStringLiteral("Codigo"));
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
            auto st = db.exec(QStringLiteral("UPDATE PlanoConta SET Nivel = ? WHERE Codigo = ?"), {n + 1, k});
            if (!st.ok())
                return st.status;
            fila.append({k, n + 1});
        }
    }
    return {};
}

DbStatus renumeraContabil(Database &db, const QString &pai)
{
    QString prefixo;
    if (!pai.isEmpty()) {
        auto p = buscaConta(db, pai);
        if (!p.ok())
            return p.status;
        // A parent no longer in the chart has no family to number; this is not an error.
        if (!p.value)
            return {};
        prefixo = p.value->text(QStringLiteral("Contabil")).trimmed();
    }
    auto fs = filhos(db, pai);
    if (!fs.ok())
        return fs.status;
    if (fs.value.isEmpty())
        return {};
    const qint64 nivel = fs.value.first().value(QStringLiteral("Nivel")).toInt();
    // The number of digits comes from the largest count FilhosPorConta holds for this level, not
    // from this family alone. With 12 the width is 2, so the third child of 1.02 becomes 1.02.03
    // even in a small family.
    auto m = db.selectOne(QStringLiteral("SELECT MAX(Filhos) AS MaxFilhos FROM FilhosPorConta WHERE Nivel = ?"),
                          {nivel});
    if (!m.ok())
        return m.status;
    bool numero = false;
    qint64 maior = m.value ? m.value->value(QStringLiteral("MaxFilhos")).toInt(&numero) : 0;
    // MAX over no rows is null and does not convert to a number; the width then falls back to one
    // digit.
    if (!numero || maior < 1)
        maior = 1;
    const int largura = int(QString::number(maior).size());
    int k = 1;
    for (const Row &f : fs.value) {
        // Stays empty when the parent has no number of its own, so the children are stored without
        // one rather than with a leading dot.
        QString numeroConta;
        if (pai.isEmpty()) {
            numeroConta = QStringLiteral("%1").arg(k++, largura, 10, QLatin1Char('0'));
        } else if (!prefixo.isEmpty()) {
            numeroConta = prefixo + QLatin1Char('.') + QStringLiteral("%1").arg(k++, largura, 10, QLatin1Char('0'));
        }
        auto st = db.exec(QStringLiteral("UPDATE PlanoConta SET Contabil = ? WHERE Codigo = ?"),
                          {numeroConta, f.text(QStringLiteral("Codigo"))});
        if (!st.ok())
            return st.status;
    }
    return {};
}

DbResult<bool> temFilhos(Database &db, const QString &codigo)
{
    auto r = db.selectOne(QStringLiteral("SELECT COUNT(*) AS Total FROM PlanoConta WHERE COALESCE(Pai, '') = COALESCE(?, '')"),
                          {codigo}, {{QStringLiteral("total"), ColType::Long}});
    if (!r.ok())
        return {false, r.status};
    return {r.value && r.value->value(QStringLiteral("Total")).toInt() > 0, {}};
}

DbStatus excluiFilhos(Database &db, const QString &codigo)
{
    // The descendants are collected before the first deletion, since they are found through the
    // very rows about to go.
    auto d = descendentes(db, codigo);
    if (!d.ok())
        return d.status;
    // The deepest families first.
    QStringList familias = d.value;
    familias.prepend(codigo);
    // Each pass deletes the children of one account. With 0002 under 0001 and 0003 under 0002, the
    // passes for 0003, 0002 and 0001 remove nothing, then 0003, then 0002. The account 0001 itself
    // is left to the caller.
    for (auto it = familias.crbegin(); it != familias.crend(); ++it) {
        auto st = db.exec(QStringLiteral("DELETE FROM PlanoConta WHERE COALESCE(Pai, '') = COALESCE(?, '')"), {*it});
        if (!st.ok())
            return st.status;
    }
    return {};
}

namespace {

// The record and the tree kept around it; the caller holds the transaction.
Resultado escreveConta(Database &db, const Conta &c, bool novo, const QString &paiAnterior)
{
    auto achada = buscaConta(db, c.codigo);
    if (!achada.ok())
        return Resultado::falha(achada.status);
    auto nivel = nivelDaConta(db, c.pai);
    if (!nivel.ok())
        return Resultado::falha(nivel.status);
    // One deeper than the parent: no parent gives 0 and so level 1, a parent at level 2 gives 3.
    Row r{{QStringLiteral("Codigo"), c.codigo},
          {QStringLiteral("Descricao"), c.descricao},
          {QStringLiteral("Pai"), c.pai},
          {QStringLiteral("Tipo"), c.tipo},
          {QStringLiteral("Nivel"), qint64(nivel.value + 1)}};
    DbStatus st;
    // An alteration whose account is no longer in the table stores it again as a new row.
    if (novo || !achada.value)
        st = db.table(Tabela).insert(r).status;
    else
        st = db.table(Tabela).update(achada.value->regId(), r);
    if (!st.ok())
        return Resultado::falha(st);
    // Depths come before numbers, because renumeraContabil reads Nivel from the family to choose
    // its width.
    if (!(st = recalculaNivel(db, c.codigo)).ok())
        return Resultado::falha(st);
    if (!(st = renumeraContabil(db, c.pai)).ok())
        return Resultado::falha(st);
    // An account that moved leaves a gap in its former family, which is closed here. When the
    // parent is unchanged, the call above has already done the work.
    if (c.pai != paiAnterior && !(st = renumeraContabil(db, paiAnterior)).ok())
        return Resultado::falha(st);
    return {};
}

// The parent must be registered, and neither the account nor one of its descendants.
DbResult<RecusaConta> conferePai(Database &db, const Conta &c)
{
    if (c.pai.isEmpty())
        return {RecusaConta::Nenhuma, {}};
    if (c.pai == c.codigo)
        return {RecusaConta::PaiCircular, {}};
    auto p = buscaConta(db, c.pai);
    if (!p.ok())
        return {RecusaConta::Nenhuma, p.status};
    if (!p.value)
        return {RecusaConta::PaiNaoCadastrado, {}};
    // If 0002 lies under 0001, giving 0001 the parent 0002 would cut both off from the roots in a
    // loop. 0002 is found among the descendants of 0001 and refused.
    auto d = descendentes(db, c.codigo);
    if (!d.ok())
        return {RecusaConta::Nenhuma, d.status};
    return {d.value.contains(c.pai) ? RecusaConta::PaiCircular : RecusaConta::Nenhuma, {}};
}

} // namespace

GravacaoConta gravaConta(Database &db, const Conta &c0, bool novo, const QString &paiAnterior)
{
    Conta c = c0;
    c.codigo = formata(c.codigo);
    c.pai = formata(c.pai);
    GravacaoConta g;
    g.codigo = c.codigo;
    // The code is a parameter because the generator calls this for a new account. It is put into c
    // first, so the check of the parent and the row written use the same code.
    auto tenta = [&](const QString &codigo) -> Resultado {
        c.codigo = codigo;
        // The parent is read again inside the save's transaction.
        auto recusa = conferePai(db, c);
        if (!recusa.ok())
            return Resultado::falha(recusa.status);
        if (recusa.value != RecusaConta::Nenhuma) {
            // The Resultado says only that the save was refused; the reason travels in g.
            g.recusa = recusa.value;
            return {Desfecho::Recusado, {}};
        }
        return escreveConta(db, c, novo, formata(paiAnterior));
    };
    // A new account is saved through the generator, which is given tenta to run. An alteration
    // keeps its code and opens its own transaction below.
    if (novo) {
        g.resultado = geradorContas().grava(db, g.codigo, tenta);
        return g;
    }
    Transaction t(db);
    if (!t.ok()) {
        g.resultado = Resultado::falha(t.status());
        return g;
    }
    g.resultado = tenta(g.codigo);
    // A refusal or failure skips the commit. A commit that fails turns the success into a failure.
    if (g.resultado.feito()) {
        DbStatus st = t.commit();
        if (!st.ok())
            g.resultado = Resultado::falha(st);
    }
    return g;
}

Resultado excluiConta(Database &db, const QString &codigo0, bool apaga)
{
    const QString codigo = formata(codigo0);
    Transaction t(db);
    if (!t.ok())
        return Resultado::falha(t.status());
    auto conta = buscaConta(db, codigo);
    if (!conta.ok())
        return Resultado::falha(conta.status);
    // Read before the deletion, while the row still exists; it names the family to renumber
    // afterwards.
    const QString pai = conta.value ? conta.value->text(QStringLiteral("Pai")) : QString();
    // With apaga false, or with the account already gone, nothing is deleted and the call comes
    // down to renumbering.
    if (apaga && conta.value) {
        DbStatus st = excluiFilhos(db, codigo);
        if (st.ok())
            st = db.exec(QStringLiteral("DELETE FROM PlanoConta WHERE Codigo = ?"), {codigo}).status;
        if (!st.ok())
            return Resultado::falha(st);
    }
    if (DbStatus st = renumeraContabil(db, pai); !st.ok())
        return Resultado::falha(st);
    DbStatus st = t.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// ---------------------------------------------------------------- the lookup's lines

QString linhaConta(const QString &descricao, int recuo, const QString &codigo)
{
    // The indent counts towards the 60 characters, so a deep account loses the end of a long
    // description rather than pushing the code along. With the separator and a four-character code
    // the line is 67 long.
    const QString campo = (QString(recuo, QLatin1Char(' ')) + descricao.trimmed()).left(60).leftJustified(60);
    return campo + QStringLiteral(" - ") + formata(codigo);
}

QString codigoDaLinha(const QString &linha)
{
    return linha.right(4);
}

DbResult<QStringList> listaAlfabetica(Database &db)
{
    auto r = db.select(QStringLiteral("SELECT * FROM PlanoConta ORDER BY Descricao"));
    if (!r.ok())
        return {{}, r.status};
    QStringList linhas;
    for (const Row &c : r.value)
        linhas << linhaConta(c.text(QStringLiteral("Descricao")), 0, c.text(QStringLiteral("Codigo")));
    return {linhas, {}};
}

static int espacos(const QString &linha)
{
    for (int i = 0; i < linha.size(); ++i)
        if (linha[i] != QLatin1Char(' '))
            return i;
    return 0;
}

DbResult<QStringList> listaHierarquica(Database &db)
{
    // Ordering by Nivel puts a parent's line in the list before its children look for it, and
    // Descricao sets the order among siblings.
    auto r = db.select(QStringLiteral("SELECT * FROM PlanoConta ORDER BY Nivel, Descricao"));
    if (!r.ok())
        return {{}, r.status};
    QStringList linhas;
    for (const Row &c : r.value) {
        const QString codigo = c.text(QStringLiteral("Codigo"));
        const QString descricao = c.text(QStringLiteral("Descricao"));
        const QString pai = formata(c.text(QStringLiteral("Pai")));
        int onde = -1, recuo = 0;
        if (!pai.isEmpty()) {
            for (int i = 0; i < linhas.size(); ++i) {
                // Up to the parent's line this searches; after it, it steps over siblings already
                // placed. With the parent at index 0 and one child at 1, onde goes from 1 to 2,
                // and the next line with another indent ends the search.
                if (onde < 0) {
                    if (codigoDaLinha(linhas[i]) == pai) {
                        onde = i + 1;
                        recuo = espacos(linhas[i]) + 2;
                    }
                } else if (espacos(linhas[i]) == recuo) {
                    onde = i + 1; // after the siblings placed before
                } else {
                    break;
                }
            }
        }
        // Roots go to the end, and so does an account whose parent is not in the list, so that it
        // still appears.
        if (onde < 0)
            linhas << linhaConta(descricao, 0, codigo);
        else
            linhas.insert(onde, linhaConta(descricao, recuo, codigo));
    }
    return {linhas, {}};
}

} // namespace kelmo::contabil
