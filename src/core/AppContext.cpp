#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/EsperaEstacao.h"
#include "core/EsperaGravacao.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include <QSysInfo>

namespace kelmo {

AppContext::AppContext()
{
    workstation = QSysInfo::machineHostName();
    if (workstation.isEmpty())
        workstation = QStringLiteral("local");
}

AppContext::~AppContext() = default;

QString AppContext::pastaBanco() { return BuscaDiretorioBanco(*this); }

QString AppContext::formata(const Value &v, const QString &formato) { return FormataValor(v, formato); }

QDate AppContext::leData(const QString &texto) { return TextoParaData(texto).toDate(); }

int AppContext::aviso(int style, const QString &texto)
{
    // A box that waits for the user shows the arrow, whatever work was busy before it.
    ponteiroPadrao(*this);
    return msg(*this, style, texto);
}

} // namespace kelmo
