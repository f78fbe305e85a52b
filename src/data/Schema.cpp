#include "data/Schema.h"
#include "data/Database.h"
#include <QHash>
#include <algorithm>

namespace kelmo {

const Column *TableDef::column(const QString &n) const
{
    for (const Column &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const IndexDef *TableDef::index(const QString &n) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

Catalogue &Catalogue::instance()
{
    static Catalogue c;
    return c;
}

void Catalogue::addTable(TableDef t)
{
    // A later declaration of the same table adds what the earlier one lacks.
    for (TableDef &existing : tables_) {
        if (existing.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            for (const Column &c : t.columns)
                if (!existing.column(c.name))
                    existing.columns.append(c);
            for (const IndexDef &i : t.indexes)
                if (!existing.index(i.name))
                    existing.indexes.append(i);
            return;
        }
    }
    tables_.append(std::move(t));
}

void Catalogue::addView(ViewDef v) { views_.append(std::move(v)); }
void Catalogue::addMigration(Migration m) { migrations_.append(std::move(m)); }

const TableDef *Catalogue::table(const QString &name) const
{
    for (const TableDef &t : tables_)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QList<Migration> Catalogue::migrations() const
{
    QList<Migration> m = migrations_;
    std::stable_sort(m.begin(), m.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    return m;
}

int Catalogue::schemaVersion() const
{
    int v = 1;
    for (const Migration &m : migrations_)
        v = std::max(v, m.version);
    return v;
}

std::optional<ColType> Catalogue::typeOfColumnName(const QString &column) const
{
    std::optional<ColType> found;
    for (const TableDef &t : tables_) {
        if (const Column *c = t.column(column)) {
            ColType ct = c->type;
            if (ct == ColType::Memo) ct = ColType::Text;
            if (ct == ColType::Long) ct = ColType::Int;
            if (found && *found != ct)
                return std::nullopt;
            found = ct;
        }
    }
    return found;
}

} // namespace kelmo
