#include "gym/alunos/ConsultaAlunoRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "data/TextCompare.h"
#include <algorithm>
#include <optional>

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
    return !(situacao.size() == 1 && (situacao.front() == u'N' || situacao.front() == u'n'));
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

// The objective's description: on PostgreSQL it comes with the line (one trip to
// the server), joined on the objective's code index, each code looked up once per
// statement; SQLite compares codes through the language's collation, which makes a
// look-up per line dear, so there the catalogue is read once for the fill.
QString campos(bool pg)
{
    return pg ? QStringLiteral("a.RegId, a.Codigo, a.Nome, a.Valor, a.DiaVencimento, a.Objetivo, a.Situacao, "
                               "o.Descricao AS DescObjetivo")
              : QStringLiteral("a.RegId, a.Codigo, a.Nome, a.Valor, a.DiaVencimento, a.Objetivo, a.Situacao");
}
QString tabelas(bool pg)
{
    return pg ? QStringLiteral("Aluno a LEFT JOIN LATERAL (SELECT o.Descricao FROM Objetivo o "
                               "WHERE o.Codigo = a.Objetivo LIMIT 1) o ON TRUE")
              : QStringLiteral("Aluno a");
}
const QString kCrescente = QStringLiteral("a.Nome, a.RegId");
const QString kDecrescente = QStringLiteral("a.Nome DESC, a.RegId DESC");

// The number of lines a statement reads is written into it, not bound: a statement
// left with no parameter (the first and the last page) is planned once by
// PostgreSQL, and one whose only parameters are the searched keys soon gets a plan
// that serves every key, where a bound limit has it planned again at every run.
QString limite(int n)
{
    return QStringLiteral(" LIMIT ") + QString::number(qMax(0, n));
}

// Lines of one part of the list: 0 the members without a name, 1 the named ones
// (each read on its own index, so that a page never sorts the table); `n` < 0
// reads every line of the part.
QString parte(bool pg, int p, const QString &onde, const QString &ordem, int n)
{
    return QStringLiteral("SELECT %1, %2 AS Parte FROM %3 WHERE %4%5%6")
        .arg(campos(pg), QString::number(p), tabelas(pg), onde,
             ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem, n < 0 ? QString() : limite(n));
}

// The named lines alone, when one part is read.
QString nomeados(bool pg, const QString &onde, const QString &ordem, int n)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4").arg(campos(pg), tabelas(pg), onde, ordem) + limite(n);
}

// Two parts read by one statement, the first one's lines first.
QString juntas(const QString &a, const QString &b)
{
    return QStringLiteral("SELECT * FROM (%1) p0 UNION ALL SELECT * FROM (%2) p1").arg(a, b);
}

// Every column typed here: the catalogue is not searched for them at each read.
const TypeHints &tipos()
{
    static const TypeHints t{{QStringLiteral("codigo"), ColType::Text},
                             {QStringLiteral("nome"), ColType::Text},
                             {QStringLiteral("valor"), ColType::Money},
                             {QStringLiteral("diavencimento"), ColType::Int},
                             {QStringLiteral("objetivo"), ColType::Text},
                             {QStringLiteral("situacao"), ColType::Text},
                             {QStringLiteral("descobjetivo"), ColType::Text},
                             {QStringLiteral("parte"), ColType::Int}};
    return t;
}

// The lines a statement read, in the order read, and the part each belongs to.
struct Lidas {
    QList<LinhaConsulta> linhas;
    QList<int> partes;
};

// Where each field of the lines stands in the rows read (the same in every row).
struct Colunas {
    enum { Codigo, Nome, Valor, Dia, Objetivo, Situacao, Desc, Parte, N };
    int pos[N];
    explicit Colunas(const Row &r)
    {
        static const char *const nomes[N] = {"Codigo", "Nome", "Valor", "DiaVencimento", "Objetivo", "Situacao",
                                             "DescObjetivo", "Parte"};
        for (int i = 0; i < N; ++i) {
            pos[i] = -1;
            for (qsizetype k = 0; k < r.names().size() && pos[i] < 0; ++k)
                if (r.names().at(k).compare(QLatin1String(nomes[i]), Qt::CaseInsensitive) == 0)
                    pos[i] = int(k);
        }
    }
    const Value &em(const Row &r, int campo) const
    {
        static const Value nulo = Value::null();
        const int p = pos[campo];
        return p >= 0 && p < r.values().size() ? r.values().at(p) : nulo;
    }
    QString texto(const Row &r, int campo) const
    {
        const Value &v = em(r, campo);
        const QString *t = v.textPtr();
        return t ? *t : v.plainText();
    }
};

DbResult<Lidas> le(AppContext &ctx, const QString &sql, const Params &params, Objetivos *objetivos)
{
    Objetivos proprios;
    if (!objetivos)
        objetivos = &proprios;
    DbResult<Lidas> out;
    QList<LinhaConsulta> &linhas = out.value.linhas;
    linhas.reserve(ListaConsultaAluno::Pagina + 1);
    out.value.partes.reserve(ListaConsultaAluno::Pagina + 1);
    std::optional<Colunas> col;
    // The lines that look their objective up, once the rows are read (a look-up may
    // read the catalogue, which waits for the statement to end).
    QList<qsizetype> semDescricao;
    out.status = ctx.database().selectEach(sql, params, tipos(), [&](const Row &row) {
        if (!col)
            col.emplace(row);
        out.value.partes.append(col->pos[Colunas::Parte] < 0 ? 1 : int(col->em(row, Colunas::Parte).toInt()));
        LinhaConsulta &c = linhas.emplace_back();
        c.regId = row.regId();
        c.semNome = col->em(row, Colunas::Nome).isNull();
        c.nome = col->texto(row, Colunas::Nome);
        c.codigo = col->texto(row, Colunas::Codigo);
        c.valor = col->em(row, Colunas::Valor);
        c.diaVencimento = col->em(row, Colunas::Dia);
        c.objetivo = col->texto(row, Colunas::Objetivo);
        if (col->pos[Colunas::Desc] >= 0) {
            c.descObjetivo = col->texto(row, Colunas::Desc);
            // A code not written in three digits is looked up again in that form.
            if (c.descObjetivo.isEmpty() && formataObjetivo(c.objetivo) != c.objetivo)
                semDescricao.append(linhas.size() - 1);
        } else {
            semDescricao.append(linhas.size() - 1);
        }
        c.situacao = col->texto(row, Colunas::Situacao);
        return true;
    });
    if (!out.ok()) {
        out.value = Lidas();
        return out;
    }
    for (qsizetype i : std::as_const(semDescricao))
        linhas[i].descObjetivo = objetivos->descricao(ctx, linhas[i].objetivo);
    return out;
}

// The lines of a statement whose parts come in the order given (`crescente`: the
// part without a name first), cut at `n`, in list order.
DbResult<QList<LinhaConsulta>> ordena(DbResult<Lidas> lidas, int n, bool crescente)
{
    DbResult<QList<LinhaConsulta>> out;
    out.status = lidas.status;
    if (!lidas.ok())
        return out;
    const QList<int> &partes = lidas.value.partes;
    QList<LinhaConsulta> &linhas = lidas.value.linhas;
    const auto antes = [crescente](int a, int b) { return crescente ? a < b : a > b; };
    if (std::is_sorted(partes.cbegin(), partes.cend(), antes)) {
        // The parts came in order, as they mostly do.
        out.value = std::move(linhas);
        if (out.value.size() > n)
            out.value.resize(n);
    } else {
        QList<qsizetype> ordem(partes.size());
        for (qsizetype i = 0; i < ordem.size(); ++i)
            ordem[i] = i;
        std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype a, qsizetype b) { return antes(partes[a], partes[b]); });
        out.value.reserve(qMin(qsizetype(n), ordem.size()));
        for (qsizetype i : std::as_const(ordem)) {
            if (out.value.size() >= n)
                break;
            out.value.append(std::move(linhas[i]));
        }
    }
    if (!crescente)
        std::reverse(out.value.begin(), out.value.end());
    return out;
}

} // namespace

QString Objetivos::descricao(AppContext &ctx, const QString &codigoDoAluno)
{
    if (codigoDoAluno.isEmpty())
        return QString();
    if (lido_) {
        const auto visto = porAluno_.constFind(codigoDoAluno);
        if (visto != porAluno_.cend())
            return visto.value();
    }
    const QString codigo = formataObjetivo(codigoDoAluno);
    if (codigo.isEmpty())
        return QString();
    if (!lido_) {
        porAluno_.clear();
        // Codes compare as the catalogue's key does: letter case aside; the first
        // row of a code counts.
        porCodigo_.clear();
        auto r = ctx.database().select(QStringLiteral("SELECT Codigo, Descricao FROM Objetivo ORDER BY RegId"), {},
                                       {{QStringLiteral("codigo"), ColType::Text},
                                        {QStringLiteral("descricao"), ColType::Text}});
        lido_ = r.ok(); // a failed read leaves the descriptions empty and is tried again
        for (const Row &row : std::as_const(r.value)) {
            const QString chave = row.text(QStringLiteral("Codigo")).toCaseFolded();
            if (!porCodigo_.contains(chave))
                porCodigo_.insert(chave, row.text(QStringLiteral("Descricao")));
        }
    }
    const QString d = porCodigo_.value(codigo.toCaseFolded());
    if (lido_)
        porAluno_.insert(codigoDoAluno, d);
    return d;
}

// SQLite's name index holds the members without a name before every name, so one
// walk of it gives the list's ends; PostgreSQL's holds them after the names, so
// there the two parts are read apart, in one statement.
DbResult<QList<LinhaConsulta>> primeirasLinhas(AppContext &ctx, int n, Objetivos *objetivos)
{
    if (ctx.database().isSQLite())
        return ordena(le(ctx, nomeados(false, QStringLiteral("1 = 1"), kCrescente, n), {}, objetivos), n, true);
    const QString sql = juntas(parte(true, 0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId"), n),
                               parte(true, 1, QStringLiteral("a.Nome IS NOT NULL"), kCrescente, n));
    return ordena(le(ctx, sql, {}, objetivos), n, true);
}

DbResult<QList<LinhaConsulta>> ultimasLinhas(AppContext &ctx, int n, Objetivos *objetivos)
{
    if (ctx.database().isSQLite())
        return ordena(le(ctx, nomeados(false, QStringLiteral("1 = 1"), kDecrescente, n), {}, objetivos), n, false);
    const QString sql = juntas(parte(true, 1, QStringLiteral("a.Nome IS NOT NULL"), kDecrescente, n),
                               parte(true, 0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC"), n));
    return ordena(le(ctx, sql, {}, objetivos), n, false);
}

DbResult<QList<LinhaConsulta>> linhasDepois(AppContext &ctx, const PosicaoConsulta &p, int n, Objetivos *objetivos)
{
    const bool pg = !ctx.database().isSQLite();
    if (p.semNome) {
        const QString sql = juntas(parte(pg, 0, QStringLiteral("a.Nome IS NULL AND a.RegId > ?"), QStringLiteral("a.RegId"), n),
                                   parte(pg, 1, QStringLiteral("a.Nome IS NOT NULL"), kCrescente, n));
        return ordena(le(ctx, sql, {p.regId}, objetivos), n, true);
    }
    // Names compare in the column's own order (letter case ignored); members of the
    // same name by the order they were stored.
    const QString sql = nomeados(pg, QStringLiteral("a.Nome >= ? AND (a.Nome > ? OR a.RegId > ?)"), kCrescente, n);
    return ordena(le(ctx, sql, {p.nome, p.nome, p.regId}, objetivos), n, true);
}

DbResult<QList<LinhaConsulta>> linhasAntes(AppContext &ctx, const PosicaoConsulta &p, int n, Objetivos *objetivos)
{
    const bool pg = !ctx.database().isSQLite();
    if (p.semNome) {
        const QString sql =
            parte(pg, 0, QStringLiteral("a.Nome IS NULL AND a.RegId < ?"), QStringLiteral("a.RegId DESC"), n);
        return ordena(le(ctx, sql, {p.regId}, objetivos), n, false);
    }
    const QString sql = juntas(parte(pg, 1, QStringLiteral("a.Nome <= ? AND (a.Nome < ? OR a.RegId < ?)"), kDecrescente, n),
                               parte(pg, 0, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC"), n));
    return ordena(le(ctx, sql, {p.nome, p.nome, p.regId}, objetivos), n, false);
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

DbResult<std::optional<AchadoConsulta>> procuraAluno(AppContext &ctx, const QString &texto, int n,
                                                     Objetivos *objetivos)
{
    DbResult<std::optional<AchadoConsulta>> out;
    if (texto.isEmpty()) {
        auto r = primeirasLinhas(ctx, n, objetivos);
        out.status = r.status;
        if (r.ok() && !r.value.isEmpty())
            out.value = AchadoConsulta{AchadoConsulta::Como::Nome, r.value};
        return out;
    }

    // Every name that begins with the text, whatever its letter case and accents,
    // lies from the text without case and accents on in the name order: one seek on
    // the name index finds the first of them, and the lines after it come with it.
    // With it, a seek on the code index for the members whose code the list shows
    // as the text (on PostgreSQL in the same statement: one trip to the server).
    const bool pg = !ctx.database().isSQLite();
    const QString chave = foldText(texto);
    const QStringList codigos = codigosMostradosComo(texto);
    QStringList marcas;
    Params params;
    for (const QString &c : codigos) {
        marcas << QStringLiteral("?");
        params << c;
    }
    const QString porCodigoSql = QStringLiteral("a.Codigo IN (%1)").arg(marcas.join(u','));
    QList<LinhaConsulta> seguintes, porCodigo;
    if (pg) {
        auto lidas = le(ctx, juntas(parte(true, 1, QStringLiteral("a.Nome >= ?"), kCrescente, n),
                                    parte(true, 2, porCodigoSql, QString(), -1)),
                        Params{chave} + params, objetivos);
        if (!lidas.ok()) {
            out.status = lidas.status;
            return out;
        }
        for (qsizetype i = 0; i < lidas.value.linhas.size(); ++i)
            (lidas.value.partes[i] == 2 ? porCodigo : seguintes).append(std::move(lidas.value.linhas[i]));
    } else {
        auto lidas = le(ctx, nomeados(false, QStringLiteral("a.Nome >= ?"), kCrescente, n), {chave}, objetivos);
        if (!lidas.ok()) {
            out.status = lidas.status;
            return out;
        }
        auto doCodigo =
            le(ctx, QStringLiteral("SELECT %1 FROM Aluno a WHERE %2").arg(campos(false), porCodigoSql), params, objetivos);
        if (!doCodigo.ok()) {
            out.status = doCodigo.status;
            return out;
        }
        seguintes = std::move(lidas.value.linhas);
        porCodigo = std::move(doCodigo.value.linhas);
    }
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
        auto depois = linhasDepois(ctx, posicao(*achado), n - 1, objetivos);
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
    case Qt::DisplayRole: {
        const int c = index.column();
        const Value &v = c == ColValor ? l.valor : l.diaVencimento;
        if ((c != ColValor && c != ColDia) || v.isNullOrEmpty())
            return textoColuna(l, c);
        QHash<qint64, QString> &feitos = c == ColValor ? valores_ : dias_;
        const qint64 chave = c == ColValor ? v.toMoney().raw() : v.toInt();
        auto it = feitos.constFind(chave);
        if (it == feitos.cend())
            it = feitos.insert(chave, textoColuna(l, c));
        return it.value();
    }
    case Qt::ForegroundRole: {
        static const QVariant vermelha = corDaLinha(QString()), preta = corDaLinha(QStringLiteral("N"));
        return linhaVermelha(l.situacao) ? vermelha : preta;
    }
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
    auto r = linhasDepois(ctx_, posicao(linhas_.last()), Pagina, &objetivos_);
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
    auto r = linhasAntes(ctx_, posicao(linhas_.first()), Pagina, &objetivos_);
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
    // The lines are replaced in place, rows removed or added only for the difference
    // in number: a view keeps its columns and row heights instead of laying itself
    // out again, and only repaints.
    noInicio_ = inicio;
    noFim_ = fim;
    const int antes = int(linhas_.size()), agora = int(linhas.size());
    if (agora < antes) {
        beginRemoveRows(QModelIndex(), agora, antes - 1);
        linhas_ = std::move(linhas);
        endRemoveRows();
    } else if (agora > antes) {
        beginInsertRows(QModelIndex(), antes, agora - 1);
        linhas_ = std::move(linhas);
        endInsertRows();
    } else {
        linhas_ = std::move(linhas);
    }
    if (const int mantidas = qMin(antes, agora); mantidas > 0)
        emit dataChanged(index(0, 0), index(mantidas - 1, NumColunas - 1));
}

bool ListaConsultaAluno::carregaInicio()
{
    // Every fill reads the objectives again. The texts of the amounts and days stay
    // (the same value always reads the same), as long as they are few.
    objetivos_.esquece();
    if (valores_.size() + dias_.size() > MaxFormatados) {
        valores_.clear();
        dias_.clear();
    }
    auto r = primeirasLinhas(ctx_, Pagina, &objetivos_);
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
    auto r = ultimasLinhas(ctx_, Pagina, &objetivos_);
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
