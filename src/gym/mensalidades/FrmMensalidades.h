#pragma once
#include "core/Compasso.h"
#include "ui/patterns/FormBase.h"
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace kelmo {

class AvisoNaoLida;

namespace mensalidades {
class Campainha;
}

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

    // Rebuilds the list from the database; false when the read failed (said, and
    // the list marked as not read).
    bool CarregaMensalidades();
    // The mark of a list that could not be read, with its "Ler novamente" button.
    AvisoNaoLida *naoLida() const { return naoLida_; }
    // Prints the receipt of the fee of that code on "lpt1" and starts the bell after
    // it; true when the ticket was sent. A fee that is not found prints nothing and
    // says nothing; a missing default company prints nothing and says why; a device
    // that fails is reported. The screen is enabled again once the bell has ended.
    bool ImprimirRecibo(const QString &codigo);
    // The bell of the last receipt while it rings; null otherwise.
    mensalidades::Campainha *campainha() const { return campainha_; }
    // Makes the timer that paces the bell (a Qt timer when unset).
    std::function<std::shared_ptr<Compasso>()> fabricaTemporizador;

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
    void imprimeComTelaDesabilitada(const QString &codigo, QWidget *focoDepois);
    void paraCampainha();

    void fimDaCampainha();

    bool selecaoOculta_ = true;
    mensalidades::Campainha *campainha_ = nullptr;
    AvisoNaoLida *naoLida_ = nullptr;
    QPointer<QWidget> focoDepois_; // takes the focus when the screen is enabled again
};

} // namespace kelmo
