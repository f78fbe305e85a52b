// What the bank ledger adds to the tables of the bank accounts, and the counter of
// the document numbers the system makes.
#include "data/Database.h"
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(ledgerTables)
{
    // The entries themselves are declared with the bank accounts; the catalogue adds
    // these indexes to that declaration, whichever of the two registers first (the
    // columns named here are the ones the indexes need, of the same types).
    // Lancamento2 is the identity of an entry: one account, one history, one
    // document number name at most one entry, so two workstations cannot store it
    // twice. Lancamento1 lists one account's entries of one history by due date,
    // the document number breaking ties (the five keys make it a total order).
    // `controle` holds the empty text for an entry typed on the entry screen or made
    // by a direct posting: the column is plain nullable text, which takes "".
    cat.addTable({QStringLiteral("LancContaCorrente"),
                  {text("banco", 3), text("agencia", 10), text("conta", 15), text("historico", 3),
                   text("documento", 10), date("data")},
                  {index("Lancamento1", {"banco", "agencia", "conta", "historico", "data", "documento"}),
                   index("Lancamento2", {"banco", "agencia", "conta", "historico", "documento"}, true),
                   // The statements read one account's entries in the order of one
                   // of these: by due date (Lancamento3), by reconciliation date
                   // (Lancamento4) and by processing date (Lancamento11).
                   index("Lancamento3", {"banco", "agencia", "conta", "data"}),
                   index("Lancamento4", {"banco", "agencia", "conta", "dataconciliacao"}),
                   index("Lancamento11", {"banco", "agencia", "conta", "processamento"})}});
    // One row per document-number value ever issued, six digits with leading zeros;
    // rows are added, never changed or deleted. The unique key makes two
    // workstations that draw at the same moment take different values.
    // Databases made before the statements existed get their three indexes from
    // the schema work, which creates every index the catalogue declares before the
    // migrations run; this step creates them again (a no-op then) so that a
    // database at this version is known to hold them.
    cat.addMigration({7, QStringLiteral("indexes of the bank statements"), [](Database &db) {
                          const TableDef *t = Catalogue::instance().table(QStringLiteral("LancContaCorrente"));
                          if (!t)
                              return DbStatus();
                          for (const char *nome : {"Lancamento3", "Lancamento4", "Lancamento11"}) {
                              const IndexDef *i = t->index(QString::fromLatin1(nome));
                              if (!i)
                                  continue;
                              QStringList cols;
                              for (const QString &c : i->columns)
                                  cols << db.ident(c);
                              // Named as the schema work names every index.
                              const QString ddl = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                                      .arg((QStringLiteral("ix_") + t->name + u'_' + i->name).toLower(),
                                                           t->name, cols.join(QStringLiteral(", ")));
                              auto r = db.exec(ddl);
                              if (!r.ok())
                                  return r.status;
                          }
                          return DbStatus();
                      }});
    cat.addTable({QStringLiteral("GeraCodigo"), {text("codigo", 6)}, {index("geracodigo1", {"codigo"}, true)}});
}

} // namespace kelmo
