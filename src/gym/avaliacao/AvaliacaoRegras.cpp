/*
 * Rules behind the physical-assessment screen: they turn a measure into a fixed-width text line
 * and back, and load, save and delete one assessment. Loading reads the header, then its items,
 * and renders each item as a line. Saving goes the other way, handing the lines to the shared
 * header-and-items procedure with a callback that cuts the value out of each. The line layout is
 * therefore the contract between both directions.
 */
#include "gym/avaliacao/AvaliacaoRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"

namespace kelmo::avaliacao {

namespace {

const QString kCabecalho = QStringLiteral("Antropometria");
const QString kItens = QStringLiteral("AntropometriaItens");

// Cuts before padding, so the result has exactly `largura` characters; a longer or shorter column
// would shift the ones after it, which leLinha finds by position.
QString aEsquerda(const QString &texto, int largura)
{
    return texto.left(largura).leftJustified(largura, u' ');
}

// An assessment as the user is told of it: its member and date.
QString nomeDaAvaliacao(const QString &aluno, const QDate &data)
{
    return QStringLiteral("avaliação do aluno %1 de %2").arg(aluno, data.toString(QStringLiteral("dd/MM/yyyy")));
}

// The item columns this table adds to the shared save: only the value, with zero money as the
// fallback for text that gives none.
Row valores(const QString &linha)
{
    return Row{{"Valor", TextoParaValor(leLinha(linha).valor, Value(Money()))}};
}

} // namespace

QString linhaItem(const Item &item)
{
    return aEsquerda(item.medida, 3) + u' ' + aEsquerda(item.nome, 35) + u' '
           + item.valor.left(18).rightJustified(18, u' ') + u' ' + aEsquerda(item.unidade, 5);
}

Item leLinha(const QString &linha)
{
    // `inicio` counts from 1, so the starts follow from the widths: code 1-3, name 5-39, value
    // 41-58, unit 60-64, with one blank between neighbours.
    const auto coluna = [&linha](int inicio, int tamanho) { return semEspacos(linha.mid(inicio - 1, tamanho)); };
    return {coluna(1, 3), coluna(5, 35), coluna(41, 18), coluna(60, 5)};
}

QString textoValor(Money valor)
{
    QString t = valor.format(4, false);
    // "72,5000" becomes "72,5" and "80,0000" becomes "80". Without the comma test, the zeros of a
    // whole number would be stripped too.
    if (t.contains(u',')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
    }
    return t;
}

const tcm::Tabelas &tabelas()
{
    static const tcm::Tabelas tb{kCabecalho, QStringLiteral("Antropometria1"), kItens,
                                 QStringLiteral("AntropometriaItens1"), QStringLiteral("Medida")};
    return tb;
}

DbResult<std::optional<Avaliacao>> carrega(AppContext &ctx, const QString &aluno, const QDate &data)
{
    DbResult<std::optional<Avaliacao>> out;
    Database &db = ctx.database();
    auto cab = db.table(kCabecalho).seek(QStringLiteral("Antropometria1"), {aluno, data});
    out.status = cab.status;
    // An empty result with a good status means no such assessment; a failed read leaves its status
    // in `out`.
    if (!cab.ok() || !cab.value)
        return out;
    Avaliacao a;
    a.aluno = formataCodigo(cab.value->text(QStringLiteral("Aluno")), 6);
    a.data = cab.value->date(QStringLiteral("Data"));
    const QDate rev = cab.value->date(QStringLiteral("Revisao"));
    if (rev.isValid())
        a.revisao = rev;
    a.instrutor = formataCodigo(cab.value->text(QStringLiteral("Instrutor")), 4);
    auto itens = db.table(kItens).rows(QStringLiteral("AntropometriaItens1"), {aluno, data});
    out.status = itens.status;
    if (!itens.ok())
        return out;
    Table medidas = db.table(QStringLiteral("MedidaCorporal"));
    for (const Row &r : std::as_const(itens.value)) {
        Item it;
        it.medida = formataCodigo(r.text(QStringLiteral("Medida")), 3);
        auto m = medidas.seek(QStringLiteral("MedidaCorporal1"), {it.medida});
        // A failed lookup abandons the whole load, while a measure missing from the register keeps
        // its line with blank name and unit.
        if (!m.ok()) {
            out.status = m.status;
            return out;
        }
        if (m.value) {
            it.nome = m.value->text(QStringLiteral("Nome"));
            it.unidade = m.value->text(QStringLiteral("Unidade"));
        }
        it.valor = textoValor(r.money(QStringLiteral("Valor")));
        a.linhas << linhaItem(it);
    }
    out.value = a;
    return out;
}

Resultado gravaAvaliacao(AppContext &ctx, const Avaliacao &a, bool novo)
{
    return tcm::gravaCabecalhoEItens(ctx, tabelas(), a, novo, valores);
}

bool GravaAntropometria(AppContext &ctx, const Avaliacao &a, bool novo, QObject *dono)
{
    // Each try is rolled back before its question: no transaction waits on the user.
    const Resultado r = repeteGravacao(
        ctx, dono, [&] { return gravaAvaliacao(ctx, a, novo); },
        [&](const DbStatus &st) { return tentaSalvarDeNovo(ctx, st); },
        {.nome = nomeDaAvaliacao(a.aluno, a.data),
         .chave = {},
         .tipo = novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    // Only the refusal needs a message here, since the retry question has already told the user of
    // a failure.
    if (r.desfecho == Desfecho::Recusado)
        msg(ctx, 48, QString::fromUtf8(JaExiste), true);
    return r.feito();
}

Resultado excluiAvaliacao(AppContext &ctx, const QString &aluno, const QDate &data, QObject *dono)
{
    return tcm::excluiCabecalhoEItens(ctx, tabelas(), aluno, data, dono, nomeDaAvaliacao(aluno, data));
}

} // namespace kelmo::avaliacao
