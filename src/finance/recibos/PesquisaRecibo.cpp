// The receipt lookup: every stored receipt in five lines, the number of the line
// chosen handed back in CodRecibo.
#include "finance/recibos/PesquisaRecibo.h"
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/recibos/ReciboRegras.h"
#include <QLabel>

namespace kelmo {

KELMO_FORM(PesquisaRecibo);

// Static because the base class takes the finished spec in its constructor call, before this
// object's own members exist.
LookupSpec PesquisaRecibo::spec()
{
    LookupSpec s;
    s.nome = QStringLiteral("PesquisaRecibo");
    s.largura = 11280;
    s.altura = 5250;
    s.lista = QStringLiteral("LstDocumento");
    s.caixaDeLista = true;
    s.fonte = 9;
    s.listaRect = QRect(120, 420, 11040, 3720);
    s.mensagemRect = QRect(0, 4200, 11280, 255);
    s.voltarRect = QRect(5212, 4500, 855, 615);
    s.label1Rect = QRect();
    s.tabela = QStringLiteral("Recibo");
    // The int argument is ignored, so these lines have one order only, by number.
    s.fonteLinhas = [](AppContext &ctx, int) { return recibos::fontePesquisaRecibo(ctx.database()); };
    // The key is cut from the text of the line itself, so linhasRecibo has to keep the number at
    // the very start of a receipt's first line.
    s.chave = recibos::codigoDaLinha;
    s.devolucao = &AppState::CodRecibo;
    s.dicaForm = QStringLiteral("Tela de consulta de recibos. ");
    s.dicaLista = QStringLiteral("Listagem dos registros.");
    return s;
}

PesquisaRecibo::PesquisaRecibo(AppContext &ctx, QWidget *parent) : LookupDialog(ctx, parent, spec())
{
    LstDocumento = listaLinhas();
    const auto titulo = [this](const char *nome, const QString &texto, int left, const QString &dica) {
        auto *l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        place(l, left, 120, 1500, 255);
        setDica(l, dica);
    };
    // The titles are placed by hand over the list: 120 is also the left edge of listaRect, so
    // moving the list or changing the blanks in linhasRecibo means moving them too.
    titulo("Label8", QStringLiteral("Nº Recibo"), 120, QStringLiteral("Esta coluna informa o nº do documento."));
    titulo("Label1", QStringLiteral("Data"), 9480,
           QStringLiteral("Esta coluna informa a data de processamento do documento."));
}

} // namespace kelmo
