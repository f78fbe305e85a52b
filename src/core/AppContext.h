#pragma once
#include "core/AppState.h"
#include "core/BusyCursor.h"
#include "core/Navigator.h"
#include "platform/PlatformContext.h"
#include <QList>
#include <QVariant>
#include <memory>

namespace kelmo {

class AguardaEstacao;
class CapturaRelatorios;
class MotorCalculadora;

// Everything a form or a rule needs: the shared variables, the one database
// connection and the services that stand between the program and the machine
// (those the platform works with are in PlatformContext). There is no other
// global state; a test builds its own context.
struct AppContext : PlatformContext {
    AppContext();
    ~AppContext() override;

    AppState st;
    std::unique_ptr<Navigator> navigator;
    // The screen's mouse pointer; none without a screen.
    std::unique_ptr<Ponteiro> ponteiro;
    // Shows a start's wait for another workstation (core/EsperaEstacao.h); without
    // one, a start held up by another workstation does not wait.
    std::unique_ptr<AguardaEstacao> aguardaEstacao;
    // The calculator keeps its values for the whole run.
    std::shared_ptr<MotorCalculadora> calculadora;
    // Set while a test records report requests instead of running them.
    CapturaRelatorios *capturaRelatorios = nullptr;

    Navigator &nav() { return *navigator; }

    // Name of this workstation: keeps its rows of shared scratch tables apart.
    QString workstation;

    // A save whose commit was not known, of a form closed since (core/TableGateway.h):
    // the workstation keeps it and tells the clerk what became of it as soon as the
    // server answers, before anything else is stored.
    struct GravacaoSolta {
        quint64 numero = 0;
        QVariant tentado;  // what the save hands back, as its try left it
        QString nome;      // the record, as the clerk is told of it
        QString campos;    // what was typed, to tell a look-alike typed later
        QString tela;      // the form and owner it was made by
        int tipo = 0;      // TipoGravacao
        // Found stored and said so, kept until the next save of its form: a look-alike
        // typed there is stored only if the clerk says it is another record.
        bool dita = false;
    };
    QList<GravacaoSolta> gravacoesSoltas;

    // What the platform asks of the program: BuscaDiretorioBanco, FormataValor,
    // TextoParaData and the message protocol of msg().
    QString pastaBanco() override;
    QString formata(const Value &v, const QString &formato) override;
    QDate leData(const QString &texto) override;
    int aviso(int style, const QString &texto) override;
};

} // namespace kelmo
