/*
 * Loads, validates, stores and removes timetables, each one a header record in Horario plus its
 * bands in HorarioItens, joined by the code. A save writes the header before the bands inside one
 * transaction, because the header step may move h.codigo on and the bands must be stored under the
 * final code. Times are screen text in the structures and time values in the tables; hora and
 * carrega convert between the two. Checking the fields is a separate step that grava does not take
 * itself, so checaCampos has to be called before it.
 */
#include "registers/horarios/HorarioRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include <QObject>

namespace kelmo::horarios {

// The index is the day number used by Faixa::dias, 0 for DOM up to 6 for SAB, and the text is the
// column name in HorarioItens. Changing the order or a spelling would read and write the wrong
// day.
const std::array<QString, 7> kDias{QStringLiteral("DOM"), QStringLiteral("SEG"), QStringLiteral("TER"),
                                   QStringLiteral("QUA"), QStringLiteral("QUI"), QStringLiteral("SEX"),
                                   QStringLiteral("SAB")};

namespace {
const QString kTabela = QStringLiteral("Horario");
const QString kItens = QStringLiteral("HorarioItens");
// Must stay equal to the initial times in Faixa, since checaCampos finds an unfilled time by
// comparing the whole text with it.
const QString kVazia = QStringLiteral("__:__");

// Keeps hour and minute and drops the rest, so "08:30" is stored as 08:30:00. Text that gives no
// valid time is stored as null.
Value hora(const QString &texto)
{
    const QTime t = lerHora(texto);
    return t.isValid() ? Value(QTime(t.hour(), t.minute())) : Value::null();
}

// A timetable as the user is told of it: its code and name (a new one whose code is
// given only as it is stored, by its name alone).
QString nomeDoHorario(const QString &codigo, const QString &nome)
{
    if (codigo.trimmed().isEmpty())
        return QStringLiteral("horário %1").arg(nome);
    return QStringLiteral("horário %1, %2").arg(codigo, nome);
}

// The header: the stored record of the code altered, or a new record, whose code
// moves on to the next free one when another workstation took it meanwhile.
DbStatus gravaCabecalho(AppContext &ctx, const GeradorCodigo &g, Horario &h, bool novo)
{
    // A stored record that is gone is not an error when altering: control falls through to the
    // insert below.
    if (!novo) {
        auto achado = ctx.database().table(kTabela).seek(QStringLiteral("Horario1"), {h.codigo});
        if (!achado.ok())
            return achado.status;
        if (achado.value)
            return editaRegistro(ctx, kTabela, achado.value->regId(), Row{{"Codigo", h.codigo}, {"Nome", h.nome}});
    }
    return g.insere(ctx.database(), h.codigo, Row{{"Nome", h.nome}}).status;
}

// Matches bands by position, not by content: list entry i goes to item i + 1, updated when stored
// and inserted otherwise. Saving two bands over four stored ones rewrites items 1 and 2, and the
// closing DELETE removes 3 and 4; an empty list removes them all.
DbStatus gravaItens(AppContext &ctx, const Horario &h)
{
    Database &db = ctx.database();
    Table t = db.table(kItens);
    for (int i = 0; i < h.faixas.size(); ++i) {
        const Faixa &f = h.faixas[i];
        Row campos{{"HoraMin", hora(f.inicio)}, {"HoraMax", hora(f.fim)}};
        for (int d = 0; d < 7; ++d)
            campos.set(kDias[d], Value(f.dias[d]));
        auto achado = t.seek(QStringLiteral("HorarioItens1"), {h.codigo, Value(qint64(i + 1))});
        if (!achado.ok())
            return achado.status;
        DbStatus st;
        if (achado.value) {
            st = t.update(achado.value->regId(), campos);
        } else {
            // The key columns are added for an insert alone; an update leaves the key of the row
            // it found untouched.
            campos.set(QStringLiteral("Codigo"), h.codigo);
            campos.set(QStringLiteral("Item"), Value(qint64(i + 1)));
            st = t.insert(campos).status;
        }
        if (!st.ok())
            return st;
    }
    return db.exec(QStringLiteral("DELETE FROM HorarioItens WHERE Codigo = ? AND Item > ?"),
                   {h.codigo, Value(qint64(h.faixas.size()))})
        .status;
}
} // namespace

const GeradorCodigo &gerador()
{
    // Built once, on the first call, and shared as const. A caller that needs other settings takes
    // a copy, as grava does for the number of tries.
    static const GeradorCodigo g{.tabela = kTabela,
                                 .coluna = QStringLiteral("Codigo"),
                                 .indice = QStringLiteral("Horario1"),
                                 .largura = 6,
                                 .estrategia = ProximoPor::Maximo};
    return g;
}

// A failed read gives its status and no value; a code that is not stored gives an ok status and no
// value. The value is filled in last, so an error while reading the bands cannot hand back a
// timetable with some of them missing.
DbResult<std::optional<Horario>> carrega(AppContext &ctx, const QString &codigo)
{
    DbResult<std::optional<Horario>> out;
    auto cab = ctx.database().table(kTabela).seek(QStringLiteral("Horario1"), {codigo});
    out.status = cab.status;
    if (!cab.ok() || !cab.value)
        return out;
    Horario h;
    h.codigo = cab.value->text(QStringLiteral("Codigo"));
    h.nome = cab.value->text(QStringLiteral("Nome"));
    // In band order, as they were saved.
    auto itens = ctx.database().table(kItens).rows(QStringLiteral("HorarioItens1"), {h.codigo});
    out.status = itens.status;
    if (!itens.ok())
        return out;
    for (const Row &r : std::as_const(itens.value)) {
        Faixa f;
        f.inicio = FormataMascara(r.value(QStringLiteral("HoraMin")), 8);
        f.fim = FormataMascara(r.value(QStringLiteral("HoraMax")), 8);
        for (int d = 0; d < 7; ++d)
            f.dias[d] = r.yes(kDias[d]);
        h.faixas.append(f);
    }
    out.value = h;
    return out;
}

// Reports the first gap in screen order: code, name, then start, end and weekdays band by band.
// The row is -1 for the two boxes outside the bands.
Falta checaCampos(const Horario &h)
{
    using C = Falta::Campo;
    if (h.codigo.isEmpty())
        return {C::Codigo, -1, QStringLiteral("O campo referente ao código do horário não deve ficar vazio.")};
    if (h.nome.isEmpty())
        return {C::Nome, -1, QStringLiteral("O campo referente ao nome do horário não deve ficar vazio.")};
    for (int i = 0; i < h.faixas.size(); ++i) {
        const Faixa &f = h.faixas[i];
        if (f.inicio == kVazia)
            return {C::Inicio, i, QStringLiteral("Existe uma data mínima que não está preenchida.")};
        if (f.fim == kVazia)
            return {C::Fim, i, QStringLiteral("Existe uma data máxima que não está preenchida.")};
        if (std::none_of(f.dias.begin(), f.dias.end(), [](bool b) { return b; }))
            return {C::Dias, i,
                    QStringLiteral("Você deve selecionar ao menos um dia da semana em que o intervalo será válido.")};
    }
    return {};
}

Resultado grava(AppContext &ctx, Horario &h, bool novo, int tentativasCodigo, QObject *dono)
{
    Database &db = ctx.database();
    GeradorCodigo g = gerador();
    // The first try comes on top of the replacements: the default of 5 gives 6 tries.
    g.tentativas = 1 + tentativasCodigo;
    // Tells the question below which step failed. It is reset at the start of a try, so a header
    // failure after an earlier band failure is not announced as a band problem.
    bool nasFaixas = false;
    // Taken before the first try, because h.codigo may change during the save.
    const QString nome = nomeDoHorario(h.codigo, h.nome);
    // The code the try used is what a save found stored hands back.
    const Resultado r = repeteGravacao(
        ctx, dono,
        [&] {
            DbStatus st;
            nasFaixas = false;
            {
                Transaction tx(db);
                st = tx.status();
                if (st.ok())
                    st = gravaCabecalho(ctx, g, h, novo);
                if (st.ok()) {
                    st = gravaItens(ctx, h);
                    nasFaixas = !st.ok();
                }
                if (st.ok())
                    st = tx.commit();
            } // rolled back unless committed: no transaction stays open during a question
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        h.codigo,
        [&](const DbStatus &st) {
            return tentaSalvarDeNovo(
                ctx, st,
                nasFaixas ? QStringLiteral("Atenção!!! Ocorreu um problema no salvamento das faixas deste horário.")
                          : QString());
        },
        {.nome = nome, .chave = {}, .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    if (r.feito())
        ctx.st.CodHorario = h.codigo;
    return r;
}

Resultado exclui(AppContext &ctx, const QString &codigo, QObject *dono, const QString &nome)
{
    Database &db = ctx.database();
    // The timetable is its code, whatever else the screen shows.
    return gravaDoDono(
        ctx, dono,
        [&] {
            DbStatus st;
            {
                Transaction tx(db);
                st = tx.status();
                // The bands go before their header, and a failed step skips the ones after it,
                // including the commit.
                if (st.ok())
                    st = db.exec(QStringLiteral("DELETE FROM HorarioItens WHERE Codigo = ?"), {codigo}).status;
                if (st.ok())
                    st = db.exec(QStringLiteral("DELETE FROM Horario WHERE Codigo = ?"), {codigo}).status;
                if (st.ok())
                    st = tx.commit();
            }
            return st.ok() ? Resultado{} : Resultado::falha(st);
        },
        {.nome = nomeDoHorario(codigo, nome), .chave = codigo, .tipo = TipoGravacao::Exclusao});
}

} // namespace kelmo::horarios
