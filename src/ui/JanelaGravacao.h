#pragma once
#include "core/EsperaGravacao.h"
#include "ui/JanelaDeCima.h"
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace kelmo {

class Compasso;

// The window that holds a form while one of its saves is not known: it names the
// record, asks the server again by itself (the next question begun an interval after
// the last one ended) and shows when it last asked. Where the wait can, each question
// is asked apart (EsperaGravacao::pergunta), and the window goes on painting and
// answering while it is under way. It closes by itself once the server tells
// (accepted); `umaVez`: after its first answer, known or not. Its one way out is its
// button, pressed with the mouse, which answers at once, whatever question is under
// way: keys typed meanwhile (Enter, Esc and Space among them) do nothing, and it has
// neither close box nor minimise button (minimised anyway, it comes back at once: it
// never hides the program).
class JanelaGravacao : public JanelaDoPrograma {
    Q_OBJECT
public:
    JanelaGravacao(EsperaGravacao &espera, std::shared_ptr<Compasso> compasso, QWidget *parent = nullptr,
                   bool umaVez = false);
    ~JanelaGravacao() override;

    QLabel *LblMensagem = nullptr;
    QLabel *LblPergunta = nullptr;
    QLabel *LblSaida = nullptr;
    QPushButton *CmdFechar = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void keyReleaseEvent(QKeyEvent *ev) override;
    void changeEvent(QEvent *ev) override;

private:
    void pergunta();
    void confere();
    void mostra();
    EsperaGravacao &espera_;
    std::shared_ptr<Compasso> compasso_;
    bool umaVez_ = false;
    bool saindo_ = false;
};

// The plain window of a statement whose answer is late: what it waits for, and
// nothing to press; shown without taking the keyboard, holding no window, and gone
// when the wait returns. It cannot be closed or minimised (minimised anyway, it comes
// back).
class JanelaResposta : public JanelaDoPrograma {
    Q_OBJECT
public:
    JanelaResposta(const QString &mensagem, QWidget *parent = nullptr);

    QLabel *LblMensagem = nullptr;
    // Lets it close.
    void libera() { livre_ = true; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *ev) override;
    void keyPressEvent(QKeyEvent *ev) override;
    void keyReleaseEvent(QKeyEvent *ev) override;
    void changeEvent(QEvent *ev) override;

private:
    bool livre_ = false;
};

// While it lives, a click or an access key begun on a window other than `janela` or
// the topmost modal one (a button's delayed click, its repeat) does not run its
// command: the button is let go as it is, its state kept. What the clerk began just
// before a hold never runs inside it.
class SemCliquesPendentes : public QObject {
public:
    explicit SemCliquesPendentes(const QWidget *janela, QObject *pai = nullptr);
    ~SemCliquesPendentes() override;

protected:
    bool eventFilter(QObject *alvo, QEvent *ev) override;

private:
    const QWidget *janela_;
};

// The context's AguardaGravacao on the screen: each wait in a JanelaGravacao of its
// own, application-modal over the topmost window.
class AguardaGravacaoComJanela : public AguardaGravacao {
public:
    // `fabrica` makes what paces the window (a Qt timer when unset).
    explicit AguardaGravacaoComJanela(std::function<std::shared_ptr<Compasso>()> fabrica = {});
    bool aguarda(EsperaGravacao &espera, QObject *form) override;
    void primeiraPergunta(EsperaGravacao &espera, bool calado) override;
    Database::Apurada pergunta(EsperaGravacao &espera) override;
    void esperaResposta(const std::function<bool(int ms)> &chegou, QObject *form, const QString &mensagem) override;
    void fecha(QObject *form, std::function<void()> feito) override;

private:
    std::function<std::shared_ptr<Compasso>()> fabrica_;
};

} // namespace kelmo
