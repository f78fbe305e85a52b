/*
 * Carries out the work on monthly fees in the database: adding, generating and deleting them,
 * settling or reversing one, and reading the month typed for a generation. The larger operations
 * come in two layers: an inner function makes one try in one transaction and asks nothing, and an
 * outer one runs it, words the failure by its Etapa and repeats it if the user agrees. Questions
 * wait until the try has been rolled back, so no transaction stays open behind a message. All new
 * fees take their codes from one shared generator and their values from one helper, so a generated
 * fee and the one that follows a settlement are stored alike.
 */
#include "gym/mensalidades/MensalidadeRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/GravacaoDoDono.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"

namespace kelmo::mensalidades {

namespace {

const QString kTabela = QStringLiteral("Mensalidade");
const QString kIndice = QStringLiteral("Mensalidade1");
const QString kCr(u'\r');

// The fee columns besides the code, in the order every insert binds them.
const QStringList kColunas = {QStringLiteral("Aluno"),     QStringLiteral("Vencimento"),  QStringLiteral("Valor"),
                              QStringLiteral("Baixado"),   QStringLiteral("Pagamento"),   QStringLiteral("Responsavel"),
                              QStringLiteral("Usuario")};
// The eight marks are the code plus the seven names of kColunas, so a column added there needs
// another mark here and another value in novaMensalidade. kColunas must stay above this line,
// because constants of one file are initialised in the order they are written.
const QString kInsere = QStringLiteral("INSERT INTO Mensalidade (Codigo, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(kColunas.join(QStringLiteral(", ")));

// The values of a new unpaid fee, in the order of kColunas.
Params novaMensalidade(const QString &aluno, const QDate &vencimento, Money valor)
{
    // The values are matched to the columns by position only. The code is not among them:
    // gravaMensalidade puts it in front, and the generator's own insert takes it separately.
    return {aluno, vencimento, valor, false, Value::null(), QStringLiteral(""), QStringLiteral("")};
}

// The question (52) after a failed step: the step's warning, the database's
// description and "Deseja tentar novamente?", apart by two carriage returns. True on Yes.
// A step whose outcome is not known is only told (no try that could store it twice).
bool tentaDeNovo(AppContext &ctx, const QString &aviso, const QString &descricao, const DbStatus &st)
{
    if (avisaSemNovaTentativa(ctx, aviso, st))
        return false;
    return msg(ctx, 52, aviso + kCr + kCr + descricao + kCr + kCr + QStringLiteral("Deseja tentar novamente?")) == Resp::Yes;
}

QString avisoDe(Etapa e)
{
    switch (e) {
    case Etapa::Gravacao:
        return QStringLiteral("Atenção!!! Ocorreu um problema na gravação de uma mensalidade.");
    case Etapa::Geracao:
        return QStringLiteral("Atenção!!! Ocorreu um problema na geração das mensalidades.");
    case Etapa::Exclusao:
        return QStringLiteral("Atenção!!! Ocorreu um problema no extorno das mensalidades.");
    case Etapa::Baixa:
        return QStringLiteral("Atenção!!! Ocorreu um problema na baixa desta mensalidade.");
    case Etapa::Extorno:
        return QStringLiteral("Atenção!!! Ocorreu um problema no extorno do pagamento desta mensalidade.");
    case Etapa::Proxima:
        return QStringLiteral("Atenção!!! Ocorreu um problema na geração da próxima mensalidade.");
    // Listed by name instead of through a default, so a compiler that checks switches can point
    // out a new Etapa that has no text yet.
    case Etapa::Nenhuma:
        break;
    }
    return QString();
}

// A Null, empty or non-numeric due day comes back as nullopt, not as a number, because the callers
// replace it differently: the generation with 0 (last day of the month), the following fee with 1.
std::optional<qint64> diaDe(const Value &v)
{
    if (v.isNullOrEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 d = v.toInt(&ok);
    return ok ? std::optional<qint64>(d) : std::nullopt;
}

// The logical types of a table's columns, for the statements that read them.
TypeHints tiposDe(const QString &tabela)
{
    TypeHints h;
    // A table the catalogue does not know gives no hints. The keys are put in lower case, as in
    // the other hint lists.
    if (const TableDef *t = Catalogue::instance().table(tabela))
        for (const Column &c : t->columns)
            h.insert(c.name.toLower(), c.type);
    return h;
}

// The fee's row read inside the caller's transaction, and locked against other
// workstations until that transaction ends (SQLite: the transaction holds the
// write lock already).
DbResult<std::optional<Row>> leParaAlterar(Database &db, const QString &codigo)
{
    // NOWAIT makes a row held elsewhere fail at once instead of leaving the user waiting. RegId is
    // read along with the fee because operacao updates the row by it.
    const QString sql = QStringLiteral("SELECT RegId, Codigo, Aluno, Vencimento, Valor, Baixado, Pagamento, Responsavel, "
                                       "Usuario FROM Mensalidade WHERE Codigo = ?")
        + (db.isSQLite() ? QString() : QStringLiteral(" FOR UPDATE NOWAIT"));
    return db.selectOne(sql, {codigo}, tiposDe(kTabela));
}

} // namespace

// ---------------------------------------------------------------- the table

Mensalidade doRegistro(const Row &r)
{
    Mensalidade m;
    // Both codes are put in their six-digit form here, so what is later searched or shown with
    // m.aluno uses one form.
    m.codigo = formataCodigo(r.text(QStringLiteral("Codigo")), 6);
    m.aluno = formataCodigo(r.text(QStringLiteral("Aluno")), 6);
    m.vencimento = r.date(QStringLiteral("Vencimento"));
    m.valor = r.money(QStringLiteral("Valor"));
    m.baixado = r.yes(QStringLiteral("Baixado"));
    // An invalid or missing date leaves pagamento empty, so whoever finds a value in it has a real
    // date.
    if (const QDate p = r.date(QStringLiteral("Pagamento")); p.isValid())
        m.pagamento = p;
    m.responsavel = r.text(QStringLiteral("Responsavel"));
    m.usuario = r.text(QStringLiteral("Usuario"));
    return m;
}

DbResult<std::optional<Mensalidade>> buscaMensalidade(AppContext &ctx, const QString &codigo)
{
    auto r = ctx.database().table(kTabela).seek(kIndice, {codigo});
    DbResult<std::optional<Mensalidade>> out;
    // A failed read and a fee that is not stored are kept apart: the first carries the failure in
    // the status, the second a good status with no value.
    out.status = r.status;
    if (r.ok() && r.value)
        out.value = doRegistro(*r.value);
    return out;
}

const GeradorCodigo &geradorCodigo()
{
    // Built on the first call and shared by the single insert, the generation and
    // NovoCodigoMensalidade, so that all of them number fees by the same rule.
    static const GeradorCodigo g{.tabela = kTabela,
                                 .coluna = QStringLiteral("Codigo"),
                                 .indice = kIndice,
                                 .largura = 6,
                                 .estrategia = ProximoPor::Maximo,
                                 .tentativas = 5,
                                 .naoNumero = SeNaoNumero::Um};
    return g;
}

DbResult<qint64> NovoCodigoMensalidade(AppContext &ctx)
{
    return geradorCodigo().proximo(ctx.database());
}

Resultado gravaMensalidade(AppContext &ctx, const QString &aluno, const QDate &vencimento, Money valor, QString &codigo)
{
    Database &db = ctx.database();
    // The lambda binds the code it is handed, not codigo, because after a duplicate the generator
    // calls it again with another code. codigo receives the one that was stored.
    return geradorCodigo().grava(db, codigo, [&](const QString &c) {
        const auto r = db.exec(kInsere, Params{c} + novaMensalidade(aluno, vencimento, valor));
        return r.ok() ? Resultado{} : Resultado::falha(r.status);
    });
}

Resultado gravaMensalidadeDaGeracao(AppContext &ctx, const QString &aluno, const QDate &vencimento, Money valor,
                                    QString &codigo)
{
    return geradorCodigo().insercaoNaTransacao(ctx.database(), kColunas)
        .grava(codigo, novaMensalidade(aluno, vencimento, valor));
}

// ---------------------------------------------------------------- due day

QDate diaNoMes(int ano, int mes, qint64 dia)
{
    const QDate primeiro(ano, mes, 1);
    // The range is checked while dia is still 64 bits wide, so a huge stored number cannot wrap
    // into a valid day when narrowed to int. Day 31 in February 2024 fails the test (29 days) and
    // gives 29/02/2024.
    if (dia >= 1 && dia <= primeiro.daysInMonth())
        return QDate(ano, mes, int(dia));
    return QDate(ano, mes, primeiro.daysInMonth());
}

QDate vencimentoDaGeracao(int ano, int mes, std::optional<qint64> diaVencimento)
{
    // 0 fails the lower bound in diaNoMes and so ends on the last day: April 2024 without a due
    // day gives 30/04/2024.
    return diaNoMes(ano, mes, diaVencimento.value_or(0));
}

QDate vencimentoDoProximo(const QDate &vencimento, std::optional<qint64> diaVencimento)
{
    // Only the month and year are taken from the old due date; the day comes from the member
    // again. With a due day of 31, 31/01/2024 is followed by 29/02/2024, and that one by
    // 31/03/2024, so a short month does not shorten the later ones.
    const QDate seguinte = QDate(vencimento.year(), vencimento.month(), 1).addMonths(1);
    return diaNoMes(seguinte.year(), seguinte.month(), diaVencimento.value_or(1));
}

// ---------------------------------------------------------------- the month box

std::optional<QDate> leMes(const QString &texto)
{
    // Day 28 exists in every month, so only the typed month and year decide whether the date is
    // valid. It also lets passoMes add months and years without the day being cut.
    const QDate d = lerData(QStringLiteral("28/") + texto);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString textoMes(const QDate &data)
{
    return data.toString(QStringLiteral("MM/yyyy"));
}

SaidaMes saiMes(const QString &texto, const QDate &hoje)
{
    SaidaMes s;
    s.texto = texto;
    // The untouched mask is accepted without a month: recusa stays Nenhuma and mes stays empty, so
    // a caller that needs a month has to check mes as well.
    if (texto == QLatin1String(MesVazio))
        return s;
    QString t = texto;
    // "05/____" also ends in two underscores, so this branch additionally asks that the first five
    // characters read as a month; when they do not, the next branch gets its turn. There, with
    // hoje in 2024, "05/" becomes "05/2024". A text that fits neither goes on unchanged to be
    // judged below.
    if (t.endsWith(QLatin1String("__")) && leMes(t.left(5)))
        t = textoMes(*leMes(t.left(5)));
    else if (t.endsWith(QLatin1String("____")) && leMes(t.left(3) + hoje.toString(QStringLiteral("yyyy"))))
        t = t.left(3) + hoje.toString(QStringLiteral("yyyy"));
    const auto mes = leMes(t);
    if (!mes) {
        s.recusa = SaidaMes::Recusa::Mes;
        s.mensagem = QString::fromUtf8(MesInvalido);
    } else if (mes->year() < 1900 || mes->year() > 2100) {
        s.recusa = SaidaMes::Recusa::Ano;
        s.mensagem = QString::fromUtf8(AnoInvalido);
    } else {
        // The text is written again from the parsed date, so an accepted box always ends up as two
        // digits, a slash and the four-digit year.
        s.texto = textoMes(*mes);
        s.mes = mes;
        return s;
    }
    // Only the two refusals arrive here, the accepted month having returned above. The box goes
    // back to the empty mask and mes stays empty.
    s.texto = QString::fromLatin1(MesVazio);
    return s;
}

std::optional<QString> passoMes(const QString &texto, int passo, bool ano)
{
    const auto mes = leMes(texto);
    if (!mes)
        return std::nullopt;
    QDate d = ano ? mes->addYears(passo) : mes->addMonths(passo);
    // The limit is checked only in the direction of the step, and the month is the one already
    // stepped to: 12/2100 plus one month is 01/2101 and becomes 01/1900, while 01/1900 minus one
    // month becomes 12/2100.
    if (passo > 0 && d.year() > 2100)
        d = QDate(1900, d.month(), 28);
    else if (passo < 0 && d.year() < 1900)
        d = QDate(2100, d.month(), 28);
    return textoMes(d);
}

// ---------------------------------------------------------------- generation

ChecagemAluno ChecaAluno(AppContext &ctx, const QString &codigo)
{
    ChecagemAluno c;
    auto r = ctx.database().table(QStringLiteral("Aluno")).seek(QStringLiteral("Aluno1"), {codigo});
    // A failed read returns with recusa empty, just as an accepted member does, so the caller must
    // look at status before taking an empty recusa as approval.
    if (!r.ok()) {
        c.status = r.status;
        return c;
    }
    // The missing row is tested first because the other two conditions read from it. Only the
    // first reason that applies is told.
    if (!r.value)
        c.recusa = QStringLiteral("Atenção!!! Não foi possível encontrar o aluno.");
    else if (r.value->text(QStringLiteral("Situacao")) != u"N")
        c.recusa = QStringLiteral("Atenção!!! Este aluno não está com situação normal.");
    else if (r.value->value(QStringLiteral("Valor")).isNullOrEmpty())
        c.recusa = QStringLiteral("Atenção!!! Não foi definido o valor da mensalidade para este aluno.");
    return c;
}

Gerado geraMensalidades(AppContext &ctx, const Geracao &g)
{
    Database &db = ctx.database();
    Gerado out;
    // Fees may already have been counted when a step fails. They go with the rollback, so the
    // count and the codes are cleared and the result does not name fees that were never kept.
    const auto falha = [&](Etapa e, const DbStatus &st) {
        out.resultado = Resultado::falha(st);
        out.etapa = e;
        out.quantas = 0;
        out.codigos.clear();
        return out;
    };
    Transaction tx(db);
    if (!tx.ok())
        return falha(Etapa::Geracao, tx.status());

    // A fee value that is not Null is a number: the column is a currency.
    QString sql = QStringLiteral("SELECT Codigo, Valor, DiaVencimento FROM Aluno WHERE ");
    // Each condition adds its value together with its mark, so the order of p follows the order of
    // the marks in the text; a new condition has to do the same.
    Params p;
    if (!g.bloqueados) {
        sql += QStringLiteral("Situacao = ? AND ");
        p << QStringLiteral("N");
    }
    sql += QStringLiteral("Valor IS NOT NULL");
    if (!g.aluno.isEmpty()) {
        sql += QStringLiteral(" AND Codigo = ?");
        p << g.aluno;
    }
    sql += QStringLiteral(" ORDER BY Codigo");
    auto membros = db.select(sql, p, tiposDe(QStringLiteral("Aluno")));
    if (!membros.ok())
        return falha(Etapa::Geracao, membros.status);

    const GeradorCodigo &gc = geradorCodigo();
    // One insert for every fee, as gravaMensalidadeDaGeracao stores one.
    const GeradorCodigo::InsercaoNaTransacao insercao = gc.insercaoNaTransacao(db, kColunas);
    QString codigo; // the first code is read; each later one follows the last stored
    for (const Row &m : std::as_const(membros.value)) {
        const QString aluno = formataCodigo(m.text(QStringLiteral("Codigo")), 6);
        // The due day is the member's own, so one generation can spread over the month: for April
        // 2024, day 10 gives 10/04/2024 and an empty day gives 30/04/2024.
        const QDate vencimento = vencimentoDaGeracao(g.ano, g.mes, diaDe(m.value(QStringLiteral("DiaVencimento"))));
        const Resultado r = insercao.grava(codigo, novaMensalidade(aluno, vencimento, m.money(QStringLiteral("Valor"))));
        if (!r.feito())
            return falha(Etapa::Gravacao, r.status);
        ++out.quantas;
        out.codigos << codigo;
        // Counted from the code actually stored, since the insert may have passed over codes
        // already taken: after 000120 the next try is 000121. When the next number no longer fits
        // the code's width, the empty text leaves the choice to the generator again.
        const qint64 seguinte = codigo.toLongLong() + 1;
        codigo = gc.cabe(seguinte) ? gc.formata(seguinte) : QString();
    }
    // Until this succeeds no fee of the month is kept, so a failed commit is reported like any
    // other failure, with nothing counted.
    if (const DbStatus st = tx.commit(); !st.ok())
        return falha(Etapa::Geracao, st);
    return out;
}

// The month's fees as the user is told of them: "mensalidades de 04/2024", and the
// member when one was chosen.
static QString nomeDoMes(const QString &oque, int mes, int ano, const QString &aluno)
{
    QString r = QStringLiteral("%1 %2/%3").arg(oque).arg(mes, 2, 10, QChar(u'0')).arg(ano, 4, 10, QChar(u'0'));
    if (!aluno.isEmpty())
        r += QStringLiteral(" do aluno ") + aluno;
    return r;
}

QString nomeDaGeracao(const Geracao &g)
{
    return nomeDoMes(QStringLiteral("mensalidades de"), g.mes, g.ano, g.aluno);
}

QString nomeDaExclusao(const Exclusao &e)
{
    return nomeDoMes(QStringLiteral("mensalidades de"), e.mes, e.ano, e.aluno);
}

Gerado GeraMensalidades(AppContext &ctx, const Geracao &g, QObject *dono)
{
    for (;;) {
        // A fresh result for each pass, so nothing of a failed try is carried into the next one.
        Gerado r;
        const auto gera = [&]() -> std::optional<DbStatus> {
            r = geraMensalidades(ctx, g); // rolled back before any question
            return r.resultado.desfecho == Desfecho::Falhou ? std::optional<DbStatus>(r.resultado.status)
                                                             : std::nullopt;
        };
        // A value here is an outcome that did not come from this try, so it replaces whatever r
        // holds. With jaGravada the month is already stored, and the loop ends without a question.
        if (const std::optional<Resultado> antes = gravaPropriaDoDono(ctx, dono, gera, {.nome = nomeDaGeracao(g), .chave = {}})) {
            r = Gerado{};
            r.resultado = *antes;
            if (antes->jaGravada)
                return r;
        }
        // Another pass needs both a failure and a Yes; it calls geraMensalidades again, which
        // reads the members anew in a new transaction.
        if (r.resultado.feito() || !tentaDeNovo(ctx, avisoDe(r.etapa), motivoFalha(r.resultado.status), r.resultado.status))
            return r;
    }
}

DbResult<int> excluiMensalidades(AppContext &ctx, const Exclusao &e)
{
    Database &db = ctx.database();
    const QDate primeiro(e.ano, e.mes, 1);
    // The locking read and the deletion share this text and its parameters, so the rows locked are
    // chosen by the same conditions as the rows deleted.
    QString onde = QStringLiteral("FROM Mensalidade WHERE Baixado = ? AND Vencimento >= ? AND Vencimento <= ?");
    // Both ends are included: for April 2024 the range runs from 01/04/2024 to 30/04/2024.
    Params p{false, primeiro, UltimoDiaMes(primeiro)};
    if (!e.aluno.isEmpty()) {
        onde += QStringLiteral(" AND Aluno = ?");
        p << e.aluno;
    }
    DbResult<int> out;
    Transaction tx(db);
    // From here each step runs only while out.ok() holds, so the first failure is the one reported
    // and the commit is not reached after it.
    out.status = tx.status();
    // A row another workstation holds fails the whole deletion (SQLite: the
    // transaction holds the write lock already).
    if (out.ok() && !db.isSQLite())
        out.status = db.select(QStringLiteral("SELECT RegId ") + onde + QStringLiteral(" FOR UPDATE NOWAIT"), p).status;
    if (out.ok()) {
        const auto d = db.exec(QStringLiteral("DELETE ") + onde, p);
        out.status = d.status;
        out.value = d.value;
    }
    if (out.ok())
        out.status = tx.commit();
    // The deletion may have set a count before the commit failed; it is put back to 0 because
    // those fees are still stored.
    if (!out.ok())
        out.value = 0;
    return out;
}

Resultado ExcluiMensalidades(AppContext &ctx, const Exclusao &e, QObject *dono)
{
    return repeteGravacao(
        ctx, dono,
        [&] {
            // The number of fees deleted is dropped here; the caller learns only the outcome.
            const auto r = excluiMensalidades(ctx, e);
            return r.ok() ? Resultado{} : Resultado::falha(r.status);
        },
        [&](const DbStatus &st) { return tentaDeNovo(ctx, avisoDe(Etapa::Exclusao), motivoFalha(st), st); },
        {.nome = nomeDaExclusao(e), .chave = {}, .tipo = TipoGravacao::Exclusao});
}

// ---------------------------------------------------------------- settlement

DbResult<int> mensalidadesPosteriores(AppContext &ctx, const QString &aluno, const QDate &vencimento)
{
    // The comparison starts from the end of the month, not from the due date: for a fee due
    // 10/04/2024, another due 25/04/2024 does not count, but one due 01/05/2024 does.
    auto r = ctx.database().selectOne(
        QStringLiteral("SELECT COUNT(*) AS Retorno FROM Mensalidade WHERE Aluno = ? AND Vencimento > ?"),
        {aluno, UltimoDiaMes(vencimento)}, {{QStringLiteral("retorno"), ColType::Long}});
    // A failed read also gives 0, so the status must be checked to tell it from a member without
    // later fees. geraProxima stops on it, while MostraMensalidade goes on as if there were none.
    return {r.ok() && r.value ? int(r.value->integer(QStringLiteral("Retorno"))) : 0, r.status};
}

DbResult<Exibicao> MostraMensalidade(AppContext &ctx, const QString &codigo)
{
    DbResult<Exibicao> out;
    auto m = buscaMensalidade(ctx, codigo);
    out.status = m.status;
    // A fee that is not stored returns a good status and the untouched defaults, whose mode is
    // NaoEncontrada.
    if (!m.ok() || !m.value)
        return out;
    Exibicao &e = out.value;
    e.mensalidade = *m.value;
    if (e.mensalidade.baixado) {
        e.modo = Modo::Extorno;
        // A settled fee may lack a payment date, in which case Null is formatted instead of
        // reading an empty optional.
        e.data = FormataMascara(e.mensalidade.pagamento ? Value(*e.mensalidade.pagamento) : Value::null(), 6);
        e.responsavel = formataCodigo(e.mensalidade.responsavel, 3);
        e.nome = BuscaCampo(ctx, QStringLiteral("nome"), QStringLiteral("Autorizacao"), QStringLiteral("codigo"),
                            e.responsavel, Value::null())
                     .plainText();
        e.proximaHabilitada = false;
        return out;
    }
    e.modo = Modo::Baixa;
    // This count only decides whether the dialog offers the next fee. geraProxima counts again
    // inside the settlement's transaction, because fees may be added while the dialog is open.
    const auto n = mensalidadesPosteriores(ctx, e.mensalidade.aluno, e.mensalidade.vencimento);
    // A count that cannot be read counts as none, as an empty answer does.
    e.proximaHabilitada = !n.ok() || n.value == 0;
    return out;
}

DbResult<std::optional<Row>> buscaAutorizador(AppContext &ctx, const QString &codigo)
{
    return busca(ctx, QStringLiteral("Autorizacao"), QStringLiteral("Autorizacao1"), {codigo});
}

DbResult<std::optional<Row>> buscaAutorizadorPorNome(AppContext &ctx, const QString &nome)
{
    return busca(ctx, QStringLiteral("Autorizacao"), QStringLiteral("Autorizacao2"), {nome});
}

std::optional<QString> completaAutorizador(AppContext &ctx, const QString &digitado)
{
    // Blank text is turned away first, because every name begins with an empty text and some name
    // would be offered for nothing typed.
    if (digitado.trimmed().isEmpty())
        return std::nullopt;
    // One seek of the folded key: the names that begin with the typed text, in
    // name order (the key, then the name among equal keys).
    const QString chave = searchKey(KeyKind::Folded, digitado.trimmed());
    // The two bounds do the work of a prefix search without a LIKE pattern, so a percent sign or
    // underscore in the typed text does not act as a wildcard.
    auto r = ctx.database().selectOne(QStringLiteral("SELECT nome FROM Autorizacao WHERE ChaveNome >= ? AND ChaveNome < ? "
                                                     "ORDER BY ChaveNome, nome LIMIT 1"),
                                      {chave, foldedKeyEnd(chave)});
    if (!r.ok())
        mostraFalhaLeitura(ctx, r.status); // never taken for no name
    if (!r.ok() || !r.value)
        return std::nullopt;
    return r.value->text(QStringLiteral("nome"));
}

namespace {

// The next month's fee of the member of the fee just settled, inside the caller's
// transaction: only while the member has no fee due after the settled fee's month
// and has a fee value.
Operado geraProxima(AppContext &ctx, const Mensalidade &baixada)
{
    Operado out;
    const auto n = mensalidadesPosteriores(ctx, baixada.aluno, baixada.vencimento);
    if (!n.ok()) {
        out.resultado = Resultado::falha(n.status);
        out.etapa = Etapa::Proxima;
        return out;
    }
    // A later fee is no failure: the default outcome lets operacao carry on and commit the
    // settlement, with proximaCodigo empty. The same holds below when no row is found, be it for a
    // missing member or for a Null fee value.
    if (n.value > 0)
        return out;
    auto m = ctx.database().selectOne(
        QStringLiteral("SELECT Codigo, Valor, DiaVencimento FROM Aluno WHERE Valor IS NOT NULL AND Codigo = ?"),
        {baixada.aluno}, tiposDe(QStringLiteral("Aluno")));
    if (!m.ok()) {
        out.resultado = Resultado::falha(m.status);
        out.etapa = Etapa::Proxima;
        return out;
    }
    if (!m.value)
        return out;
    // The day comes from the member's record, not from the settled fee: a fee due 15/04/2024 of a
    // member whose day is 10 is followed by one due 10/05/2024, or 01/05/2024 when the day is
    // empty.
    const QDate vencimento = vencimentoDoProximo(baixada.vencimento, diaDe(m.value->value(QStringLiteral("DiaVencimento"))));
    QString codigo;
    // codigo is empty, so the generator picks the code. The insert joins the transaction operacao
    // has open, and the new fee is kept only if the settlement is.
    out.resultado = gravaMensalidade(ctx, baixada.aluno, vencimento, m.value->money(QStringLiteral("Valor")), codigo);
    // A failed insert is worded as Gravacao, while the failed reads above are worded as Proxima.
    if (out.resultado.feito())
        out.proximaCodigo = codigo;
    else
        out.etapa = Etapa::Gravacao;
    return out;
}

} // namespace

Operado operacao(AppContext &ctx, const Operacao &op)
{
    Database &db = ctx.database();
    // NaoEncontrada also counts as a settlement here, but it is refused below before anything is
    // written.
    const bool baixa = op.modo != Modo::Extorno;
    const Etapa etapa = baixa ? Etapa::Baixa : Etapa::Extorno;
    Operado out;
    const auto falha = [&](Etapa e, const DbStatus &st) {
        out.resultado = Resultado::falha(st);
        out.etapa = e;
        out.proximaCodigo.clear();
        return out;
    };
    // A refusal leaves etapa at Nenhuma and fills recusa; confirmaOperacao tells it from a failure
    // by that text and does not offer another try. Like falha, it returns before the commit, so no
    // code of a next fee may remain.
    const auto recusa = [&](Desfecho d, const QString &texto) {
        out.resultado = {d, {}};
        out.recusa = texto;
        out.proximaCodigo.clear();
        return out;
    };

    Transaction tx(db);
    if (!tx.ok())
        return falha(etapa, tx.status());
    // The row is read again under the transaction's lock, so the state checked below still holds
    // when the update is made.
    auto lida = leParaAlterar(db, op.codigo);
    if (!lida.ok())
        return falha(etapa, lida.status);
    if (!lida.value || op.modo == Modo::NaoEncontrada)
        return recusa(Desfecho::NaoEncontrado, textoErro(DbCode::RecordDeleted));
    const Mensalidade m = doRegistro(*lida.value);
    // Another workstation may have settled or reversed it since the dialog read it.
    if (baixa && m.baixado)
        return recusa(Desfecho::Recusado, QStringLiteral("Atenção!!! Esta mensalidade já foi baixada por outro usuário."));
    if (!baixa && !m.baixado)
        return recusa(Desfecho::Recusado,
                      QStringLiteral("Atenção!!! O pagamento desta mensalidade já foi extornado por outro usuário."));

    Row campos;
    if (baixa) {
        // The authoriser is looked up within the transaction and must exist before anything is
        // written. A reversal needs none.
        auto autorizador = buscaAutorizador(ctx, op.responsavel);
        if (!autorizador.ok())
            return falha(etapa, autorizador.status);
        if (!autorizador.value)
            return recusa(Desfecho::Recusado, QStringLiteral("Atenção!!! Este responsável não está cadastrado."));
        campos = Row{{"Baixado", true}, {"Pagamento", op.pagamento}, {"Responsavel", op.responsavel},
                     {"Usuario", ctx.st.NomeUsuario}};
    } else {
        // The reversal stores Null in Responsavel and Usuario where a new fee has empty texts;
        // doRegistro gives "" for both.
        campos = Row{{"Baixado", false}, {"Pagamento", Value::null()}, {"Responsavel", Value::null()},
                     {"Usuario", Value::null()}};
    }
    if (const DbStatus st = db.table(kTabela).update(lida.value->regId(), campos); !st.ok())
        return falha(etapa, st);

    // m still holds the fee as it was before the update, which does no harm: geraProxima uses only
    // its member and due date, and the settlement changes neither.
    if (baixa && op.proxima) {
        const Operado p = geraProxima(ctx, m);
        if (!p.resultado.feito())
            return falha(p.etapa, p.resultado.status);
        out.proximaCodigo = p.proximaCodigo;
    }
    // The blocking sees the writes above and is committed or rolled back with them.
    if (const DbStatus st = BloqueiaInadimplentes(ctx, false); !st.ok())
        return falha(etapa, st);
    // The last step that can fail. falha then clears proximaCodigo, so a code is returned only for
    // a next fee that was committed.
    if (const DbStatus st = tx.commit(); !st.ok())
        return falha(etapa, st);
    return out;
}

QString nomeDaOperacao(const Operacao &op)
{
    QString r = (op.modo == Modo::Extorno ? QStringLiteral("extorno da mensalidade ")
                                          : QStringLiteral("baixa da mensalidade "))
        + op.codigo;
    if (op.vencimento.isValid())
        r += QStringLiteral(" de ") + op.vencimento.toString(QStringLiteral("MM/yyyy"));
    if (!op.aluno.isEmpty())
        r += QStringLiteral(" do aluno ") + op.aluno;
    return r;
}

namespace {

// What follows a settlement once stored, the fee receipt's print, needs the fee list
// (its printer's bell holds the list): found stored after the dialog has gone, the
// message names it.
constexpr const char *SeguimentoRecibo = "mensalidades.recibo";

QString faltaRecibo(const QVariantMap &d)
{
    // Reads the entry "codigo" that confirmaOperacao puts in the follow-up's data; the key must be
    // the same in both places or the message loses the fee's code.
    return QStringLiteral("O recibo de pagamento da mensalidade %1 não foi impresso: imprima-o em \"Histórico de "
                          "Mensalidades\", se for preciso.")
        .arg(d.value(QStringLiteral("codigo")).toString());
}

KELMO_SEGUIMENTO(SeguimentoRecibo, nullptr, faltaRecibo);

} // namespace

bool confirmaOperacao(AppContext &ctx, const Operacao &op, Operado *ultimo, QObject *dono)
{
    // The fee and what is done to it tell the operation from another, whatever the
    // dialog's boxes hold.
    Seguimento seguimento;
    // Only a settlement is followed by a receipt; for a reversal the follow-up stays empty.
    if (op.modo != Modo::Extorno)
        seguimento = {QString::fromLatin1(SeguimentoRecibo), {{QStringLiteral("codigo"), op.codigo}}};
    // The key joins the code and the mode's number: settling fee 000123 gives "000123/1" and
    // reversing it "000123/2". The record keeps only a pointer to seguimento, which therefore has
    // to live as long as the loop does.
    const RegistroDaGravacao registro{.nome = nomeDaOperacao(op),
                                      .chave = op.codigo + u'/' + QString::number(int(op.modo)),
                                      .seguimento = &seguimento};
    for (;;) {
        // Not run when the earlier one of the form is found stored or cannot be asked
        // about: the outcome is then that answer's, worded as the operation's own step.
        Operado r;
        r.etapa = op.modo != Modo::Extorno ? Etapa::Baixa : Etapa::Extorno;
        // The lambda fills the whole of r, so the step, the refusal and the next fee's code remain
        // available afterwards; the assignment then sets only the outcome, which may be that of an
        // earlier operation.
        r.resultado = gravaDoDono(
            ctx, dono,
            [&] {
                r = operacao(ctx, op); // rolled back before any message
                return r.resultado;
            },
            registro);
        // Written on every pass, before any message, so the caller has the details of the last try
        // even when the answer is false.
        if (ultimo)
            *ultimo = r;
        if (r.resultado.feito())
            return true;
        // Refusals are dealt with before the question because running the operation again would
        // meet the same refusal.
        if (!r.recusa.isEmpty()) {
            msg(ctx, 48, r.recusa, true);
            return false;
        }
        // The description goes in single quotes for a failure of the settlement or reversal
        // itself, and plain for one in adding the next fee.
        const QString descricao = r.etapa == Etapa::Baixa || r.etapa == Etapa::Extorno
            ? u'\'' + motivoFalha(r.resultado.status) + u'\''
            : motivoFalha(r.resultado.status);
        if (!tentaDeNovo(ctx, avisoDe(r.etapa), descricao, r.resultado.status))
            return false;
    }
}

} // namespace kelmo::mensalidades
