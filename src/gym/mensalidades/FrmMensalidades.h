#pragma once
#include "ui/patterns/FormBase.h"
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace kelmo {

// "Histórico de Mensalidades": every fee of the member whose code the caller put
// into CodAluno, newest first, coloured paid/open/overdue; settles, reverses and
// deletes one fee and prints its receipt. CodAluno is read on opening and at every
// refresh and never written: the caller empties it after the screen closes.
class FrmMensalidades : public FormBase {
    Q_OBJECT
public:
    FrmMensalidades(AppContext &ctx, QWidget *parent);

    QLabel *LblAluno = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPushButton *CmdBaixar = nullptr, *CmdExtornar = nullptr, *CmdExcluir = nullptr, *CmdRecibo = nullptr;
    QToolButton *CmdVoltar = nullptr;

    // Rebuilds the list from the database.
    void CarregaMensalidades();
    // Prints the receipt of the fee of that code; true when it was printed.
    bool ImprimirRecibo(const QString &codigo);

    // Whether the list has not had the focus yet: until it has, no row counts as chosen.
    bool selecaoOculta() const { return selecaoOculta_; }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    // The code of the chosen fee, and whether its payment column holds a date;
    // nullopt when no row is chosen.
    struct Escolha { QString codigo; bool paga; };
    std::optional<Escolha> escolhida() const;
    void nadaEscolhido(const QString &texto);
    void focaLista();
    void baixar();
    void extornar();
    void excluir();
    void recibo();
    void imprimeComTelaDesabilitada(const QString &codigo);

    bool selecaoOculta_ = true;
};

} // namespace kelmo
