#pragma once
#include "core/AppState.h"
#include "core/BusyCursor.h"
#include "core/Navigator.h"
#include "core/Seguimento.h"
#include "platform/PlatformContext.h"
#include <QList>
#include <QVariant>
#include <memory>

namespace kelmo {

class AguardaEstacao;
class AguardaGravacao;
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
    // Holds a form's screen while one of its saves is not known (core/EsperaGravacao.h);
    // without one, such a save is kept by the workstation (gravacoesSoltas) at once.
    std::unique_ptr<AguardaGravacao> aguardaGravacao;
    // Set while a save is held: a save the wait's event loop would run meanwhile is not
    // held again.
    bool segurandoGravacao = false;
    // While above zero, no message is shown (each answers as its box's Cancel or No
    // would): the failure path of a save whose form the clerk chose to close while it
    // was held, until that form is closed; the clerk was told once already.
    int silencio = 0;
    // While above zero, what follows a save found stored is named in its message, not
    // run (Seguimento): the start and the end of the program, a board that collects
    // the messages instead of showing them.
    int semSeguimento = 0;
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
        quint64 numero = 0; // of this run's connection; 0: of an earlier run (`guarda`)
        // What an earlier run of the program on this workstation kept to settle it
        // (Database::guardaDaGravacao).
        QStringList guarda;
        QVariant tentado;  // what the save hands back, as its try left it
        QString nome;      // the record, as the clerk is told of it
        int tipo = 0;      // TipoGravacao
        Seguimento seguimento; // what follows it once it is found stored
        // A write of the program's own (no form's save): off the list as soon as the
        // server tells of it, told only as the program ends.
        bool propria = false;
        // What the server told of it before the clerk was (-1: nothing yet; 1: stored;
        // 0: not stored), kept on the file too: the connection's next commit writes
        // over the mark its guard names.
        int apurada = -1;
    };
    QList<GravacaoSolta> gravacoesSoltas;
    // The saves of this run not known that no form has left yet: one whose screen is
    // held now, one kept by its owner (a save whose key names its record). The
    // workstation's file holds them with the kept ones, so that a program that ends
    // without quitting (killed, a crash, the power) tells them at its next start.
    QList<GravacaoSolta> gravacoesEmCurso;

    // What the platform asks of the program: BuscaDiretorioBanco, FormataValor,
    // TextoParaData and the message protocol of msg().
    QString pastaBanco() override;
    QString formata(const Value &v, const QString &formato) override;
    QDate leData(const QString &texto) override;
    int aviso(int style, const QString &texto) override;
};

} // namespace kelmo
