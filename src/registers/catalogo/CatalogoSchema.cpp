// Tables of the catalogue registers: a three-digit code and a description each.
#include "data/Schema.h"

namespace kelmo {

KELMO_SCHEMA(catalogoTables)
{
    // The code is the key; two records may share a description.
    auto catalogo = [&cat](const QString &nome, const QString &descricao, int largura, QList<Column> extras = {}) {
        QList<Column> cols{text(QStringLiteral("Codigo"), 3), text(descricao, largura)};
        cols += extras;
        cat.addTable({nome, cols,
                      {index(nome + QLatin1Char('1'), {QStringLiteral("Codigo")}, true),
                       index(nome + QLatin1Char('2'), {descricao})}});
    };
    const QString descricao = QStringLiteral("Descricao");
    for (const char *t : {"Aparelho", "Objetivo", "Classificacao", "Plano", "Categoria"})
        catalogo(QString::fromLatin1(t), descricao, 30);
    catalogo(QStringLiteral("MedidaCorporal"), QStringLiteral("Nome"), 30, {text(QStringLiteral("Unidade"), 5)});
    catalogo(QStringLiteral("Cargo"), descricao, 25);
}

} // namespace kelmo
