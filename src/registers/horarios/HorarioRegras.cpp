#include "registers/horarios/HorarioRegras.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"

namespace kelmo::horarios {

const std::array<QString, 7> kDias{QStringLiteral("DOM"), QStringLiteral("SEG"), QStringLiteral("TER"),
                                   QStringLiteral("QUA"), QStringLiteral("QUI"), QStringLiteral("SEX"),
                                   QStringLiteral("SAB")};

namespace {
const QString kTabela = QStringLiteral("Horario");
const QString kItens = QStringLiteral("HorarioItens");
const QString kVazia = QStringLiteral("__:__");

Value hora(const QString &texto)
{
    const QTime t = lerHora(texto);
    return t.isValid() ? Value(QTime(t.hour(), t.minute())) : Value::null();
}

DbStatus gravaCabecalho(AppContext &ctx, const Horario &h, bool novo)
{
    Table t = ctx.database().table(kTabela);
    if (!novo) {
        auto achado = t.seek(QStringLiteral("Horario1"), {h.codigo});
        if (!achado.ok())
            return achado.status;
        if (achado.value)
            return editaRegistro(ctx, kTabela, achado.value->regId(), Row{{"Codigo", h.codigo}, {"Nome", h.nome}});
    }
    return t.insert(Row{{"Codigo", h.codigo}, {"Nome", h.nome}}).status;
}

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

QString formata(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
}

DbResult<int> proximoCodigo(AppContext &ctx)
{
    auto r = ctx.database().selectOne(QStringLiteral("SELECT MAX(Codigo) AS GER_ID FROM Horario"));
    DbResult<int> out;
    out.status = r.status;
    if (!r.ok())
        return out;
    bool numero = false;
    const int maior = r.value ? r.value->text(QStringLiteral("GER_ID")).trimmed().toInt(&numero) : 0;
    out.value = numero ? maior + 1 : 1;
    return out;
}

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

Resultado grava(AppContext &ctx, Horario &h, bool novo, int tentativasCodigo)
{
    Database &db = ctx.database();
    int codigosTrocados = 0;
    for (;;) {
        DbStatus st;
        bool nasFaixas = false;
        {
            Transaction tx(db);
            st = tx.status();
            if (st.ok())
                st = gravaCabecalho(ctx, h, novo);
            if (st.ok()) {
                st = gravaItens(ctx, h);
                nasFaixas = !st.ok();
            }
            if (st.ok())
                st = tx.commit();
        } // rolled back unless committed: no transaction stays open during a question
        if (st.ok()) {
            ctx.st.CodHorario = h.codigo;
            return {};
        }
        if (st.code() == DbCode::DuplicateKey && !nasFaixas && codigosTrocados < tentativasCodigo) {
            auto prox = proximoCodigo(ctx);
            if (!prox.ok()) {
                mostraErro(ctx, prox.status);
                return Resultado::falha(prox.status);
            }
            ++codigosTrocados;
            h.codigo = formata(*prox);
            continue;
        }
        const QString cr(u'\r');
        const QString texto = (nasFaixas ? QStringLiteral("Atenção!!! Ocorreu um problema no salvamento das faixas deste horário.")
                                         : QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro."))
            + cr + cr + st.text() + cr + cr + QStringLiteral("Deseja tentar novamente?");
        if (msg(ctx, 52, texto) != Resp::Yes)
            return Resultado::falha(st);
    }
}

Resultado exclui(AppContext &ctx, const QString &codigo)
{
    Database &db = ctx.database();
    Transaction tx(db);
    DbStatus st = tx.status();
    if (st.ok())
        st = db.exec(QStringLiteral("DELETE FROM HorarioItens WHERE Codigo = ?"), {codigo}).status;
    if (st.ok())
        st = db.exec(QStringLiteral("DELETE FROM Horario WHERE Codigo = ?"), {codigo}).status;
    if (st.ok())
        st = tx.commit();
    if (!st.ok())
        return Resultado::falha(st);
    return {};
}

} // namespace kelmo::horarios
