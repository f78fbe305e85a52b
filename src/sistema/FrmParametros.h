#pragma once
#include "core/AppState.h"
#include "sistema/ParametrosRegras.h"
#include "ui/patterns/FormBase.h"
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelmo {

class CaixaLinhas;

// The system parameters: creates, alters and deletes the single Parametros
// record; every save starts the system again so the new title is in force.
class FrmParametros : public FormBase {
    Q_OBJECT
public:
    FrmParametros(AppContext &ctx, QWidget *parent);

public slots:
    void gravar();
    void alterar();
    void excluir();

protected:
    bool teclaFormulario(QKeyEvent *ev, bool pressed) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    // A default-code box (company or timetable) with its lookup, its register and
    // the name beside it.
    struct CampoCodigo {
        QLineEdit *box = nullptr;
        QLabel *desc = nullptr;
        QPushButton *cmd = nullptr;
        int largura = 0;
        QString AppState::*variavel = nullptr;
        QString pesquisa, registro, pergunta, aviso;
        std::function<std::optional<QString>(const QString &)> nome;
        std::function<void()> aceito; // where the focus goes once a code is accepted
        bool pendente = false;        // a leave check is waiting to run
    };

    void abreParametros();
    void mostraParametros(const DadosParametros &d);
    DadosParametros dados() const;
    void limpaParametros();
    void botoes(bool haRegistro);
    void marca(QRadioButton *opcao);
    void proximo(QWidget *de);

    std::optional<QString> trazCodigo(CampoCodigo &c, const QString &form);
    void enterCodigo(CampoCodigo &c);
    void botaoCodigo(CampoCodigo &c);
    void confereCodigo(CampoCodigo &c, bool moveFoco);
    static bool teclaDigito(QKeyEvent *ev);
    bool teclaJuros(QKeyEvent *ev);

    QLineEdit *txtTitulo_ = nullptr;
    QRadioButton *padrao_ = nullptr;
    QRadioButton *default_ = nullptr;
    QButtonGroup *opcoes_ = nullptr;
    QLineEdit *txtDias_ = nullptr;
    QLineEdit *txtJuros_ = nullptr;
    QLineEdit *txtData_ = nullptr;
    QLineEdit *txtLocal_ = nullptr;
    CaixaLinhas *txtInstrucao_ = nullptr;
    CampoCodigo empresa_, horario_;
    QPushButton *cmdGravar_ = nullptr;
    QPushButton *cmdAlterar_ = nullptr;
    QPushButton *cmdExcluir_ = nullptr;
    QPushButton *cmdFechar_ = nullptr;
};

} // namespace kelmo
