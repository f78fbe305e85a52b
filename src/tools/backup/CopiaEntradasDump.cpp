// The dump's entries: the kinds of object a restore makes whole, and which
// entries of a dump's list are the program's.
#include "tools/backup/CopiaSegurancaInterno.h"
#include <QRegularExpression>
#include <functional>

namespace kelmo {

using namespace copia;

// ---------------------------------------------------------------- kinds of object

namespace {

// Each row ties the dump list's word for a kind to the word the server's pg_identify_object gives
// it, then to its catalogue with the name and schema columns. TYPE and DOMAIN share "type", so
// both give the same sort of key. Kinds without a row, such as ACL or TABLE DATA, count as
// belonging to some other entry.
constexpr TipoDeObjeto TiposDeObjeto[] = {
    {"TABLE", "table", "pg_class", "relname", "relnamespace"},
    {"VIEW", "view", "pg_class", "relname", "relnamespace"},
    {"MATERIALIZED VIEW", "materialized view", "pg_class", "relname", "relnamespace"},
    {"SEQUENCE", "sequence", "pg_class", "relname", "relnamespace"},
    {"FOREIGN TABLE", "foreign table", "pg_class", "relname", "relnamespace"},
    {"FUNCTION", "function", "pg_proc", "proname", "pronamespace"},
    {"PROCEDURE", "procedure", "pg_proc", "proname", "pronamespace"},
    {"AGGREGATE", "aggregate", "pg_proc", "proname", "pronamespace"},
    {"TYPE", "type", "pg_type", "typname", "typnamespace"},
    {"DOMAIN", "type", "pg_type", "typname", "typnamespace"},
    {"COLLATION", "collation", "pg_collation", "collname", "collnamespace"},
    {"OPERATOR", "operator", "pg_operator", "oprname", "oprnamespace"},
    {"OPERATOR CLASS", "operator class", "pg_opclass", "opcname", "opcnamespace"},
    {"OPERATOR FAMILY", "operator family", "pg_opfamily", "opfname", "opfnamespace"},
    {"TEXT SEARCH CONFIGURATION", "text search configuration", "pg_ts_config", "cfgname", "cfgnamespace"},
    {"TEXT SEARCH DICTIONARY", "text search dictionary", "pg_ts_dict", "dictname", "dictnamespace"},
    {"TEXT SEARCH PARSER", "text search parser", "pg_ts_parser", "prsname", "prsnamespace"},
    {"TEXT SEARCH TEMPLATE", "text search template", "pg_ts_template", "tmplname", "tmplnamespace"},
    {"CONVERSION", "conversion", "pg_conversion", "conname", "connamespace"},
};

} // namespace

std::span<const TipoDeObjeto> copia::tiposDeObjeto() { return TiposDeObjeto; }

// Null for a kind without a row, which callers use as the test for an entry that is no object of
// its own.
const TipoDeObjeto *copia::tipoDoDump(const QString &noDump)
{
    for (const TipoDeObjeto &t : TiposDeObjeto)
        if (noDump == QLatin1String(t.noDump))
            return &t;
    return nullptr;
}

bool copia::tipoConhecido(const QString &tipo)
{
    for (const TipoDeObjeto &t : TiposDeObjeto)
        if (tipo == QLatin1String(t.tipo))
            return true;
    return false;
}

// The label cut to the bare name the catalogue holds: "soma(integer, text)" of a function gives
// "soma", and "x USING btree" of an operator class gives "x". A label without the delimiter, or of
// another kind, comes back whole.
QString copia::nomeNoRotulo(const QString &tipo, const QString &rotulo)
{
    qsizetype fim = -1;
    if (tipo == u"function" || tipo == u"procedure" || tipo == u"aggregate" || tipo == u"operator")
        fim = rotulo.indexOf(u'(', tipo == u"operator" ? 1 : 0);
    else if (tipo.startsWith(QLatin1String("operator ")))
        fim = rotulo.indexOf(QLatin1String(" USING "));
    return fim < 0 ? rotulo : rotulo.left(fim);
}

// The kind goes into the key because a table and a function may share a name; the newline keeps
// the two halves apart.
QString copia::chave(const QString &tipo, const QString &nome) { return tipo + u'\n' + nome; }

// ---------------------------------------------------------------- the dump's entries

QList<EntradaDump> copia::entradasDoEsquema(const QByteArray &lista, const QByteArray &roteiro, const QString &esquema)
{
    // "215; 1259 16400 TABLE public clientes ana" gives id 215, kind TABLE and label "clientes".
    // The label runs to the last space, so the spaces in a function's arguments stay in it.
    // Entries of other schemas and the list's header lines do not match.
    const QRegularExpression linhaDaLista(QStringLiteral("^(\\d+); \\d+ \\d+ ([A-Z]+(?: [A-Z]+)*?) %1 (.*) \\S*$")
                                              .arg(QRegularExpression::escape(esquema)));
    QList<EntradaDump> out;
    QHash<int, qsizetype> posicao;
    for (const QString &l : QString::fromUtf8(lista).split(u'\n')) {
        const auto m = linhaDaLista.match(l);
        if (!m.hasMatch())
            continue;
        // Taken before the append, the size is the index the new entry will have.
        posicao.insert(m.captured(1).toInt(), out.size());
        out.append({m.captured(1).toInt(), m.captured(2), m.captured(3), l, {}, false});
    }
    static const QRegularExpression entrada(QStringLiteral("^-- TOC entry (\\d+) "));
    static const QRegularExpression dependencias(QStringLiteral("^-- Dependencies:([\\d ]*)$"));
    // -1 stands for no entry, and no id in the list can equal it.
    int atual = -1;
    for (const QString &l : QString::fromUtf8(roteiro).split(u'\n')) {
        if (const auto m = entrada.match(l); m.hasMatch()) {
            atual = m.captured(1).toInt();
            // Set even when no Dependencies line follows, which tells an entry that depends on
            // nothing from one the script does not show.
            if (posicao.contains(atual))
                out[posicao.value(atual)].comDependencias = true;
        } else if (const auto d = dependencias.match(l); d.hasMatch() && posicao.contains(atual)) {
            for (const QString &n : d.captured(1).split(u' ', Qt::SkipEmptyParts))
                out[posicao.value(atual)].dependencias << n.toInt();
        } else if (!l.startsWith(QLatin1String("--"))) {
            // The first line that is not a comment closes the entry's heading, so a "--
            // Dependencies:" line further down, in a function's body say, adds nothing to it.
            atual = -1;
        }
    }
    return out;
}

// The pointers returned point into `entradas`, which must outlive them unchanged; they keep the
// list's order.
QList<const EntradaDump *> copia::entradasDoPrograma(const QList<EntradaDump> &entradas, const QSet<QString> &programa)
{
    QHash<int, const EntradaDump *> porId;
    for (const EntradaDump &e : entradas)
        porId.insert(e.id, &e);
    const auto tabelaDe = [&porId](const EntradaDump &e) {
        for (int d : e.dependencias)
            if (const EntradaDump *x = porId.value(d); x && x->tipo == u"TABLE")
                return true;
        return false;
    };
    // An object of its own: a kind of the table, a sequence a table owns apart.
    const auto proprio = [&](const EntradaDump &e) {
        // An owned sequence is traced to its table instead, in line with objetosVivos, which
        // leaves out what the server records as part of another object.
        return tipoDoDump(e.tipo) && !(e.tipo == u"SEQUENCE" && tabelaDe(e));
    };
    // The objects of their own an entry stands on.
    std::function<void(const EntradaDump &, QSet<int> &, QSet<int> &)> donos;
    // The walk stops at the first object of its own on each path: an index leads to its table, not
    // to what the table uses. `vistos` ends cycles and repeated visits.
    donos = [&](const EntradaDump &e, QSet<int> &achados, QSet<int> &vistos) {
        if (vistos.contains(e.id))
            return;
        vistos.insert(e.id);
        if (proprio(e)) {
            achados.insert(e.id);
            return;
        }
        // The relation found is walked in turn, so the value of an owned sequence leads to the
        // table that owns it.
        if (!e.comDependencias) {
            // The data of a table or sequence, which the script of the definitions
            // does not show: the relation of its name.
            for (const EntradaDump &r : entradas)
                if (r.id != e.id && r.rotulo == e.rotulo && r.comDependencias && tipoDoDump(r.tipo)
                    && QLatin1String(tipoDoDump(r.tipo)->catalogo) == u"pg_class")
                    donos(r, achados, vistos);
            return;
        }
        // Ids absent from the schema's entries are passed over.
        for (int d : e.dependencias)
            if (const EntradaDump *x = porId.value(d))
                donos(*x, achados, vistos);
    };
    // Only for ids that `donos` found: their kind has a row, so `t` is not null.
    const auto doPrograma = [&](const EntradaDump &e) {
        const TipoDeObjeto *t = tipoDoDump(e.tipo);
        return programa.contains(chave(QLatin1String(t->tipo), nomeNoRotulo(QLatin1String(t->tipo), e.rotulo)));
    };
    QList<const EntradaDump *> out;
    for (const EntradaDump &e : entradas) {
        QSet<int> achados, vistos;
        donos(e, achados, vistos);
        // An entry that leads to no object is left out, and so is one with any owner outside the
        // program: a foreign key between a program's table and another's stays behind.
        bool todos = !achados.isEmpty();
        for (int id : std::as_const(achados))
            todos = todos && doPrograma(*porId.value(id));
        if (todos)
            out << &e;
    }
    return out;
}

} // namespace kelmo
