#include "gym/alunos/ConsultaAlunoRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Consultas.h"
#include "core/Formatacao.h"
#include "data/TextCompare.h"
#include <algorithm>

namespace kelmo::alunos {

// ---------------------------------------------------------------- lines

QString tituloColuna(int coluna)
{
    switch (coluna) {
    case ColNome: return QStringLiteral("Nome");
    case ColCodigo: return QStringLiteral("Código");
    case ColValor: return QStringLiteral("Valor Mensal.");
    case ColDia: return QStringLiteral("Dia Venc.");
    case ColObjetivo: return QStringLiteral("Objetivo");
    default: return QString();
    }
}

int larguraColuna(int coluna)
{
    static const int larguras[NumColunas] = {3750, 825, 1575, 1050, 3375};
    return coluna >= 0 && coluna < NumColunas ? larguras[coluna] : 0;
}

Qt::Alignment alinhamentoColuna(int coluna)
{
    switch (coluna) {
    case ColCodigo: return Qt::AlignHCenter;
    case ColValor:
    case ColDia: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

static bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString formataCodigo(const QString &codigo)
{
    return kelmo::formataCodigo(codigo, 6);
}

QString formataObjetivo(const QString &codigo)
{
    return kelmo::formataCodigo(codigo, 3);
}

QString textoColuna(const LinhaConsulta &l, int coluna)
{
    switch (coluna) {
    case ColNome: return l.nome;
    case ColCodigo: return formataCodigo(l.codigo);
    case ColValor: return l.valor.isNullOrEmpty() ? QString() : FormataValor(l.valor, QStringLiteral("##,##0.00"));
    case ColDia:
        return l.diaVencimento.isNullOrEmpty() ? QString() : FormataValor(l.diaVencimento, QStringLiteral("00"));
    case ColObjetivo: return l.descObjetivo;
    default: return QString();
    }
}

bool linhaVermelha(const QString &situacao)
{
    return situacao.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
}

QColor corDaLinha(const QString &situacao)
{
    return linhaVermelha(situacao) ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

PosicaoConsulta posicao(const LinhaConsulta &l)
{
    return {l.semNome, l.nome, l.regId};
}

// ---------------------------------------------------------------- reading

namespace {

// The objective's description comes with the line, by the objective code as it is
// stored; a code not written in three digits is looked up again in that form.
const QString kCampos = QStringLiteral(
    "a.RegId, a.Codigo, a.Nome, a.Valor, a.DiaVencimento, a.Objetivo, a.Situacao, "
    "(SELECT o.Descricao FROM Objetivo o WHERE o.Codigo = a.Objetivo LIMIT 1) AS DescObjetivo");
const QString kCrescente = QStringLiteral("a.Nome, a.RegId");
const QString kDecrescente = QStringLiteral("a.Nome DESC, a.RegId DESC");

// Lines of one part of the list: 0 the members without a name, 1 the named ones
// (each read on its own index, so that a page never sorts the table).
QString parte(int p, const QString &onde, const QString &ordem, bool limite = true)
{
    return QStringLiteral("SELECT %1, %2 AS Parte FROM Aluno a WHERE %3%4%5")
        .arg(kCampos, QString::number(p), onde, ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem,
             limite ? QStringLiteral(" LIMIT ?") : QString());
}

// Two parts read by one statement, the first one's lines first.
QString juntas(const QString &a, const QString &b)
{
    return QStringLiteral("SELECT * FROM (%1) p0 UNION ALL SELECT * FROM (%2) p1").arg(a, b);
}

const TypeHints &tipos()
{
    static const TypeHints t{{QStringLiteral("valor"), ColType::Money},
                             {QStringLiteral("diavencimento"), ColType::Int},
                             {QStringLiteral("parte"), ColType::Int}};
    return t;
}

struct Lida {
    int parte = 1;
    LinhaConsulta linha;
};

DbResult<QList<Lida>> le(AppContext &ctx, const QString &sql, const Params &params)
{
    auto r = ctx.database().select(sql, params, tipos());
    DbResult<QList<Lida>> out;
    out.status = r.status;
    if (!r.ok())
        return out;
    out.value.reserve(r.value.size());
    for (const Row &row : std::as_const(r.value)) {
        Lida l;
        l.parte = int(row.integer(QStringLiteral("Parte")));
        LinhaConsulta &c = l.linha;
        c.regId = row.regId();
        const Value nome = row.value(QStringLiteral("Nome"));
        c.semNome = nome.isNull();
        c.nome = nome.plainText();
        c.codigo = row.text(QStringLiteral("Codigo"));
        c.valor = row.value(QStringLiteral("Valor"));
        c.diaVencimento = row.value(QStringLiteral("DiaVencimento"));
        c.objetivo = row.text(QStringLiteral("Objetivo"));
        c.descObjetivo = row.text(QStringLiteral("DescObjetivo"));
        c.situacao = row.text(QStringLiteral("Situacao"));
        const QString formatado = formataObjetivo(c.objetivo);
        if (c.descObjetivo.isEmpty() && !formatado.isEmpty() && formatado != c.objetivo)
            c.descObjetivo = BuscaCampo(ctx, QStringLiteral("Descricao"), QStringLiteral("Objetivo"),
                                        QStringLiteral("Codigo"), formatado, Value::null())
                                 .plainText();
        out.value.append(std::move(l));
    }
    return out;
}

// The lines of a statement whose parts come in the order given (`crescente`: the
// part without a name first), cut at `n`, in list order.
DbResult<QList<LinhaConsulta>> ordena(DbResult<QList<Lida>> lidas, int n, bool crescente)
{
    DbResult<QList<LinhaConsulta>> out;
    out.status = lidas.status;
    if (!lidas.ok())
        return out;
    std::stable_sort(lidas.value.begin(), lidas.value.end(), [crescente](const Lida &a, const Lida &b) {
        return crescente ? a.parte < b.parte : a.parte > b.parte;
    });
    for (const Lida &l : std::as_const(lidas.value)) {
        if (out.value.size() >= n)
            break;
        out.value.append(l.linha);
    }
    if (!crescente)
        std::reverse(out.value.begin(), out.value.end());
    return out;
}

} // namespace

DbResult<QList<LinhaConsulta>> primeirasLinhas(AppContext &ctx, int n)
{
    const QString sql = juntas(parte(0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId")),
                               parte(1, QStringLiteral("a.Nome IS NOT NULL"), kCrescente));
    return ordena(le(ctx, sql, {n, n}), n, true);
}

DbResult<QList<LinhaConsulta>> ultimasLinhas(AppContext &ctx, int n)
{
    const QString sql = juntas(parte(1, QStringLiteral("a.Nome IS NOT NULL"), kDecrescente),
                               parte(0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC")));
    return ordena(le(ctx, sql, {n, n}), n, false);
}

DbResult<QList<LinhaConsulta>> linhasDepois(AppContext &ctx, const PosicaoConsulta &p, int n)
{
    if (p.semNome) {
        const QString sql = juntas(parte(0, QStringLiteral("a.Nome IS NULL AND a.RegId > ?"), QStringLiteral("a.RegId")),
                                   parte(1, QStringLiteral("a.Nome IS NOT NULL"), kCrescente));
        return ordena(le(ctx, sql, {p.regId, n, n}), n, true);
    }
    // Names compare in the column's own order (letter case ignored); members of the
    // same name by the order they were stored.
    const QString sql = parte(1, QStringLiteral("a.Nome >= ? AND (a.Nome > ? OR a.RegId > ?)"), kCrescente);
    return ordena(le(ctx, sql, {p.nome, p.nome, p.regId, n}), n, true);
}

DbResult<QList<LinhaConsulta>> linhasAntes(AppContext &ctx, const PosicaoConsulta &p, int n)
{
    if (p.semNome) {
        const QString sql = parte(0, QStringLiteral("a.Nome IS NULL AND a.RegId < ?"), QStringLiteral("a.RegId DESC"));
        return ordena(le(ctx, sql, {p.regId, n}), n, false);
    }
    const QString sql = juntas(parte(1, QStringLiteral("a.Nome <= ? AND (a.Nome < ? OR a.RegId < ?)"), kDecrescente),
                               parte(0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC")));
    return ordena(le(ctx, sql, {p.nome, p.nome, p.regId, n, n}), n, false);
}

// ---------------------------------------------------------------- search

QStringList codigosMostradosComo(const QString &texto)
{
    QStringList out{texto};
    if (!soDigitos(texto) || formataCodigo(texto) != texto)
        return out;
    // A number shown in six digits may be stored with fewer zeros in front.
    QString n = texto;
    while (n.size() > 1 && n.front() == u'0')
        n.remove(0, 1);
    for (qsizetype largura = n.size(); largura < texto.size(); ++largura)
        out.append(n.rightJustified(largura, u'0'));
    return out;
}

DbResult<std::optional<AchadoConsulta>> procuraAluno(AppContext &ctx, const QString &texto, int n)
{
    DbResult<std::optional<AchadoConsulta>> out;
    if (texto.isEmpty()) {
        auto r = primeirasLinhas(ctx, n);
        out.status = r.status;
        if (r.ok() && !r.value.isEmpty())
            out.value = AchadoConsulta{AchadoConsulta::Como::Nome, r.value};
        return out;
    }

    // Every name that begins with the text, whatever its letter case and accents,
    // lies from the text without case and accents on in the name order: one seek on
    // the name index finds the first of them, and the lines after it come with it.
    // The members whose code the list shows as the text come in the same statement.
    const QString chave = foldText(texto);
    const QStringList codigos = codigosMostradosComo(texto);
    QStringList marcas;
    for (qsizetype i = 0; i < codigos.size(); ++i)
        marcas << QStringLiteral("?");
    const QString sql = juntas(parte(1, QStringLiteral("a.Nome >= ?"), kCrescente),
                               parte(2, QStringLiteral("a.Codigo IN (%1)").arg(marcas.join(u',')), QString(), false));
    Params params{chave, n};
    for (const QString &c : codigos)
        params << c;
    auto lidas = le(ctx, sql, params);
    out.status = lidas.status;
    if (!lidas.ok())
        return out;

    QList<LinhaConsulta> seguintes, porCodigo;
    for (const Lida &l : std::as_const(lidas.value))
        (l.parte == 2 ? porCodigo : seguintes).append(l.linha);
    const auto comecaCom = [&chave](const LinhaConsulta &l) { return !l.semNome && foldText(l.nome).startsWith(chave); };
    const bool temNome = !seguintes.isEmpty() && comecaCom(seguintes.first());

    // The line that comes first in the list among the one found by name and those
    // found by code. A member found by code whose name also begins with the text
    // comes after the one found by name.
    QList<LinhaConsulta> candidatos;
    if (temNome)
        candidatos << seguintes.first();
    for (const LinhaConsulta &l : std::as_const(porCodigo))
        if (!comecaCom(l))
            candidatos << l;
    if (candidatos.isEmpty())
        return out;
    qint64 primeiro = candidatos.first().regId;
    if (candidatos.size() > 1) {
        QList<qint64> semNome;
        for (const LinhaConsulta &l : std::as_const(candidatos))
            if (l.semNome)
                semNome << l.regId;
        if (!semNome.isEmpty()) {
            primeiro = *std::min_element(semNome.begin(), semNome.end());
        } else {
            QStringList ids;
            Params ps;
            for (const LinhaConsulta &l : std::as_const(candidatos)) {
                ids << QStringLiteral("?");
                ps << l.regId;
            }
            auto r = ctx.database().selectOne(
                QStringLiteral("SELECT RegId FROM Aluno WHERE RegId IN (%1) ORDER BY Nome, RegId LIMIT 1").arg(ids.join(u',')),
                ps);
            if (!r.ok()) {
                out.status = r.status;
                return out;
            }
            if (r.value)
                primeiro = r.value->regId();
        }
    }
    if (temNome && primeiro == seguintes.first().regId) {
        out.value = AchadoConsulta{AchadoConsulta::Como::Nome, seguintes};
        return out;
    }
    const auto achado = std::find_if(candidatos.cbegin(), candidatos.cend(),
                                     [primeiro](const LinhaConsulta &l) { return l.regId == primeiro; });
    AchadoConsulta a{AchadoConsulta::Como::Codigo, {*achado}};
    if (n > 1) {
        auto depois = linhasDepois(ctx, posicao(*achado), n - 1);
        if (!depois.ok()) {
            out.status = depois.status;
            return out;
        }
        a.linhas += depois.value;
    }
    out.value = std::move(a);
    return out;
}

// ---------------------------------------------------------------- the list

ListaConsultaAluno::ListaConsultaAluno(AppContext &ctx, QObject *parent) : QAbstractTableModel(parent), ctx_(ctx) {}

int ListaConsultaAluno::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int ListaConsultaAluno::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColunas;
}

QVariant ListaConsultaAluno::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= linhas_.size())
        return QVariant();
    const LinhaConsulta &l = linhas_.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return textoColuna(l, index.column());
    case Qt::ForegroundRole: return corDaLinha(l.situacao);
    case Qt::TextAlignmentRole: return QVariant::fromValue(alinhamentoColuna(index.column()) | Qt::AlignVCenter);
    default: return QVariant();
    }
}

QVariant ListaConsultaAluno::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tituloColuna(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alinhamentoColuna(section) | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags ListaConsultaAluno::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ListaConsultaAluno::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !noFim_ && !linhas_.isEmpty();
}

void ListaConsultaAluno::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    auto r = linhasDepois(ctx_, posicao(linhas_.last()), Pagina);
    if (!r.ok() || r.value.size() < Pagina)
        noFim_ = true; // a failed read is not tried again until the next refill
    if (!r.ok() || r.value.isEmpty())
        return;
    const int primeira = int(linhas_.size());
    beginInsertRows(QModelIndex(), primeira, primeira + int(r.value.size()) - 1);
    linhas_ += r.value;
    endInsertRows();
}

int ListaConsultaAluno::carregaAnteriores()
{
    if (noInicio_ || linhas_.isEmpty())
        return 0;
    auto r = linhasAntes(ctx_, posicao(linhas_.first()), Pagina);
    if (!r.ok() || r.value.size() < Pagina)
        noInicio_ = true;
    if (!r.ok() || r.value.isEmpty())
        return 0;
    const int n = int(r.value.size());
    beginInsertRows(QModelIndex(), 0, n - 1);
    linhas_ = r.value + linhas_;
    endInsertRows();
    return n;
}

void ListaConsultaAluno::poe(QList<LinhaConsulta> linhas, bool inicio, bool fim)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    noInicio_ = inicio;
    noFim_ = fim;
    endResetModel();
}

bool ListaConsultaAluno::carregaInicio()
{
    auto r = primeirasLinhas(ctx_, Pagina);
    if (!r.ok()) {
        poe({}, true, true);
        return false;
    }
    const bool fim = r.value.size() < Pagina;
    poe(std::move(r.value), true, fim);
    return true;
}

bool ListaConsultaAluno::carregaFim()
{
    auto r = ultimasLinhas(ctx_, Pagina);
    if (!r.ok()) {
        poe({}, true, true);
        return false;
    }
    const bool inicio = r.value.size() < Pagina;
    poe(std::move(r.value), inicio, true);
    return true;
}

int ListaConsultaAluno::mostra(const AchadoConsulta &a)
{
    if (a.linhas.isEmpty())
        return -1;
    // Whether lines come before the one found is learnt when they are asked for.
    poe(a.linhas, false, a.linhas.size() < Pagina);
    return 0;
}

void ListaConsultaAluno::limpa()
{
    poe({}, true, true);
}

} // namespace kelmo::alunos
