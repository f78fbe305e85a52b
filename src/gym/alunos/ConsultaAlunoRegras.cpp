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

// The parts of a statement's rows: the members without a name, the named ones, the
// members found by code, and the objectives' catalogue.
enum Parte { SemNome = 0, Nomeados = 1, PorCodigo = 2, Catalogo = 3 };

// The columns of a line, then its part.
const QString kCampos = QStringLiteral("a.RegId, a.Codigo, a.Nome, a.Valor, a.DiaVencimento, a.Objetivo, a.Situacao");
const QString kCrescente = QStringLiteral("a.Nome, a.RegId");
const QString kDecrescente = QStringLiteral("a.Nome DESC, a.RegId DESC");

// Lines of one part of the list, each part read on its own index, so that a page
// never sorts the table; `n` < 0 reads every line of the part. The number of lines
// is written into the statement, not bound: a statement left with no parameter (the
// first and the last page) is planned once by PostgreSQL, and one whose only
// parameters are the searched keys soon gets one plan for every key, where a bound
// limit has it planned again at every run.
QString parte(Parte p, const QString &onde, const QString &ordem, int n)
{
    QString sql = QStringLiteral("SELECT %1, %2 AS Parte FROM Aluno a WHERE %3").arg(kCampos, QString::number(p), onde);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    if (n >= 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(n);
    return sql;
}

// Parts read by one statement, each one's lines in its order, and the objectives'
// catalogue with them when `catalogo` (each objective as a row of its own: its
// key, its code and, in the name's place, its description).
QString juntas(const QStringList &partes, bool catalogo)
{
    QString sql;
    if (partes.size() == 1 && !catalogo) {
        sql = partes.first();
    } else {
        for (qsizetype i = 0; i < partes.size(); ++i)
            sql += QStringLiteral("%1SELECT * FROM (%2) p%3")
                       .arg(i ? QStringLiteral(" UNION ALL ") : QString(), partes[i], QString::number(i));
    }
    if (catalogo)
        sql += QStringLiteral(" UNION ALL SELECT o.RegId, o.Codigo, o.Descricao, NULL, NULL, NULL, NULL, %1 FROM Objetivo o")
                   .arg(int(Catalogo));
    return sql;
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
                             {QStringLiteral("parte"), ColType::Int}};
    return t;
}

// The lines a statement read, in the order read, and the part each belongs to.
struct Lidas {
    QList<LinhaConsulta> linhas;
    QList<int> partes;
};

// The fields of a line in the order the statements read them (the key apart).
enum Campo { CCodigo, CNome, CValor, CDia, CObjetivo, CSituacao, CParte, NumCampos };

QString texto(const Value &v)
{
    const QString *t = v.textPtr();
    return t ? *t : v.plainText();
}

// Reads the lines of the parts in one statement; on PostgreSQL, while `objetivos`
// has not read the objectives' catalogue, the catalogue comes in the same statement
// (one trip to the server for both). SQLite has no trip to save and reads a part
// faster straight than through a union: there the catalogue is read apart. Each
// line gets its objective's description from the catalogue.
DbResult<Lidas> le(AppContext &ctx, const QStringList &partes, const Params &params, Objetivos *objetivos)
{
    Objetivos proprios;
    if (!objetivos)
        objetivos = &proprios;
    const bool comCatalogo = !objetivos->lido() && !ctx.database().isSQLite();
    DbResult<Lidas> out;
    QList<LinhaConsulta> &linhas = out.value.linhas;
    linhas.reserve(ListaConsultaAluno::Pagina + 1);
    out.value.partes.reserve(ListaConsultaAluno::Pagina + 1);
    QList<Objetivos::Lido> catalogo;
    out.status = ctx.database().selectEach(juntas(partes, comCatalogo), params, tipos(), [&](const Row &row) {
        const QList<Value> &v = row.values();
        if (v.size() < NumCampos)
            return false;
        const int p = int(v[CParte].toInt());
        if (p == Catalogo) {
            catalogo.append({row.regId(), texto(v[CCodigo]), texto(v[CNome])});
            return true;
        }
        out.value.partes.append(p);
        LinhaConsulta &c = linhas.emplace_back();
        c.regId = row.regId();
        c.semNome = v[CNome].isNull();
        c.nome = texto(v[CNome]);
        c.codigo = texto(v[CCodigo]);
        c.valor = v[CValor];
        c.diaVencimento = v[CDia];
        c.objetivo = texto(v[CObjetivo]);
        c.situacao = texto(v[CSituacao]);
        return true;
    });
    if (!out.ok()) {
        out.value = Lidas();
        return out;
    }
    if (comCatalogo)
        objetivos->recebe(catalogo);
    // A catalogue that cannot be read fails the lines: they are not shown without
    // their objectives. It is read only when a line names one.
    const bool nomeiaObjetivo = std::any_of(linhas.cbegin(), linhas.cend(), [](const LinhaConsulta &l) {
        return !formataObjetivo(l.objetivo).isEmpty();
    });
    if (const DbStatus st = nomeiaObjetivo ? objetivos->carrega(ctx) : DbStatus(); !st.ok()) {
        out.status = st;
        out.value = Lidas();
        return out;
    }
    for (LinhaConsulta &l : linhas)
        l.descObjetivo = objetivos->descricao(ctx, l.objetivo);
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

void Objetivos::recebe(const QList<Lido> &catalogo)
{
    // Codes compare as the catalogue's key does: letter case aside; of the rows of
    // one code the first stored counts.
    porAluno_.clear();
    porCodigo_.clear();
    QHash<QString, qint64> primeiro;
    for (const Lido &o : catalogo) {
        const QString chave = o.codigo.toCaseFolded();
        const auto visto = primeiro.constFind(chave);
        if (visto != primeiro.cend() && visto.value() < o.regId)
            continue;
        primeiro.insert(chave, o.regId);
        porCodigo_.insert(chave, o.descricao);
    }
    lido_ = true;
}

DbStatus Objetivos::carrega(AppContext &ctx)
{
    if (lido_)
        return {};
    auto r = ctx.database().select(QStringLiteral("SELECT RegId, Codigo, Descricao FROM Objetivo"), {},
                                   {{QStringLiteral("codigo"), ColType::Text},
                                    {QStringLiteral("descricao"), ColType::Text}});
    if (!r.ok())
        return r.status;
    QList<Lido> catalogo;
    for (const Row &row : std::as_const(r.value))
        catalogo.append({row.regId(), row.text(QStringLiteral("Codigo")), row.text(QStringLiteral("Descricao"))});
    recebe(catalogo);
    return {};
}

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
    carrega(ctx); // a failed read leaves the descriptions empty and is tried again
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
        return ordena(le(ctx, {parte(Nomeados, QStringLiteral("1 = 1"), kCrescente, n)}, {}, objetivos), n, true);
    return ordena(le(ctx,
                     {parte(SemNome, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId"), n),
                      parte(Nomeados, QStringLiteral("a.Nome IS NOT NULL"), kCrescente, n)},
                     {}, objetivos),
                  n, true);
}

DbResult<QList<LinhaConsulta>> ultimasLinhas(AppContext &ctx, int n, Objetivos *objetivos)
{
    if (ctx.database().isSQLite())
        return ordena(le(ctx, {parte(Nomeados, QStringLiteral("1 = 1"), kDecrescente, n)}, {}, objetivos), n, false);
    return ordena(le(ctx,
                     {parte(Nomeados, QStringLiteral("a.Nome IS NOT NULL"), kDecrescente, n),
                      parte(SemNome, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC"), n)},
                     {}, objetivos),
                  n, false);
}

DbResult<QList<LinhaConsulta>> linhasDepois(AppContext &ctx, const PosicaoConsulta &p, int n, Objetivos *objetivos)
{
    if (p.semNome)
        return ordena(le(ctx,
                         {parte(SemNome, QStringLiteral("a.Nome IS NULL AND a.RegId > ?"), QStringLiteral("a.RegId"), n),
                          parte(Nomeados, QStringLiteral("a.Nome IS NOT NULL"), kCrescente, n)},
                         {p.regId}, objetivos),
                      n, true);
    // Names compare in the column's own order (letter case ignored); members of the
    // same name by the order they were stored.
    return ordena(le(ctx, {parte(Nomeados, QStringLiteral("a.Nome >= ? AND (a.Nome > ? OR a.RegId > ?)"), kCrescente, n)},
                     {p.nome, p.nome, p.regId}, objetivos),
                  n, true);
}

DbResult<QList<LinhaConsulta>> linhasAntes(AppContext &ctx, const PosicaoConsulta &p, int n, Objetivos *objetivos)
{
    if (p.semNome)
        return ordena(le(ctx, {parte(SemNome, QStringLiteral("a.Nome IS NULL AND a.RegId < ?"), QStringLiteral("a.RegId DESC"), n)},
                         {p.regId}, objetivos),
                      n, false);
    return ordena(le(ctx,
                     {parte(Nomeados, QStringLiteral("a.Nome <= ? AND (a.Nome < ? OR a.RegId < ?)"), kDecrescente, n),
                      parte(SemNome, QStringLiteral("a.Nome IS NULL"), QStringLiteral("a.RegId DESC"), n)},
                     {p.nome, p.nome, p.regId}, objetivos),
                  n, false);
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
    // With it, a seek on the code index for the members whose code the list shows as
    // the text: on PostgreSQL in the same statement (one trip to the server), on
    // SQLite apart (each part read straight).
    const QString chave = foldText(texto);
    const QStringList codigos = codigosMostradosComo(texto);
    QStringList marcas;
    Params doCodigo;
    for (const QString &c : codigos) {
        marcas << QStringLiteral("?");
        doCodigo << c;
    }
    const QString porNomeSql = parte(Nomeados, QStringLiteral("a.Nome >= ?"), kCrescente, n);
    const QString porCodigoSql = parte(PorCodigo, QStringLiteral("a.Codigo IN (%1)").arg(marcas.join(u',')), QString(), -1);
    DbResult<Lidas> lidas;
    if (ctx.database().isSQLite()) {
        lidas = le(ctx, {porNomeSql}, {chave}, objetivos);
        if (lidas.ok()) {
            auto c = le(ctx, {porCodigoSql}, doCodigo, objetivos);
            lidas.status = c.status;
            lidas.value.linhas += c.value.linhas;
            lidas.value.partes += c.value.partes;
        }
    } else {
        lidas = le(ctx, {porNomeSql, porCodigoSql}, Params{chave} + doCodigo, objetivos);
    }
    if (!lidas.ok()) {
        out.status = lidas.status;
        return out;
    }
    QList<LinhaConsulta> seguintes, porCodigo;
    seguintes.reserve(lidas.value.linhas.size());
    for (qsizetype i = 0; i < lidas.value.linhas.size(); ++i)
        (lidas.value.partes[i] == PorCodigo ? porCodigo : seguintes).append(std::move(lidas.value.linhas[i]));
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
    if (!r.ok())
        emit falhou(r.status);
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
    if (!r.ok())
        emit falhou(r.status);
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
        lida_ = false;
        emit falhou(r.status);
        return false;
    }
    lida_ = true;
    const bool fim = r.value.size() < Pagina;
    poe(std::move(r.value), true, fim);
    emit lidaDeNovo();
    return true;
}

bool ListaConsultaAluno::carregaFim()
{
    auto r = ultimasLinhas(ctx_, Pagina, &objetivos_);
    if (!r.ok()) {
        poe({}, true, true);
        lida_ = false;
        emit falhou(r.status);
        return false;
    }
    lida_ = true;
    const bool inicio = r.value.size() < Pagina;
    poe(std::move(r.value), inicio, true);
    emit lidaDeNovo();
    return true;
}

int ListaConsultaAluno::mostra(const AchadoConsulta &a)
{
    if (a.linhas.isEmpty())
        return -1;
    // Whether lines come before the one found is learnt when they are asked for.
    poe(a.linhas, false, a.linhas.size() < Pagina);
    lida_ = true;
    emit lidaDeNovo();
    return 0;
}

void ListaConsultaAluno::limpa()
{
    poe({}, true, true);
}

} // namespace kelmo::alunos
