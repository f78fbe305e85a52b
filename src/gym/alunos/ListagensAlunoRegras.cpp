/*
 * Holds the rules behind the member listings: card selection, birthdays, status and
 * classification. Typed text and list positions are first brought to the stored form, then turned
 * into report conditions, where a null expression means no restriction. The status and
 * classification parts also have a query telling whether a member matches at all, built on one
 * shared helper that follows the same convention: an empty value asks about the whole table.
 */
#include "gym/alunos/ListagensAlunoRegras.h"
#include "core/AppContext.h"

namespace kelmo::alunos {

using namespace report;

// ---------------------------------------------------------------- cards

QString linhaCarteira(const QString &codigo, const QString &nome)
{
    // A numeric code is padded to six digits, so code "8" with name "Ana" gives "000008 - Ana".
    // The fixed width is what lets codigoDaLinha cut the code back out by position.
    bool numero = false;
    const qint64 n = codigo.trimmed().toLongLong(&numero);
    return (numero ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : codigo) + QStringLiteral(" - ") + nome;
}

QString codigoDaLinha(const QString &linha) { return linha.left(6); }

bool alunoEstaInserido(const QStringList &linhas, const QString &codigo)
{
    // The comparison is on text, so the code must come padded: "8" does not match a line starting
    // with "000008".
    for (const QString &l : linhas)
        if (codigoDaLinha(l) == codigo)
            return true;
    return false;
}

std::optional<ExprPtr> selecaoCarteira(OpcaoCarteira opcao, const QStringList &linhas)
{
    // Two different empties: a null expression inside the optional means every member, while
    // nullopt means the option asks for chosen members and none are listed.
    if (opcao == OpcaoCarteira::Todos)
        return ExprPtr();
    if (opcao == OpcaoCarteira::Selecionados && linhas.isEmpty())
        return std::nullopt;
    QList<Value> codigos;
    for (const QString &l : linhas)
        codigos << Value(codigoDaLinha(l));
    ExprPtr lista = sel::parenteses(sel::em(sel::campo(QStringLiteral("Aluno.Codigo")), codigos));
    // An empty list of members left out leaves everyone in.
    return opcao == OpcaoCarteira::NaoSelecionados ? sel::nao(lista) : lista;
}

// ---------------------------------------------------------------- birthdays

static bool doisDigitos(const QString &s) { return s.size() == 2 && s[0].isDigit() && s[1].isDigit(); }

std::optional<QString> validaDiaMes(const QString &texto, const QDate &hoje)
{
    // The untouched mask is accepted and returned as it is, so the caller must tell it apart from
    // a real day.
    if (texto == QLatin1String(DiaMesVazio))
        return texto;
    QString t = texto;
    const QString dia = t.mid(0, 2);
    // A day typed without a month takes the current one, if that month has the day this year: in
    // June "15/__" becomes "15/06", while "31/__" stays incomplete and is refused below.
    if (t.mid(3, 2) == QLatin1String("__") && doisDigitos(dia) && QDate(hoje.year(), hoje.month(), dia.toInt()).isValid())
        t = dia + u'/' + QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0'));
    const QString mes = t.mid(3, 2);
    if (t.size() != 5 || t[2] != u'/' || !doisDigitos(t.mid(0, 2)) || !doisDigitos(mes))
        return std::nullopt;
    // 2000 is a leap year, so "29/02" passes whatever the current year; "31/04" is refused.
    if (!QDate(2000, mes.toInt(), t.mid(0, 2).toInt()).isValid())
        return std::nullopt;
    return t;
}

// Month first, so that comparing texts follows the calendar: "20/12" becomes "12/20".
QString limiteAniversario(const QString &diaMes) { return diaMes.mid(3, 2) + u'/' + diaMes.mid(0, 2); }

ExprPtr selecaoAniversario(const QString &inicial, const QString &final)
{
    const QString de = limiteAniversario(inicial), ate = limiteAniversario(final);
    ExprPtr normal = sel::compara(sel::campo(QStringLiteral("Aluno.Situacao")), QStringLiteral("="), Value(QStringLiteral("N")));
    ExprPtr desde = sel::compara(sel::formula(QStringLiteral("DataNasc")), QStringLiteral(">="), Value(de));
    ExprPtr until = sel::compara(sel::formula(QStringLiteral("DataNasc")), QStringLiteral("<="), Value(ate));
    // Limits in order need both comparisons to hold. From "20/12" to "10/01" the limits are
    // "12/20" and "01/10", so the range crosses the new year and either comparison is enough.
    if (de <= ate)
        return sel::e(sel::e(normal, desde), until);
    // From the first day to the year's end, and from its start to the last day.
    return sel::e(normal, sel::parenteses(sel::ou(desde, until)));
}

// ---------------------------------------------------------------- status

QString situacaoDaPosicao(int posicao)
{
    // Position 1 is "N", 2 is "B"; any other position gives an empty text, which the functions
    // below take as every status.
    return posicao == 1 ? QStringLiteral("N") : posicao == 2 ? QStringLiteral("B") : QString();
}

ExprPtr selecaoSituacao(int posicao)
{
    const QString s = situacaoDaPosicao(posicao);
    if (s.isEmpty())
        return nullptr;
    return sel::compara(sel::campo(QStringLiteral("Aluno.Situacao")), QStringLiteral("="), Value(s));
}

static DbResult<bool> existe(AppContext &ctx, const QString &campo, const QString &valor)
{
    Database &db = ctx.database();
    QString sql = QStringLiteral("SELECT Codigo FROM Aluno");
    Params params;
    // The column name goes into the SQL through ident, while the value is passed as a parameter.
    // With no column the query asks whether the table has any member.
    if (!campo.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(db.ident(campo));
        params << Value(valor);
    }
    auto r = db.selectOne(sql + QStringLiteral(" LIMIT 1"), params);
    // A failed read also gives false, so the status must be checked before taking false as "no
    // members".
    return {r.ok() && r.value.has_value(), r.status};
}

DbResult<bool> existemAlunosNaSituacao(AppContext &ctx, int posicao)
{
    const QString s = situacaoDaPosicao(posicao);
    return existe(ctx, s.isEmpty() ? QString() : QStringLiteral("Situacao"), s);
}

// ---------------------------------------------------------------- classification

QString codigoClassificacao(const QString &digitado)
{
    bool numero = false;
    const qint64 n = digitado.trimmed().toLongLong(&numero);
    // Pads to three digits, "5" to "005"; a negative number, an empty text or one that is not a
    // number comes back as typed.
    return numero && n >= 0 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : digitado;
}

DbResult<std::optional<Row>> buscaClassificacao(AppContext &ctx, const QString &codigo)
{
    return ctx.database().table(QStringLiteral("Classificacao")).seek(QStringLiteral("Classificacao1"), {Value(codigo)});
}

ExprPtr selecaoClassificacao(const QString &codigo)
{
    // No code means no restriction, matching the existence check below, which then looks at the
    // whole table.
    if (codigo.isEmpty())
        return nullptr;
    return sel::compara(sel::campo(QStringLiteral("Aluno.Classificacao")), QStringLiteral("="), Value(codigo));
}

DbResult<bool> existemAlunosNaClassificacao(AppContext &ctx, const QString &codigo)
{
    return existe(ctx, codigo.isEmpty() ? QString() : QStringLiteral("Classificacao"), codigo);
}

} // namespace kelmo::alunos
