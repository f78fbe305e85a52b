/*
 * Turns a training programme into database rows and fixed-width text lines and back, and saves,
 * loads, deletes and lists it. An exercise travels as one text line: LinhaItem builds it, LeItem
 * cuts it up and gravaItens stores its columns, so the positions in all three must agree.
 * GravaPrograma runs GravaProgramaUmaVez as one try in one transaction: letter, then header, then
 * exercises, because the code is only settled once the header is in. The header passed in is
 * changed by the save and ends up holding the code and letter stored.
 */
#include "gym/programas/ProgramaRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"

namespace kelmo::programas {

namespace {

// Fixed-length assignment: a shorter value padded on the side opposite its
// alignment, a longer one keeping its leftmost characters.
QString esquerda(const QString &s, int n) { return s.left(n).leftJustified(n, u' '); }
// The cut is from the right here too, so a value longer than n loses its end, not its beginning.
QString direita(const QString &s, int n) { return s.left(n).rightJustified(n, u' '); }
// `inicio` counts from 1 while mid() counts from 0: column 36 with size 3 reads mid(35, 3). The
// trim drops the padding of either alignment, and a line too short for the column gives an empty
// text.
QString coluna(const QString &linha, int inicio, int tamanho) { return linha.mid(inicio - 1, tamanho).trimmed(); }

// A number column of a line as it is stored: the amount, Null when blank or not a number.
Value numero(const QString &texto) { return TextoParaValor(texto.trimmed(), Value::null()); }
// A stored number as a line shows it: "##,##0", blank for Null.
QString mostraNumero(const Value &v)
{
    // Null must stay blank rather than become "0", so that numero() turns it back into Null at the
    // next save.
    return v.isNullOrEmpty() ? QString() : FormataValor(v, QStringLiteral("##,##0"));
}
// An empty date box is stored as Null, not as some default day.
Value data(const QDate &d) { return d.isValid() ? Value(d) : Value::null(); }

// Column types for reading whole Programa rows, shared by the two queries that end in cabecalhoDe,
// which asks for both columns as dates.
const TypeHints &tiposPrograma()
{
    static const TypeHints t{{QStringLiteral("data"), ColType::Date}, {QStringLiteral("revisao"), ColType::Date}};
    return t;
}

// The full Programa row for both insert and update, so an alteration overwrites all these columns,
// including ones the user left untouched. The sequenciaProposta flag is not a column and stays
// out.
Row linhaCabecalho(const CabecalhoPrograma &c)
{
    return Row{{QStringLiteral("Codigo"), c.codigo},       {QStringLiteral("Aluno"), c.aluno},
               {QStringLiteral("Sequencia"), c.sequencia}, {QStringLiteral("Data"), data(c.data)},
               {QStringLiteral("Revisao"), data(c.revisao)}, {QStringLiteral("Instrutor"), c.instrutor},
               {QStringLiteral("Plano"), c.plano},         {QStringLiteral("InterSerie"), c.interSerie},
               {QStringLiteral("InterAparelho"), c.interAparelho},
               {QStringLiteral("Observacao"), c.observacao}};
}

Resultado falha(const DbStatus &st) { return Resultado::falha(st); }

// The letter of a new programme of the form's proposal, inside the save's transaction:
// the member's row locked (another save for the member waits for this one's end), and
// a letter one of the member's programmes holds by now moved on to the next.
DbStatus sequenciaLivre(Database &db, CabecalhoPrograma &c)
{
    Table alunos = db.table(QStringLiteral("Aluno"));
    // A member not found is no error here: there is no row to lock, and the check of the letter
    // goes on without one.
    auto membro = alunos.seek(QStringLiteral("Aluno1"), {c.aluno});
    if (!membro.ok())
        return membro.status;
    if (membro.value) {
        auto preso = alunos.lockAndRead(membro.value->regId());
        if (!preso.ok())
            return preso.status;
    }
    // Must come after the lock. Read before it, the answer could be outdated by another save for
    // the same member that commits while this one waits.
    auto tomada = db.selectOne(QStringLiteral("SELECT Codigo FROM Programa WHERE Aluno = ? AND Sequencia = ?"),
                               {c.aluno, c.sequencia});
    if (!tomada.ok())
        return tomada.status;
    // Nobody holds the proposed letter, so it stays as it is.
    if (!tomada.value)
        return {};
    // The next letter follows the member's highest one and does not fill gaps: with A, B and D in
    // use and B proposed, the programme gets E.
    auto proxima = ProximaSequencia(db, c.aluno);
    if (!proxima.ok())
        return proxima.status;
    c.sequencia = proxima.value;
    return {};
}

// The exercises of programme `codigo` as the lines give them.
Resultado gravaItens(Database &db, const QString &codigo, const QStringList &linhas)
{
    // Brings the stored exercises in line with the list: rows found by programme and equipment
    // code are updated, new ones inserted, and those no longer listed deleted at the end.
    // Equipment is the key, so a code listed twice ends as one row with the values of the later
    // line.
    Table itens = db.table(QStringLiteral("ProgramaItens"));
    QStringList mantidos;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString &linha = linhas[i];
        const QString aparelho = CodigoDaLinha(linha);
        mantidos << aparelho;
        // These offsets count from 0 and the coluna() calls below from 1, but both follow the
        // layout of LinhaItem: 35, 39 and 43 are columns 36, 40 and 44. The description is not
        // stored, since loading takes it from Aparelho. Item is the position in the list from 1,
        // which CarregaItens sorts by.
        const Row campos{{QStringLiteral("Serie"), numero(linha.mid(35, 3))},
                         {QStringLiteral("Repeticao"), numero(linha.mid(39, 3))},
                         {QStringLiteral("Carga"), numero(linha.mid(43, 3))},
                         {QStringLiteral("Tempo"), coluna(linha, 48, 10)},
                         {QStringLiteral("Observacao"), coluna(linha, 59, 20)},
                         {QStringLiteral("Item"), i + 1}};
        auto achado = itens.seek(QStringLiteral("ProgramaItens1"), {codigo, aparelho});
        if (!achado.ok())
            return falha(achado.status);
        if (achado.value) {
            const DbStatus st = itens.update(achado.value->regId(), campos);
            if (!st.ok())
                return falha(st);
        } else {
            Row novo = campos;
            novo.set(QStringLiteral("Codigo"), codigo);
            novo.set(QStringLiteral("Aparelho"), aparelho);
            auto ins = itens.insert(novo);
            if (!ins.ok())
                return falha(ins.status);
        }
    }
    QString sql = QStringLiteral("DELETE FROM ProgramaItens WHERE Codigo = ?");
    Params p{codigo};
    // With an empty list the condition is left off, so all exercises of the programme are deleted;
    // an empty "IN ()" would not be valid SQL everywhere. With two lines the statement ends in
    // "AND NOT Aparelho IN (?, ?)", with the codes bound after the programme's.
    if (!mantidos.isEmpty()) {
        QStringList marcas;
        for (const QString &m : std::as_const(mantidos)) {
            marcas << QStringLiteral("?");
            p << m;
        }
        sql += QStringLiteral(" AND NOT Aparelho IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    auto del = db.exec(sql, p);
    return del.ok() ? Resultado{} : falha(del.status);
}

} // namespace

// ---------------------------------------------------------------- item line

QString LinhaItem(const ItemPrograma &i)
{
    // Columns counted from 1: equipment 1-3, description 5-34, sets 36-38, repetitions 40-42, load
    // 44-46, time 48-57, note 59-78, with one space between them. Changing a width here means
    // changing LeItem and gravaItens as well.
    return esquerda(i.aparelho, 3) + u' ' + esquerda(i.descricao, 30) + u' ' + direita(i.serie, 3) + u' '
           + direita(i.repeticao, 3) + u' ' + direita(i.carga, 3) + u' ' + direita(i.tempo, 10) + u' '
           + direita(i.observacao, 20);
}

ItemPrograma LeItem(const QString &linha)
{
    // Fields are given by position, in the order LinhaItem writes them. A "3" in Serie is written
    // as "  3" in columns 36-38 and comes back as "3"; text cut off when the line was built does
    // not return.
    return {coluna(linha, 1, 3),  coluna(linha, 5, 30),  coluna(linha, 36, 3), coluna(linha, 40, 3),
            coluna(linha, 44, 3), coluna(linha, 48, 10), coluna(linha, 59, 20)};
}

// The code comes back trimmed, so comparisons with it need a code without padding spaces.
QString CodigoDaLinha(const QString &linha) { return coluna(linha, 1, 3); }

int LocalizaItem(const QStringList &linhas, const QString &codigo)
{
    // Gives the index from 0 of the first line with the code, or -1 when no line has it.
    for (int i = 0; i < linhas.size(); ++i)
        if (CodigoDaLinha(linhas[i]) == codigo)
            return i;
    return -1;
}

QString TotalItens(int n)
{
    // Zero, and anything below it, falls through to the text for an empty list.
    if (n > 1)
        return QString::number(n) + QStringLiteral(" itens inseridos.");
    return n == 1 ? QStringLiteral("1 item inserido.") : QStringLiteral("Nenhum item inserido.");
}

// ---------------------------------------------------------------- code and letter

const GeradorCodigo &geradorPrograma()
{
    // One generator serves both ProximoCodigo, which proposes a code, and the insert in
    // GravaProgramaUmaVez, so the two follow the same rules. Its width of 6 is the one cabecalhoDe
    // and LinhaPesquisa use for the code.
    static const GeradorCodigo g{.tabela = QStringLiteral("Programa"),
                                 .coluna = QStringLiteral("Codigo"),
                                 .indice = QStringLiteral("Programa1"),
                                 .largura = 6,
                                 .estrategia = ProximoPor::Maximo,
                                 .tentativas = 3,
                                 .naoNumero = SeNaoNumero::MaiorNumero};
    return g;
}

DbResult<qint64> ProximoCodigo(Database &db) { return geradorPrograma().proximo(db); }

// Only the first character counts, and it is raised to upper case first: "b" gives "C". Nothing
// stops at Z, which is followed by "[", the next character code.
QString SequenciaApos(const Value &maximo)
{
    const QString t = maximo.isNullOrEmpty() ? QString() : maximo.plainText();
    if (t.isEmpty())
        return QStringLiteral("A");
    const char16_t c = t.at(0).toUpper().unicode();
    // Starts over at "A" from character code 255 up, so the result stays within one byte.
    if (c >= 255)
        return QStringLiteral("A");
    return QString(QChar(char16_t(c + 1)));
}

DbResult<QString> ProximaSequencia(Database &db, const QString &aluno)
{
    // MAX over no rows still returns one row, holding Null, and SequenciaApos makes "A" of it for
    // a member's first programme.
    auto r = db.selectOne(QStringLiteral("SELECT MAX(Sequencia) AS Sequencia FROM Programa WHERE Aluno = ?"),
                          {aluno}, {{QStringLiteral("sequencia"), ColType::Text}});
    if (!r.ok())
        return {QString(), r.status};
    return {SequenciaApos(r.value ? r.value->value(QStringLiteral("Sequencia")) : Value::null()), {}};
}

// ---------------------------------------------------------------- loading

CabecalhoPrograma cabecalhoDe(const Row &r)
{
    CabecalhoPrograma c;
    // Codes are brought to their fixed widths: 6 for programme and member, 4 for instructor, 3 for
    // plan.
    c.codigo = formataCodigo(r.text(QStringLiteral("Codigo")), 6);
    c.aluno = formataCodigo(r.text(QStringLiteral("Aluno")), 6);
    c.sequencia = r.text(QStringLiteral("Sequencia"));
    c.data = r.date(QStringLiteral("Data"));
    c.revisao = r.date(QStringLiteral("Revisao"));
    c.instrutor = formataCodigo(r.text(QStringLiteral("Instrutor")), 4);
    c.plano = formataCodigo(r.text(QStringLiteral("Plano")), 3);
    c.interSerie = r.text(QStringLiteral("InterSerie"));
    c.interAparelho = r.text(QStringLiteral("InterAparelho"));
    c.observacao = r.text(QStringLiteral("Observacao"));
    return c;
}

DbResult<QStringList> CarregaItens(AppContext &ctx, const QString &codigo)
{
    // The LEFT JOIN keeps an exercise whose equipment is no longer in Aparelho; its line shows the
    // code with a blank description. An inner join would hide it, and the next save would then
    // delete it as unlisted.
    auto r = ctx.database().select(
        QStringLiteral("SELECT ProgramaItens.Aparelho, Aparelho.Descricao AS DescAparelho, ProgramaItens.Serie, "
                       "ProgramaItens.Repeticao, ProgramaItens.Carga, ProgramaItens.Tempo, ProgramaItens.Observacao FROM ProgramaItens LEFT JOIN Aparelho ON Aparelho.Codigo = "
                       "ProgramaItens.Aparelho WHERE ProgramaItens.Codigo = ? ORDER BY ProgramaItens.Item"),
        {codigo},
        {{QStringLiteral("serie"), ColType::Money}, {QStringLiteral("repeticao"), ColType::Money},
         {QStringLiteral("carga"), ColType::Money}});
    if (!r.ok())
        return {{}, r.status};
    QStringList linhas;
    for (const Row &i : std::as_const(r.value))
        linhas << LinhaItem({formataCodigo(i.text(QStringLiteral("Aparelho")), 3),
                             i.text(QStringLiteral("DescAparelho")), mostraNumero(i.value(QStringLiteral("Serie"))),
                             mostraNumero(i.value(QStringLiteral("Repeticao"))),
                             mostraNumero(i.value(QStringLiteral("Carga"))), i.text(QStringLiteral("Tempo")),
                             i.text(QStringLiteral("Observacao"))});
    return {linhas, {}};
}

// Three outcomes: a failed status, an empty value with a good status when the code does not exist,
// or the programme. Callers must look at the status first to tell a failure from a missing
// programme.
DbResult<std::optional<ProgramaCompleto>> CarregaPrograma(AppContext &ctx, const QString &codigo)
{
    auto r = ctx.database().selectOne(QStringLiteral("SELECT * FROM Programa WHERE Codigo = ?"), {codigo},
                                      tiposPrograma());
    if (!r.ok())
        return {std::nullopt, r.status};
    if (!r.value)
        return {std::nullopt, {}};
    ProgramaCompleto p{cabecalhoDe(*r.value), {}};
    // Sought by the code as the row holds it, not by the formatted one in the header, which may
    // differ from what is stored.
    auto itens = CarregaItens(ctx, r.value->text(QStringLiteral("Codigo")));
    if (!itens.ok())
        return {std::nullopt, itens.status};
    p.linhas = itens.value;
    return {p, {}};
}

DbResult<std::optional<CabecalhoPrograma>> UltimoPrograma(AppContext &ctx, const QString &aluno)
{
    // The latest by date, and of several on the same day the one with the highest code. Only the
    // header is returned; the exercises need a CarregaItens of their own.
    auto r = ctx.database().selectOne(
        QStringLiteral("SELECT * FROM Programa WHERE Aluno = ? ORDER BY Data DESC, Codigo DESC LIMIT 1"), {aluno},
        tiposPrograma());
    if (!r.ok())
        return {std::nullopt, r.status};
    if (!r.value)
        return {std::nullopt, {}};
    return {cabecalhoDe(*r.value), {}};
}

// ---------------------------------------------------------------- saving

Resultado GravaProgramaUmaVez(AppContext &ctx, bool novo, CabecalhoPrograma &cabecalho, const QStringList &linhas)
{
    Database &db = ctx.database();
    // Everything below belongs to this transaction, and the returns before the commit leave it
    // uncommitted, so a header is not kept without its exercises.
    Transaction tx(db);
    if (!tx.ok())
        return falha(tx.status());
    Table programa = db.table(QStringLiteral("Programa"));
    // Only a letter proposed by the form may be moved on; a letter the user chose is saved as
    // given.
    if (novo && cabecalho.sequenciaProposta) {
        const DbStatus st = sequenciaLivre(db, cabecalho);
        if (!st.ok())
            return falha(st);
    }

    // Stays empty for a new programme and for one whose row is gone, and both then take the insert
    // below.
    std::optional<Row> atual;
    if (!novo) {
        auto achado = programa.seek(QStringLiteral("Programa1"), {cabecalho.codigo});
        if (!achado.ok())
            return falha(achado.status);
        if (achado.value) {
            // The row locked and read again for the alteration.
            auto preso = programa.lockAndRead(achado.value->regId());
            if (!preso.ok())
                return falha(preso.status);
            atual = preso.value;
        }
    }
    if (atual) {
        const DbStatus st = programa.update(atual->regId(), linhaCabecalho(cabecalho));
        if (!st.ok())
            return falha(st);
    } else {
        // A new header, or one that vanished: the code taken meanwhile moves on to
        // the next free one inside a savepoint around the insert.
        const Resultado r = geradorPrograma().insere(db, cabecalho.codigo, linhaCabecalho(cabecalho));
        if (!r.feito())
            return r;
    }
    // Has to follow the header: the insert may have moved the code on, and the exercises must be
    // stored under the final one.
    const Resultado itens = gravaItens(db, cabecalho.codigo, linhas);
    if (!itens.feito())
        return itens;
    const DbStatus c = tx.commit();
    return c.ok() ? Resultado{} : falha(c);
}

Resultado GravaPrograma(AppContext &ctx, bool novo, CabecalhoPrograma &cabecalho, const QStringList &linhas,
                        QObject *dono)
{
    // Named as typed: a try may move the code and the letter on.
    const QString nome = QStringLiteral("programa %1 do aluno %2, sequência %3")
                             .arg(cabecalho.codigo, cabecalho.aluno, cabecalho.sequencia);
    // The tries share the caller's `cabecalho`, so a second one starts from the code and letter
    // the first left there, and checks a proposed letter again.
    return repeteGravacao(ctx, dono, [&] { return GravaProgramaUmaVez(ctx, novo, cabecalho, linhas); },
                          [&](const DbStatus &st) { return tentaSalvarDeNovo(ctx, st); },
                          {.nome = nome, .chave = {}, .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
}

Resultado ExcluiPrograma(AppContext &ctx, const QString &codigo, QObject *dono, const QString &nome)
{
    // The programme is its code, whatever else the screen shows.
    return gravaDoDono(
        ctx, dono,
        [&] {
            Database &db = ctx.database();
            Transaction tx(db);
            if (!tx.ok())
                return falha(tx.status());
            // Header and exercises go in one transaction, so neither is left without the other.
            // The number of rows deleted is not looked at: a code that no longer exists counts as
            // deleted.
            auto p = db.exec(QStringLiteral("DELETE FROM Programa WHERE Codigo = ?"), {codigo});
            if (!p.ok())
                return falha(p.status);
            auto i = db.exec(QStringLiteral("DELETE FROM ProgramaItens WHERE Codigo = ?"), {codigo});
            if (!i.ok())
                return falha(i.status);
            const DbStatus c = tx.commit();
            return c.ok() ? Resultado{} : falha(c);
        },
        {.nome = nome, .chave = codigo, .tipo = TipoGravacao::Exclusao});
}

QString nomeDoPrograma(const QString &codigo, const QString &nomeAluno, const QString &sequencia)
{
    // Blank parts are left out with their comma: code 000012, an empty member name and letter B
    // give "programa 000012, B".
    QStringList partes{QStringLiteral("programa %1").arg(codigo)};
    for (const QString &p : {nomeAluno.trimmed(), sequencia.trimmed()})
        if (!p.isEmpty())
            partes << p;
    return partes.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- lookup

QString LinhaPesquisa(const QString &descPlano, const QString &sequencia, const QString &observacao,
                      const QString &codigo)
{
    const QString sep = QStringLiteral(" | ");
    // The code starts after 30 + 3 + 1 + 3 + 30 + 3 = 70 characters, where ChavePesquisa reads it.
    // Texts are padded or cut to exact widths so that this holds for long and empty descriptions
    // alike.
    return esquerda(descPlano, 30) + sep + esquerda(sequencia, 1) + sep + esquerda(observacao, 30) + sep
           + formataCodigo(codigo, 6);
}

// Offset 70 from 0, the 6 characters of the code that end the line built by LinhaPesquisa.
QString ChavePesquisa(const QString &linha) { return linha.mid(70, 6); }

DbResult<QList<Row>> ProgramasParaPesquisa(AppContext &ctx, const QString &aluno)
{
    // The LEFT JOIN keeps programmes without a plan, or with a plan code not found in Plano, in
    // the list.
    QString sql = QStringLiteral("SELECT Programa.Codigo, Plano.Descricao AS DescPlano, Programa.Sequencia, "
                                 "Programa.Observacao "
                                 "FROM Programa LEFT JOIN Plano ON Plano.Codigo = Programa.Plano");
    Params p;
    // An empty member means no filter, which lists the programmes of all members. The condition
    // has to be added before the ORDER BY.
    if (!aluno.isEmpty()) {
        sql += QStringLiteral(" WHERE Programa.Aluno = ?");
        p << aluno;
    }
    // A programme without a plan first (an empty description), on both engines.
    sql += QStringLiteral(" ORDER BY (Plano.Descricao IS NOT NULL), Plano.Descricao, Programa.Sequencia, "
                          "Programa.Codigo");
    return ctx.database().select(sql, p);
}

} // namespace kelmo::programas
