#pragma once
#include "core/BusyCursor.h"
#include "ui/patterns/FormBase.h"
#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelmo {

// The folder list of the backup forms: above the current folder every folder up to
// the drive's root, below it the current folder's subfolders. Positions: 0, 1, ...
// for the subfolders, -1 for the current folder, -2 for its parent, and so on.
// Space opens a subfolder or closes an open folder, leaving it highlighted in its
// parent; a double click opens the folder.
class ListaPastas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaPastas(QWidget *parent);
    void setRaiz(const QString &raiz) { raiz_ = raiz; }
    void setPasta(const QString &pasta);
    QString pasta() const { return pasta_; }
    int posicao() const;                 // of the highlighted entry
    void destaca(int posicao);
    void navegaComEspaco();              // the Space key
    void zeraNivel() { nivel_ = 0; }

signals:
    void mudou(const QString &pasta);

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    QString pastaNaPosicao(int p) const;
    QString raiz_ = QStringLiteral("/");
    QString pasta_;
    int ancestrais_ = 0;         // entries above the subfolders
    int nivel_ = 0;              // NivelPasta
    QHash<int, int> posicoes_;   // PosicaoPasta
};

// The drive list: the file system's root and the mounted media.
class ListaUnidades : public QComboBox {
    Q_OBJECT
public:
    explicit ListaUnidades(QWidget *parent);
    QString raiz() const { return currentData().toString(); }
};

// What the backup and the restore forms share: the three places (system backup
// folder, removable media, a chosen folder), the drive and folder lists, the
// disk message with Retry and Cancel, and their messages with fixed titles.
class FormBackUpBase : public FormBase {
    Q_OBJECT
public:
    static const char *const TituloAtencao;
    static QString textoTerminais();

protected:
    FormBackUpBase(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo,
                   const QString &nomeOpcaoOutro);

    int mensagem(const QString &texto, int estilo, const QString &titulo);
    void erroInesperado(const QString &descricao);
    // "O disco '...' não pode ser lido." with Retry (4) and Cancel (2); the answer.
    int mensagemDisco(const QString &pasta);
    // Drive change: the box takes the drive's root and the folder list goes there;
    // an unreadable drive asks Retry/Cancel, Cancel goes back to the first drive.
    void mudaUnidade();
    // The box the drive and folder lists write to.
    virtual void localEscolhido(const QString &pasta) = 0;

    QLineEdit *caixaInformativa(const char *nome, const QString &dica);
    QLabel *rotulo(const QString &texto, bool negrito = false);
    bool eventFilter(QObject *obj, QEvent *ev) override;
    // Focus on an option selects it; each form says what else follows.
    virtual void opcaoComFoco(QRadioButton *opcao) = 0;
    // The Iniciar button.
    virtual void iniciar() = 0;
    // Enter walks the form: from an option or the folder list to the form's own box
    // (campoDoEnter), from the chosen-folder option to the drive, from the drive to
    // the folder list; on a button it clicks it; on the form's own box the form
    // says what follows (enterNoCampo).
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    virtual QWidget *campoDoEnter() const = 0;
    virtual void enterNoCampo() = 0;
    // Back to the system backup folder: its option checked, taken up and focused.
    void voltaAoSistema();
    // The removable-media folder of Config.ini, with its slash; "" when none.
    QString unidadeRemovivel();
    // A program the copy needs that is missing is said, and Iniciar disabled.
    void confereProgramas(bool restauracao);
    // Runs a backup or a restore under the busy pointer. The screen keeps painting
    // meanwhile (the copy waits for its programs in an event loop that leaves keys
    // and clicks for later), and the form cannot be closed until it ends.
    void trabalha(const std::function<void()> &trabalho);
    void reject() override;
    void closeEvent(QCloseEvent *ev) override;

    QRadioButton *optSis_ = nullptr, *optA_ = nullptr, *optOutro_ = nullptr;
    ListaUnidades *drive_ = nullptr;
    ListaPastas *dirList_ = nullptr;
    QPushButton *iniciar_ = nullptr, *fechar_ = nullptr;
    QString PastaBackUp, UnidadeA;
    bool voltandoUnidade_ = false;
    bool trabalhando_ = false;
};

} // namespace kelmo
