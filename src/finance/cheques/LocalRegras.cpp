#include "finance/cheques/LocalRegras.h"
#include "core/Codigo.h"

namespace kelmo::cheques {

const CadastroSimples &locais()
{
    // The place lookup hands back the name: a name is stored as the lookup shows it.
    static const CadastroSimples c{QStringLiteral("LocalEC"), QStringLiteral("codigo"), QStringLiteral("descricao"),
                                   QStringLiteral("Local1"), QStringLiteral("Local2"), true};
    return c;
}

QString linhaLocal(const QString &descricao, const QString &codigo)
{
    return descricao.left(40).leftJustified(40, u' ') + QStringLiteral(" - ") + formataCodigo(codigo, 3);
}

QString localDaLinha(const QString &linha)
{
    return linha.left(40).trimmed();
}

} // namespace kelmo::cheques
