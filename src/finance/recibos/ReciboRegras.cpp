/*
 * Holds the rules of the receipts register apart from its widgets: numbering, storing, the
 * lookup's lines, the checks on typed text, and the completion and filling of names. A receipt is
 * a Recibo towards the form and a Row towards the database, and linhaDe and reciboDe convert
 * between the two. Database failures travel back as status values inside the results, so callers
 * have to look at the status before the value. The lookup's text is made by linhasRecibo and cut
 * again by codigoDaLinha, which ties the two to one layout.
 */
#include "finance/recibos/ReciboRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/CpfCnpj.h"
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include "data/Schema.h"

namespace kelmo::recibos {

namespace {
const QString kRecibo = QStringLiteral("Recibo");
const QString kPorNumero = QStringLiteral("recibo1");
} // namespace

// ---------------------------------------------------------------- numbering

const GeradorCodigo &geradorRecibo()
{
    // Built on the first call and then shared as const; a caller that needs other settings works
    // on a copy, as gravaNovoRecibo does.
    static const GeradorCodigo g{kRecibo, QStringLiteral("codigo"), kPorNumero, LarguraNumero,
                                 ProximoPor::UltimaChave, 3, SeNaoNumero::MaiorNumero};
    return g;
}

QString formataNumero(qint64 numero)
{
    return geradorRecibo().formata(numero);
}

DbResult<qint64> proximoRecibo(Database &db)
{
    return geradorRecibo().proximo(db);
}

DbStatus numerosEsgotados()
{
    return geradorRecibo().esgotados();
}

// ---------------------------------------------------------------- the receipt

Row linhaDe(const Recibo &r)
{
    // Empty text, a missing value and an invalid date are all stored as null, while a value of
    // zero stays zero. The number is written as it stands, even when empty.
    const auto ouNulo = [](const QString &t) { return t.isEmpty() ? Value::null() : Value(t); };
    return Row{{"codigo", r.codigo},
               {"nome", ouNulo(r.nome)},
               {"endereco", ouNulo(r.endereco)},
               {"valor", r.valor ? Value(*r.valor) : Value::null()},
               {"extenso", ouNulo(r.extenso)},
               {"proveniente", ouNulo(r.proveniente)},
               {"data", r.data.isValid() ? Value(r.data) : Value::null()},
               {"nome2", ouNulo(r.nome2)},
               {"endereco2", ouNulo(r.endereco2)},
               {"optcpf", r.optcpf},
               {"optcnpj", r.optcnpj},
               {"cpfcnpj", ouNulo(r.cpfcnpj)}};
}

Recibo reciboDe(const Row &row)
{
    Recibo r;
    r.codigo = row.text(QStringLiteral("codigo"));
    r.nome = row.text(QStringLiteral("nome"));
    r.endereco = row.text(QStringLiteral("endereco"));
    const Value v = row.value(QStringLiteral("valor"));
    // A null column leaves valor unset instead of zero, so reading a receipt and saving it again
    // puts null back.
    if (!v.isNullOrEmpty())
        r.valor = v.toMoney();
    r.extenso = row.text(QStringLiteral("extenso"));
    r.proveniente = row.text(QStringLiteral("proveniente"));
    r.data = row.date(QStringLiteral("data"));
    r.nome2 = row.text(QStringLiteral("nome2"));
    r.endereco2 = row.text(QStringLiteral("endereco2"));
    r.optcpf = row.yes(QStringLiteral("optcpf"));
    r.optcnpj = row.yes(QStringLiteral("optcnpj"));
    r.cpfcnpj = row.text(QStringLiteral("cpfcnpj"));
    return r;
}

DbResult<std::optional<Row>> buscaRecibo(Database &db, const QString &codigo)
{
    // The number is brought to the stored width before the seek, because gravaRecibo accepts only
    // numbers of exactly LarguraNumero characters.
    return db.table(kRecibo).seek(kPorNumero, {formataCodigo(codigo, LarguraNumero)});
}

Resultado gravaRecibo(Database &db, const Recibo &r)
{
    bool numero = false;
    const qint64 n = r.codigo.toLongLong(&numero);
    // The width is checked apart from the range: with five-character numbers, "12" parses and is
    // in range but is refused, since it would be stored under a key that differs from "00012".
    // Zero passes.
    if (!numero || n < 0 || n > MaiorNumero || r.codigo.size() != LarguraNumero)
        return {Desfecho::Recusado, numerosEsgotados()};
    // The search for the number and the insert share one transaction, and commit is reached only
    // when the number was free and the insert worked.
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto achado = buscaRecibo(db, r.codigo);
    if (!achado.ok())
        return Resultado::falha(achado.status);
    // A number already taken gets a message that names it, instead of whatever error the insert
    // would give.
    if (achado.value)
        return Resultado::falha(DbStatus::error(
            DbCode::DuplicateKey, QStringLiteral("O recibo %1 já foi gravado por outra estação.").arg(r.codigo)));
    auto ins = db.table(kRecibo).insert(linhaDe(r));
    if (!ins.ok())
        return Resultado::falha(ins.status);
    const DbStatus st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

Resultado gravaNovoRecibo(Database &db, Recibo &r, int tentativas)
{
    // A copy, so that the number of attempts set here does not reach the shared generator.
    GeradorCodigo g = geradorRecibo();
    g.tentativas = tentativas;
    QString codigo;
    const Resultado res = g.insere(db, codigo, linhaDe(r));
    // Done before the outcome is looked at: r can carry a new number even when the result is a
    // failure, so the caller must judge by the result and not by r.codigo.
    if (!codigo.isEmpty())
        r.codigo = codigo;
    return res;
}

DbStatus alteraRecibo(AppContext &ctx, qint64 regId, const Recibo &r)
{
    Row campos = linhaDe(r);
    // An alteration never renumbers a receipt; the row is found by regId alone. All the other
    // columns are written, so r must be the complete receipt: a field left empty in it becomes
    // null in the table.
    campos.remove(QStringLiteral("codigo"));
    return editaRegistro(ctx, kRecibo, regId, campos);
}

Resultado excluiRecibo(Database &db, const QString &codigo)
{
    // In a transaction of its own: a commit whose answer is lost is settled by what
    // the server holds.
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto achado = buscaRecibo(db, codigo);
    if (!achado.ok())
        return Resultado::falha(achado.status);
    // A receipt that is no longer there is an outcome of its own, distinct from a database
    // failure.
    if (!achado.value)
        return {Desfecho::NaoEncontrado, {}};
    DbStatus st = db.table(kRecibo).remove(achado.value->regId());
    // Commit runs only after a successful removal, so st ends up holding the first step that
    // failed.
    if (st.ok())
        st = tx.commit();
    return st.ok() ? Resultado{} : Resultado::falha(st);
}

// ---------------------------------------------------------------- the receipt lookup

QStringList linhasRecibo(const Row &r)
{
    // The first line is the number, 15 blanks, the value and 15 blanks more, then the date: with
    // the number "00012", "Valor..: " starts at position 20. A missing value or date adds no
    // filler, so what follows it moves left.
    const QString brancos(15, u' ');
    const Value valor = r.value(QStringLiteral("valor"));
    const QDate data = r.date(QStringLiteral("data"));
    return {r.text(QStringLiteral("codigo")) + brancos + QStringLiteral("Valor..: ")
                + (valor.isNullOrEmpty() ? QString() : FormataValor(valor, QStringLiteral("###,##0.00"))) + brancos
                + (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString()),
            QStringLiteral("Pagou...: ") + r.text(QStringLiteral("nome")),
            QStringLiteral("Recebeu.: ") + r.text(QStringLiteral("nome2")),
            QStringLiteral("Proveniente.: ") + r.text(QStringLiteral("proveniente")),
            QString(101, u'-')};
}

namespace {
// The receipts' columns the lines show, in the order of recibo4 (the number; RegId
// between equal numbers).
LeituraEmLotes leituraPesquisaRecibo(Database &db)
{
    LeituraEmLotes::Consulta c;
    c.colunas = QStringLiteral("codigo, valor, data, nome, nome2, proveniente");
    c.tabela = kRecibo;
    c.ordem = QStringList{QStringLiteral("codigo"), QStringLiteral("RegId")};
    // The query names its columns as plain text, so their types are taken from the catalogue,
    // keyed by lower-case name. Without them the value and the date would have no declared type
    // for linhasRecibo to format.
    if (const TableDef *t = Catalogue::instance().table(kRecibo))
        for (const Column &col : t->columns)
            c.tipos.insert(col.name.toLower(), col.type);
    return LeituraEmLotes(db, std::move(c));
}
} // namespace

DbResult<QStringList> linhasPesquisaRecibo(Database &db)
{
    // Reads the whole table in one go. The status goes out together with the lines of whatever
    // rows were returned.
    auto rows = leituraPesquisaRecibo(db).todas();
    DbResult<QStringList> out;
    out.status = rows.status;
    for (const Row &r : std::as_const(rows.value))
        out.value << linhasRecibo(r);
    return out;
}

std::unique_ptr<FonteLinhas> fontePesquisaRecibo(Database &db)
{
    // Uses the same query and the same line builder as linhasPesquisaRecibo, so both give the same
    // lines in the same order; here they are read in batches as the list asks for them.
    return fonteEmLotesDeVarias(leituraPesquisaRecibo(db), linhasRecibo);
}

QString codigoDaLinha(const QString &linha)
{
    // Nothing checks that this is a receipt's first line: the second line gives "Pagou" and the
    // separator gives "-----".
    return linha.left(LarguraNumero);
}

// ---------------------------------------------------------------- entry boxes

const char *const DataVazia = "__/__/____";
const char *const TextoDataInvalida = "Data inválida. Digite a data no formato <Exemplo> <'01-01-2000'>";

ChecagemData checaData(const QString &texto, const QDate &hoje)
{
    // An untouched mask or an empty box counts as today's date, not as an error.
    if (texto == QLatin1String(DataVazia) || texto.isEmpty())
        return {true, hoje.toString(QStringLiteral("dd/MM/yyyy"))};
    QString t = texto;
    // The year is whatever stands after "dd/MM/". Unless it is four digits, its first two
    // characters are put behind the century of hoje: in 2025, "05/03/24" becomes "05/03/2024" and
    // "05/03/99" becomes "05/03/2099".
    const QString ano = t.mid(6, 4);
    bool quatro = ano.size() == 4;
    // isDigit also accepts digits of other scripts, so the code point is limited to ASCII as well.
    for (QChar c : ano)
        quatro = quatro && c.isDigit() && c.unicode() < 128;
    if (!quatro)
        t = t.left(6) + QString::number(hoje.year()).left(2) + ano.left(2);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // A date that does not exist, such as 31/02/2024, is refused here. The text handed back
    // already has its year completed, so it may differ from what was typed.
    if (!d.isValid())
        return {false, t};
    return {true, d.toString(QStringLiteral("dd/MM/yyyy"))};
}

QString formataValor(const QString &texto)
{
    const auto m = Money::parse(texto);
    // Text that cannot be read as money comes back as an empty string, not as an error.
    return m ? m->format(2, true) : QString();
}

QString extensoDoValor(const QString &texto)
{
    return EscreveExtenso(Value(texto), true).toUpper();
}

bool documentoAceito(const QString &texto, bool cnpj)
{
    // A mask with nothing typed in it is accepted, which makes the document optional. The cnpj
    // flag only chooses which blank mask to compare with; ValidaCpfCnpj gets the text alone.
    if (texto == FormataMascara(Value(), cnpj ? 0 : 1))
        return true;
    return ValidaCpfCnpj(texto);
}

QString perguntaDocumento(bool cnpj)
{
    return QStringLiteral("Atenção!!! Este número de %1 não está correto. Você deseja passar mesmo assim?")
        .arg(cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
}

// ---------------------------------------------------------------- names

// The first name of each of the four columns that begins with the typed text, each
// one index seek on the column's folded key (then the name, which puts the names in
// the order of the text collation); the first of the four in the same order. The
// folded key of the typed text is bound once; the end of its range is computed by
// the statement.
static QString montaCompletaNome(bool sqlite)
{
    const QString p = sqlite ? QStringLiteral("@p1") : QStringLiteral("$1");
    // The upper end of the range is the typed key followed by the character FoldedKeyPast, meant
    // to sort after any character of a folded key. Keys from the typed one up to that end, end
    // excluded, are those that begin with it, and unlike a LIKE pattern the range needs no
    // escaping of % or _.
    const QString fim = QStringLiteral("%1 || %2(%3)")
                            .arg(p, sqlite ? QStringLiteral("char") : QStringLiteral("chr"))
                            .arg(uint(FoldedKeyPast));
    const auto fonte = [&](const char *tabela, const char *chave, const char *nome) {
        const QString s = QStringLiteral("SELECT %2 AS Chave, %3 AS Nome FROM %1 WHERE %2 >= %4 AND %2 < %5 "
                                         "ORDER BY %2, %3 LIMIT 1")
                              .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(nome), p, fim);
        // SQLite does not take a parenthesised SELECT with its own ORDER BY and LIMIT as a member
        // of a UNION, so there each one is wrapped in an outer SELECT; PostgreSQL takes the
        // parentheses directly.
        return sqlite ? QStringLiteral("SELECT * FROM (%1)").arg(s) : QStringLiteral("(%1)").arg(s);
    };
    const QString uniao = QStringList{fonte("Recibo", "ChaveNome", "nome"), fonte("Recibo", "ChaveNome2", "nome2"),
                                      fonte("Aluno", "ChaveNome", "Nome"),
                                      fonte("Fornecedores", "ChaveFantasia", "fantasia")}
                              .join(QStringLiteral(" UNION ALL "));
    // At most four candidates get here, one per column, and the smallest key wins whichever table
    // it came from. The PTBR collation is named for SQLite only.
    return sqlite ? QStringLiteral("SELECT Nome FROM (%1) ORDER BY Chave, Nome COLLATE PTBR LIMIT 1").arg(uniao)
                  : QStringLiteral("SELECT Nome FROM (%1) AS n ORDER BY Chave, Nome LIMIT 1").arg(uniao);
}

const QString &sqlCompletaNome(const Database &db)
{
    static const QString sqlite = montaCompletaNome(true), postgres = montaCompletaNome(false);
    return db.isSQLite() ? sqlite : postgres;
}

std::optional<QString> completaNome(Database &db, const QString &digitado, DbStatus *falha)
{
    const QString chave = searchKey(KeyKind::Folded, digitado);
    // An empty key would match every name, so no query runs; falha is then left untouched.
    if (chave.isEmpty())
        return std::nullopt;
    static const TypeHints tipos{{QStringLiteral("nome"), ColType::Text}};
    auto r = db.select(sqlCompletaNome(db), {chave}, tipos);
    // Filled on success too. The return value alone does not tell a failed query from a name that
    // has no completion.
    if (falha)
        *falha = r.status;
    if (!r.ok() || r.value.isEmpty())
        return std::nullopt;
    const QString nome = r.value.first().textAt(0);
    if (nome.isEmpty())
        return std::nullopt;
    return nome;
}

DbResult<QStringList> nomesRecibo(Database &db)
{
    static const TypeHints tipos{{QStringLiteral("nome"), ColType::Text}};
    // The order matters to the name lookup, whose typed search selects the first name in this list
    // that fits.
    auto r = db.select(db.isSQLite() ? QStringLiteral("SELECT Nome FROM NomesRecibo ORDER BY Nome COLLATE PTBR")
                                     : QStringLiteral("SELECT Nome FROM NomesRecibo ORDER BY Nome"),
                       {}, tipos);
    DbResult<QStringList> out;
    out.status = r.status;
    for (const Row &row : std::as_const(r.value))
        out.value << row.textAt(0);
    return out;
}

namespace {

DbResult<std::optional<Row>> acha(Database &db, const QString &tabela, const QString &indice, const QString &nome)
{
    return db.table(tabela).seek(indice, {nome});
}

// Every source in its turn, the first that knows the name deciding.
struct Passo {
    QString tabela, indice;
    // Runs only on a row that was found, and maps that table's own column names to the common
    // Preenchimento.
    std::function<Preenchimento(const Row &)> enche;
};

// Gives three outcomes: a failed status, a good status without a value when no source knows the
// name, or the filling of the first source that does. A source that answers with an empty address
// still ends the search.
DbResult<std::optional<Preenchimento>> procura(Database &db, const QString &nome, const QList<Passo> &passos)
{
    DbResult<std::optional<Preenchimento>> out;
    if (nome.isEmpty())
        return out;
    for (const Passo &p : passos) {
        auto r = acha(db, p.tabela, p.indice, nome);
        // A failure stops the search instead of passing to the next source, which could answer
        // with an address of lower precedence.
        if (!r.ok()) {
            out.status = r.status;
            return out;
        }
        if (r.value) {
            out.value = p.enche(*r.value);
            return out;
        }
    }
    return out;
}

// Sets only the source and the address; whatever else a source knows is added by its own function.
Preenchimento so(Fonte f, const QString &endereco)
{
    Preenchimento p;
    p.fonte = f;
    p.endereco = endereco;
    return p;
}

// The only source that hands back a name as well. The options and both documents are added for a
// receiver only, because a receipt keeps a document for its receiver and none for its payer.
Passo aluno(bool recebedor)
{
    return {QStringLiteral("Aluno"), QStringLiteral("Aluno2"), [recebedor](const Row &r) {
                Preenchimento p = so(Fonte::Alunos, r.text(QStringLiteral("Endereco")));
                p.nome = r.text(QStringLiteral("Nome"));
                if (recebedor) {
                    p.opcoes = true;
                    p.cpfPrimeiro = true;
                    p.cpf = r.yes(QStringLiteral("Fisica"));
                    p.cnpj = r.yes(QStringLiteral("Juridica"));
                    p.documentoCpf = r.text(QStringLiteral("Cpf"));
                    p.documentoCnpj = r.text(QStringLiteral("Cnpj"));
                }
                return p;
            }};
}

} // namespace

// Earlier receipts come before the registers: for a student who already appears as a receiver in
// some receipt, endereco2 of that receipt is used and Aluno is not read. No step here sets the
// options.
DbResult<std::optional<Preenchimento>> preenchePagador(Database &db, const QString &nome)
{
    return procura(db, nome,
                   {{kRecibo, QStringLiteral("Recibo2"),
                     [](const Row &r) { return so(Fonte::Pagadores, r.text(QStringLiteral("endereco"))); }},
                    {kRecibo, QStringLiteral("Recibo3"),
                     [](const Row &r) { return so(Fonte::Recebedores, r.text(QStringLiteral("endereco2"))); }},
                    aluno(false),
                    {QStringLiteral("Fornecedores"), QStringLiteral("fornecedor3"),
                     [](const Row &r) { return so(Fonte::Fornecedores, r.text(QStringLiteral("endereco"))); }}});
}

// Receivers are searched before payers, the reverse of preenchePagador. A name found as a payer
// brings only its address and ends the search, so the student and supplier registers are not asked
// for a document.
DbResult<std::optional<Preenchimento>> preencheRecebedor(Database &db, const QString &nome)
{
    return procura(db, nome,
                   {{kRecibo, QStringLiteral("Recibo3"),
                     [](const Row &r) {
                         Preenchimento p = so(Fonte::Recebedores, r.text(QStringLiteral("endereco2")));
                         p.opcoes = true;
                         p.cpfPrimeiro = true;
                         p.cpf = r.yes(QStringLiteral("optcpf"));
                         p.cnpj = r.yes(QStringLiteral("optcnpj"));
                         // A receipt has one document column for both kinds, so both fields get it
                         // and the option that ends up on picks the same text.
                         p.documentoCpf = p.documentoCnpj = r.text(QStringLiteral("cpfcnpj"));
                         return p;
                     }},
                    {kRecibo, QStringLiteral("Recibo2"),
                     [](const Row &r) { return so(Fonte::Pagadores, r.text(QStringLiteral("endereco"))); }},
                    aluno(true),
                    {QStringLiteral("Fornecedores"), QStringLiteral("fornecedor3"), [](const Row &r) {
                         Preenchimento p = so(Fonte::Fornecedores, r.text(QStringLiteral("endereco")));
                         p.opcoes = true;
                         p.cpfPrimeiro = false;
                         p.cnpj = r.yes(QStringLiteral("optcnpj"));
                         // Only optcnpj is read from a supplier and CPF is its opposite, so
                         // exactly one of the two is on.
                         p.cpf = !p.cnpj;
                         p.documentoCpf = r.text(QStringLiteral("cpf"));
                         p.documentoCnpj = r.text(QStringLiteral("cgc"));
                         return p;
                     }}});
}

void aplicaOpcoes(const Preenchimento &p, bool &optcpf, bool &optcnpj)
{
    // Without options in the filling, the caller's current choice stays as it is.
    if (!p.opcoes)
        return;
    // Behaves like a pair of radio buttons: switching one on switches the other off, but switching
    // one off leaves the other alone.
    const auto poe = [](bool &esta, bool &outra, bool valor) {
        esta = valor;
        if (valor)
            outra = false;
    };
    // The order decides when both flags are set, as the last one applied wins: with cpfPrimeiro,
    // CPF goes on first, then CNPJ goes on and clears it. With both flags false, both end up off.
    if (p.cpfPrimeiro) {
        poe(optcpf, optcnpj, p.cpf);
        poe(optcnpj, optcpf, p.cnpj);
    } else {
        poe(optcnpj, optcpf, p.cnpj);
        poe(optcpf, optcnpj, p.cpf);
    }
}

} // namespace kelmo::recibos
