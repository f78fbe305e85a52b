#include "finance/cheques/LocalRegras.h"
#include "core/Codigo.h"

namespace kelmo::cheques {

const CadastroSimples &locais()
{
    static const CadastroSimples c{QStringLiteral("LocalEC"), QStringLiteral("codigo"), QStringLiteral("descricao"),
                                   QStringLiteral("Local1"), QStringLiteral("Local2")};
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
