/*
 * Converts equipment items to and from fixed-width text lines, checks and estimates loads, and
 * stores a test as one header row plus one row per item. The line is the shared form: carrega
 * builds it from stored rows, and gravaItens cuts it up again to write them, so the column
 * positions must agree everywhere. A save passes from GravaTeste, which handles retries, through
 * gravaTeste to gravaCabecalhoEItens, which writes header and items in one transaction. That
 * function and its deleting counterpart take their table names from Tabelas, so they serve any
 * record of the same shape.
 */
#include "gym/tcm/TcmRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "data/Money.h"
#include "core/Codigo.h"

namespace kelmo::tcm {

namespace {

const QString kTcm = QStringLiteral("TCM");
const QString kItens = QStringLiteral("TCMItens");
const QString kInteiro = QStringLiteral("##,##0");

// The cut comes first because leftJustified alone leaves a longer text whole, which would push
// every later column of the line to the right.
QString aEsquerda(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

// Pads on the left but still cuts on the right, so an overlong number would lose its last digits,
// not its first.
QString aDireita(const QString &texto, int largura)
{
    return texto.left(largura).rightJustified(largura, u' ');
}

// A whole number read from a box's text ("1.250" is 1250); nullopt for no number.
std::optional<qint64> inteiro(const QString &texto)
{
    const auto m = Money::parse(texto);
    if (!m)
        return std::nullopt;
    // Half a unit is added before dividing, to round to the nearest whole number. Integer division
    // drops the fraction towards zero, so a negative value is rounded as its positive mirror: 2.5
    // gives 3 and -2.5 gives -3.
    const qint64 meio = Money::Scale / 2;
    return m->raw() >= 0 ? (m->raw() + meio) / Money::Scale : -((-m->raw() + meio) / Money::Scale);
}

// Null becomes a blank and not "0", so a number that was never given stays distinct from zero on
// the line.
QString formataNumero(const Value &v)
{
    return v.isNullOrEmpty() ? QString() : FormataValor(v, kInteiro);
}

} // namespace

// ---------------------------------------------------------------- the item line

QString linhaItem(const Item &item)
{
    // The columns start at 1, 5, 36, 47 and 56. leLinha and codigoDaLinha rely on these positions,
    // so a changed width has to be changed there and in LarguraLinha too.
    return aEsquerda(item.aparelho, 3) + u' ' + aEsquerda(item.descricao, 30) + u' '
           + aDireita(item.repeticao, 10) + u' ' + aDireita(item.carga, 8) + u' ' + aDireita(item.cargaMax, 9);
}

// The reverse of linhaItem. A line that is too short does no harm to the reading: mid past the end
// gives an empty text for that field.
Item leLinha(const QString &linha)
{
    // Columns counted from 1.
    const auto coluna = [&linha](int inicio, int tamanho) { return semEspacos(linha.mid(inicio - 1, tamanho)); };
    return {coluna(1, 3), coluna(5, 30), coluna(36, 10), coluna(47, 8), coluna(56, 9)};
}

QString codigoDaLinha(const QString &linha)
{
    return semEspacos(linha.left(3));
}

// Compares texts, not numbers: "7" does not find a line whose code is "007". With repeated codes
// the first line wins.
int localizaItem(const QStringList &linhas, const QString &codigo)
{
    const QString procurado = semEspacos(codigo);
    for (int i = 0; i < linhas.size(); ++i)
        if (codigoDaLinha(linhas[i]) == procurado)
            return i;
    return -1;
}

QString textoTotalItens(int n)
{
    if (n == 0)
        return QStringLiteral("Nenhum item inserido.");
    if (n == 1)
        return QStringLiteral("1 item inserido.");
    return QString::number(n) + QStringLiteral(" itens inseridos.");
}

// ---------------------------------------------------------------- values

std::optional<QString> cargaMaxima(const QString &carga, const QString &repeticao)
{
    const auto c = inteiro(carga);
    const auto r = inteiro(repeticao);
    if (!c || !r)
        return std::nullopt;
    // c / ((100 - 2r) / 100) = 100c / (100 - 2r), a half rounded up.
    const qint64 d = 100 - 2 * *r;
    // 50 repetitions make d zero and more make it negative, so neither has an estimate. Together
    // with a load of zero or more this also guarantees that the division below rounds down.
    if (d <= 0 || *c < 0)
        return std::nullopt;
    // This is 100c / d plus one half, brought over the common divisor 2d so that everything stays
    // in whole numbers. Load 2 with 10 repetitions has d = 80: (400 + 80) / 160 = 3, from an exact
    // 2.5. Load 100 gives 20080 / 160 = 125.
    const qint64 maximo = (200 * *c + d) / (2 * d);
    return FormataValor(Value(maximo), kInteiro);
}

Checagem checaValor(Valor campo, const QString &texto)
{
    // The default result has an empty text, no message and aceito false, which is how the caller
    // tells an empty box from a refused number.
    if (!ehNumero(texto))
        return {};
    // The number is formatted first and then read back, so the range is checked on the whole
    // number the box will show. If it cannot be read back it counts as 0, which all three cases
    // refuse.
    const QString escrito = FormataValor(TextoParaValor(texto, Value::null()), kInteiro);
    const qint64 n = inteiro(escrito).value_or(0);
    QString recusa;
    switch (campo) {
    case Valor::Repeticao:
        // The only value with an upper limit: 10 passes and 11 is refused. Within this range the
        // divisor in cargaMaxima runs from 98 down to 80, so it stays positive.
        if (n < 1 || n > 10)
            recusa = QStringLiteral(
                "Atenção!!! O número de repetições deve ser maior que zero e menor ou igual a 10.");
        break;
    case Valor::Carga:
        if (n < 1)
            recusa = QStringLiteral("Atenção!!! A carga deve ser maior que zero.");
        break;
    case Valor::CargaMax:
        if (n < 1)
            recusa = QStringLiteral("Atenção!!! A carga máxima deve ser maior que zero.");
        break;
    }
    if (!recusa.isEmpty())
        return {QString(), recusa, false};
    return {escrito, QString(), true};
}

// ---------------------------------------------------------------- the test

Falta ValidaCampos(const QString &aluno, bool dataVazia, const QString &instrutor)
{
    using C = Falta::Campo;
    // Stops at the first gap, so the caller gets a single field and message. With nothing missing,
    // the default Falta at the end has Campo::Nenhuma and ok() is true.
    if (aluno.isEmpty())
        return {C::Aluno, QStringLiteral("O campo referente ao aluno não deve ficar vazio.")};
    if (dataVazia)
        return {C::Data, QStringLiteral("O campo referente à data do teste não deve ficar vazio.")};
    if (instrutor.isEmpty())
        return {C::Instrutor, QStringLiteral("O campo referente ao instrutor não deve ficar vazio.")};
    return {};
}

DbResult<std::optional<Teste>> carrega(AppContext &ctx, const QString &aluno, const QDate &data)
{
    DbResult<std::optional<Teste>> out;
    Database &db = ctx.database();
    auto cab = db.table(kTcm).seek(QStringLiteral("TCM1"), {aluno, data});
    out.status = cab.status;
    // A failed seek and a missing test both return without a value; only the status tells them
    // apart.
    if (!cab.ok() || !cab.value)
        return out;
    Teste t;
    t.aluno = formataCodigo(cab.value->text(QStringLiteral("Aluno")), 6);
    t.data = cab.value->date(QStringLiteral("Data"));
    // A missing review date reads as an invalid QDate and becomes nullopt, which
    // gravaCabecalhoEItens writes back as Null.
    const QDate rev = cab.value->date(QStringLiteral("Revisao"));
    if (rev.isValid())
        t.revisao = rev;
    t.instrutor = formataCodigo(cab.value->text(QStringLiteral("Instrutor")), 4);
    // Only member and date are given, the first two of the three key columns, so the rows of every
    // equipment in the test come back.
    auto itens = db.table(kItens).rows(QStringLiteral("TCMItens1"), {aluno, data});
    out.status = itens.status;
    if (!itens.ok())
        return out;
    Table aparelhos = db.table(QStringLiteral("Aparelho"));
    for (const Row &r : std::as_const(itens.value)) {
        Item it;
        it.aparelho = formataCodigo(r.text(QStringLiteral("Aparelho")), 3);
        // A failed lookup gives up the whole load, while equipment that is simply no longer
        // registered only leaves the description blank and keeps the item.
        auto ap = aparelhos.seek(QStringLiteral("Aparelho1"), {it.aparelho});
        if (!ap.ok()) {
            out.status = ap.status;
            return out;
        }
        if (ap.value)
            it.descricao = ap.value->text(QStringLiteral("Descricao"));
        it.repeticao = formataNumero(r.value(QStringLiteral("Repeticao")));
        it.carga = formataNumero(r.value(QStringLiteral("Carga")));
        it.cargaMax = formataNumero(r.value(QStringLiteral("CargaMax")));
        t.linhas << linhaItem(it);
    }
    // Set only once every item has been read, so an error on the way never hands back a test with
    // part of its lines, which a later save would take as the full list.
    out.value = t;
    return out;
}

DbResult<bool> existe(AppContext &ctx, const QString &aluno, const QDate &data)
{
    auto r = ctx.database().table(kTcm).seek(QStringLiteral("TCM1"), {aluno, data});
    // A failed seek also gives false, so the status has to be looked at before the answer is
    // believed.
    return {r.ok() && r.value.has_value(), r.status};
}

namespace {

// Makes the stored items match the lines: each line is updated or inserted, then rows whose code
// is not listed are deleted. It opens no transaction and stops at the first error, relying on the
// caller's transaction to undo what was already written.
DbStatus gravaItens(Database &db, const Tabelas &tb, const Teste &t,
                    const std::function<Row(const QString &linha)> &valores)
{
    Table itens = db.table(tb.itens);
    Params guardados;
    for (const QString &linha : t.linhas) {
        const QString codigo = codigoDaLinha(linha);
        guardados << Value(codigo);
        Row campos = valores(linha);
        // Looked up afresh for each line, so if two lines carry the same code the second updates
        // the row the first one wrote, and the last line wins.
        auto achado = itens.seek(tb.indiceItens, {t.aluno, t.data, codigo});
        if (!achado.ok())
            return achado.status;
        DbStatus st;
        if (achado.value) {
            st = itens.update(achado.value->regId(), campos);
        } else {
            // The key columns are added only for a new row; an update leaves them alone, as the
            // row was found by them.
            campos.set(QStringLiteral("Aluno"), t.aluno);
            campos.set(QStringLiteral("Data"), t.data);
            campos.set(tb.codigo, codigo);
            st = itens.insert(campos).status;
        }
        if (!st.ok())
            return st;
    }
    // The stored items no longer listed; all of them for an empty list.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE Aluno = ? AND Data = ?").arg(tb.itens);
    if (!guardados.isEmpty()) {
        QStringList marcas;
        for (int i = 0; i < guardados.size(); ++i)
            marcas << QStringLiteral("?");
        // Adds one mark per listed code: three codes give "(?, ?, ?)". Only table and column names
        // are put into the text; the codes themselves travel as parameters.
        sql += QStringLiteral(" AND NOT %1 IN (%2)").arg(tb.codigo, marcas.join(QStringLiteral(", ")));
    }
    // The parameters must follow the order of the marks: member, date, then the codes.
    return db.exec(sql, Params{t.aluno, t.data} + guardados).status;
}

// A test as the user is told of it: its member and date.
QString nomeDoTeste(const QString &aluno, const QDate &data)
{
    return QStringLiteral("teste de carga do aluno %1 de %2").arg(aluno, data.toString(QStringLiteral("dd/MM/yyyy")));
}

// Gives the value columns only, as gravaItens adds the keys. Null is the fallback handed to
// TextoParaValor, the counterpart of the blank that formataNumero writes.
Row valoresTcm(const QString &linha)
{
    const Item it = leLinha(linha);
    return Row{{"Repeticao", TextoParaValor(it.repeticao, Value::null())},
               {"Carga", TextoParaValor(it.carga, Value::null())},
               {"CargaMax", TextoParaValor(it.cargaMax, Value::null())}};
}

} // namespace

const Tabelas &tabelasTcm()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The values go by position and must follow the field order of Tabelas.
    static const Tabelas tb{kTcm, QStringLiteral("TCM1"), kItens, QStringLiteral("TCMItens1"),
                            QStringLiteral("Aparelho")};
    return tb;
}

Resultado gravaCabecalhoEItens(AppContext &ctx, const Tabelas &tb, const Teste &t, bool novo,
                               const std::function<Row(const QString &linha)> &valores)
{
    Database &db = ctx.database();
    // Each return before the commit leaves the transaction uncommitted, and it is rolled back as
    // tx goes out of scope.
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    Table cab = db.table(tb.cabecalho);
    // What is found here decides the path: a stored header is edited, or refused when novo is set;
    // a missing one is inserted even when novo is false, which restores a header deleted in the
    // meantime.
    auto achado = cab.seek(tb.indiceCabecalho, {t.aluno, t.data});
    if (!achado.ok())
        return Resultado::falha(achado.status);
    const Row campos{{"Aluno", t.aluno},
                     {"Data", t.data},
                     {"Revisao", t.revisao ? Value(*t.revisao) : Value::null()},
                     {"Instrutor", t.instrutor}};
    DbStatus st;
    if (achado.value) {
        // A new record never replaces a stored one: no try of it can succeed.
        if (novo)
            return {Desfecho::Recusado, {}};
        st = editaRegistro(ctx, tb.cabecalho, achado.value->regId(), campos);
    } else {
        st = cab.insert(campos).status;
        // Stored meanwhile by another workstation.
        if (novo && st.code() == DbCode::DuplicateKey)
            return {Desfecho::Recusado, st};
    }
    // The items wait for the header and the commit waits for both, so st keeps the first failure
    // and nothing is committed after one.
    if (st.ok())
        st = gravaItens(db, tb, t, valores);
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado excluiCabecalhoEItens(AppContext &ctx, const Tabelas &tb, const QString &aluno, const QDate &data,
                           QObject *dono, const QString &nome)
{
    // The key handed to gravaDoDono joins member and ISO date with the control character 0x1F,
    // which keeps the two parts apart.
    Database &db = ctx.database();
    // The record is its member and date, whatever else the screen shows.
    const Resultado r = gravaDoDono(
        ctx, dono,
        [&] {
            DbStatus st;
            {
                // The inner block closes the transaction before the result goes back to
                // gravaDoDono, so it is no longer open when the outcome is handled.
                Transaction tx(db);
                st = tx.status();
                if (st.ok())
                    st = db.exec(QStringLiteral("DELETE FROM %1 WHERE Aluno = ? AND Data = ?").arg(tb.cabecalho),
                                 {aluno, data})
                             .status;
                // A DELETE that matches no row is not an error, so a test without items is removed
                // just the same.
                if (st.ok())
                    st = db.exec(QStringLiteral("DELETE FROM %1 WHERE Aluno = ? AND Data = ?").arg(tb.itens),
                                 {aluno, data})
                             .status;
                if (st.ok())
                    st = tx.commit();
            }
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = nome,
         .chave = aluno + QChar(0x1f) + data.toString(Qt::ISODate),
         .tipo = TipoGravacao::Exclusao});
    // The failure is shown here, and the result is returned for the caller to act on without
    // showing it again.
    if (!r.feito())
        mostraErro(ctx, r.status);
    return r;
}

Resultado gravaTeste(AppContext &ctx, const Teste &t, bool novo)
{
    // Binds the general save to the load tests: their tables and valoresTcm, which cuts a line
    // into the three stored numbers.
    return gravaCabecalhoEItens(ctx, tabelasTcm(), t, novo, valoresTcm);
}

bool GravaTeste(AppContext &ctx, const Teste &t, bool novo, QObject *dono)
{
    // Each try is rolled back before its question: no transaction waits on the user.
    const Resultado r = repeteGravacao(
        ctx, dono, [&] { return gravaTeste(ctx, t, novo); },
        [&](const DbStatus &st) { return tentaSalvarDeNovo(ctx, st); },
        {.nome = nomeDoTeste(t.aluno, t.data),
         .chave = {},
         .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    // A refusal gets its own message, apart from the retry question, because repeating the save
    // could not change it. It still returns false, as nothing was stored.
    if (r.desfecho == Desfecho::Recusado)
        msg(ctx, 48, QString::fromUtf8(JaExiste), true);
    return r.feito();
}

Resultado excluiTeste(AppContext &ctx, const QString &aluno, const QDate &data, QObject *dono)
{
    return excluiCabecalhoEItens(ctx, tabelasTcm(), aluno, data, dono, nomeDoTeste(aluno, data));
}

DbResult<QList<QDate>> datasDoAluno(AppContext &ctx, const QString &aluno)
{
    DbResult<QList<QDate>> out;
    auto r = ctx.database().select(QStringLiteral("SELECT Data FROM TCM WHERE Aluno = ? ORDER BY Data DESC"), {aluno},
                                   {{QStringLiteral("data"), ColType::Date}});
    // The status goes along with the list, so an empty list means a member without tests only when
    // the status is good.
    out.status = r.status;
    for (const Row &row : std::as_const(r.value))
        out.value << row.date(QStringLiteral("Data"));
    return out;
}

DbResult<std::optional<QDate>> ultimoTeste(AppContext &ctx, const QString &aluno)
{
    DbResult<std::optional<QDate>> out;
    auto r = ctx.database().selectOne(QStringLiteral("SELECT MAX(Data) AS Retorno FROM TCM WHERE Aluno = ?"), {aluno},
                                      {{QStringLiteral("retorno"), ColType::Date}});
    out.status = r.status;
    if (r.ok() && r.value) {
        // MAX without GROUP BY gives one row even when nothing matches, with Null in it. The row
        // alone therefore proves nothing, and the validity of the date shows whether there is a
        // test.
        const QDate d = r.value->date(QStringLiteral("Retorno"));
        if (d.isValid())
            out.value = d;
    }
    return out;
}

} // namespace kelmo::tcm
