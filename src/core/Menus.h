#pragma once
#include "core/AppState.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace kelmo {

struct AppContext;

// A shared variable of AppState that a command clears before it opens its target.
using VariavelEstado = QString AppState::*;

// One command of a level menu: a menu item, a submenu, a separator or a button.
struct ComandoMenu {
    enum class Acao { Abre, ConsultaAluno, Sair, Separador, Submenu };
    Acao acao = Acao::Abre;
    QString controle;           // MnuCadEstado, CmdAluno, ...
    QString legenda;            // "Estado", "&Cadastros"
    QString form;               // the target form (Abre, ConsultaAluno)
    QList<VariavelEstado> limpa; // cleared first, in this order
    QList<ComandoMenu> itens;   // the items of a submenu
    QString atalho;             // keyboard shortcut ("Ctrl+S")
};

// A button of the button bar, in twips.
struct BotaoMenu {
    ComandoMenu cmd;
    int left = 0, top = 0, width = 0;
    double pontos = 0; // caption size when it differs from the bar's
};

// One of the three level menus: its size, menu bar, buttons and texts.
struct DefinicaoMenu {
    QString form;  // FrmMenu, FrmMenu2, FrmMenu3
    int largura = 0, altura = 0; // client area
    int faixaLargura = 0;        // the strip pnlCentral
    QList<ComandoMenu> menus;    // the menu bar: one submenu each
    QList<BotaoMenu> botoes;
    int botaoAltura = 855;
    int shpLeft = 0, shpTop = 0, shpWidth = 0, shpHeight = 1095;
    QString fonteBotao;
    double pontosBotao = 9.75;
    int statusTop = 0, statusLeft = 120, statusWidth = 0, mensagemLeft = 0, mensagemWidth = 0;
    QString letreiroBase;
    bool usaArquivoFundo = false; // levels 2 and 3 take ArquivoFundo
};

// The definitions of the three menus, by form name (nullptr for another name).
const DefinicaoMenu *definicaoMenu(const QString &form);
const QList<DefinicaoMenu> &definicoesMenu();

// Every command of a menu that does something (items and buttons, depth first).
QList<const ComandoMenu *> comandosMenu(const DefinicaoMenu &d);
const ComandoMenu *comandoMenu(const DefinicaoMenu &d, const QString &controle);

// Clears the command's hand-back variables, then opens its target modally (the
// member browser only when it is not already open) or ends the program.
void executaComando(AppContext &ctx, const ComandoMenu &c);

// Texts of the menu frame.
QString dataPorExtenso(const QDate &d);                        // "Segunda, 5 de Março de 2001"
QString textoLetreiro(const QString &base, const QString &empresa); // at load
QString giraLetreiro(const QString &texto);                    // one character to the left
QString textoHora(const QTime &t);                             // "hh:mm:ss"
QString textoStatus(const QString &nomeUsuario);               // " Usuário: <name>"

} // namespace kelmo
