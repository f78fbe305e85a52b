// The member's fee list: lines, colours, member line, deletion of one fee.
#include "gym/mensalidades/ListaMensalidadesRegras.h"
#include "core/AppContext.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "data/Schema.h"
#include <QLocale>

namespace kelmo::mensalidades {

// Settlement is tested before the date, so a paid fee stays Paga however old its due date is. The
// day comes in as hoje, so every line of one list is judged against the same day.
Estado estadoDe(bool baixado, const QDate &vencimento, const QDate &hoje)
{
    if (baixado)
        return Estado::Paga;
    // A fee without a due date cannot be overdue.
    if (vencimento.isValid() && vencimento < hoje)
        return Estado::Vencida;
    return Estado::Aberta;
}

QRgb corDe(Estado e)
{
    switch (e) {
    case Estado::Paga:
        return qRgb(0, 128, 0);
    case Estado::Aberta:
        return qRgb(0, 0, 255);
    // Vencida leaves the switch for the shared return below, which also gives the function a
    // result should e hold a value outside the enum.
    case Estado::Vencida:
        break;
    }
    return qRgb(255, 0, 0);
}

QString mesReferencia(const QDate &vencimento)
{
    if (!vencimento.isValid())
        return QString();
    // The fixed locale keeps the month name in Portuguese whatever the workstation's own settings
    // are. It is built once, on the first valid date.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QString texto = brasil.toString(vencimento, QStringLiteral("MMMM/yyyy"));
    // inicio marks the start of a word. For "março/2004" it is true at the m, which is raised, and
    // false for the other letters; the slash sets it again and the digit 2 clears it.
    bool inicio = true;
    for (QChar &c : texto) {
        if (c.isLetter()) {
            if (inicio)
                c = c.toUpper();
            inicio = false;
        } else {
            inicio = c.isSpace() || c == u'/';
        }
    }
    return texto;
}

DbResult<QList<LinhaMensalidade>> linhasMensalidades(AppContext &ctx, const QString &aluno, const QDate &hoje)
{
    DbResult<QList<LinhaMensalidade>> out;
    const TypeHints tipos{{QStringLiteral("valor"), ColType::Money},
                          {QStringLiteral("vencimento"), ColType::Date},
                          {QStringLiteral("baixado"), ColType::YesNo},
                          {QStringLiteral("pagamento"), ColType::Date}};
    const auto rows = ctx.db->select(QStringLiteral("SELECT Codigo, Valor, Vencimento, Baixado, Pagamento FROM Mensalidade "
                                                    "WHERE Aluno = ? ORDER BY Vencimento DESC, Codigo DESC"),
                                     {Value(aluno)}, tipos);
    // The status is copied before the test, so a failed read comes back with its reason and an
    // empty list.
    out.status = rows.status;
    if (!rows.ok())
        return out;
    for (const Row &r : rows.value) {
        LinhaMensalidade l;
        l.codigo = FormataValor(r.value(QStringLiteral("Codigo")), QStringLiteral("000000"));
        // The date is kept as a QDate because the month, the text and the state below are all
        // worked out from it.
        const QDate vencimento = r.date(QStringLiteral("Vencimento"));
        l.mes = mesReferencia(vencimento);
        const Value valor = r.value(QStringLiteral("Valor"));
        // A fee without a value keeps an empty text in its line.
        if (!valor.isNullOrEmpty())
            l.valor = FormataValor(valor, QStringLiteral("##,##0.00"));
        if (vencimento.isValid())
            l.vencimento = vencimento.toString(QStringLiteral("dd/MM/yyyy"));
        const QDate pagamento = r.date(QStringLiteral("Pagamento"));
        if (pagamento.isValid())
            l.pagamento = pagamento.toString(QStringLiteral("dd/MM/yyyy"));
        // The state rests on Baixado and the due date alone: a settled row without a payment date
        // is still Paga.
        l.estado = estadoDe(r.yes(QStringLiteral("Baixado")), vencimento, hoje);
        out.value << l;
    }
    return out;
}

DbResult<QString> linhaAluno(AppContext &ctx, const QString &aluno)
{
    QString nome;
    // An empty code skips the read and gives just " - "; a code that finds no row gives, for
    // example, "000012 - ".
    if (!aluno.isEmpty()) {
        const auto r = ctx.database().selectOne(QStringLiteral("SELECT Nome FROM Aluno WHERE Codigo = ?"), {Value(aluno)});
        if (!r.ok())
            return {QString(), r.status};
        if (r.value)
            nome = r.value->text(QStringLiteral("Nome"));
    }
    return {aluno + QStringLiteral(" - ") + nome, {}};
}

bool pagaPelaColuna(const QString &pagamento)
{
    // Only the displayed text is read here; Baixado plays no part in the answer.
    return lerData(pagamento).isValid();
}

Resultado excluiMensalidade(AppContext &ctx, const QString &codigo)
{
    Database &db = *ctx.db;
    // Opened before the deletion, so that a return ahead of the commit leaves the fee and the
    // blocking as they were.
    Transaction tx(db);
    if (!tx.ok())
        return Resultado::falha(tx.status());
    const auto apagadas = db.exec(QStringLiteral("DELETE FROM Mensalidade WHERE Codigo = ?"), {Value(codigo)});
    // Only the status is looked at, not the number of rows: when the fee is already gone, the
    // blocking is still brought up to date and committed.
    if (!apagadas.ok())
        return Resultado::falha(apagadas.status);
    // The blocking sees the deletion and is committed or rolled back with it.
    if (const DbStatus st = BloqueiaInadimplentes(ctx, false); !st.ok())
        return Resultado::falha(st);
    if (const DbStatus st = tx.commit(); !st.ok())
        return Resultado::falha(st);
    return {};
}

} // namespace kelmo::mensalidades
