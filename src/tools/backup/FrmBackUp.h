#pragma once
#include "tools/backup/FormBackUpBase.h"

namespace kelmo {

// Database backup: a consistent copy of the open database zipped into the system
// backup folder, the removable-media folder or a chosen folder, named after the
// day by default. The program ends after a backup that succeeded.
class FrmBackUp : public FormBackUpBase {
    Q_OBJECT
public:
    FrmBackUp(AppContext &ctx, QWidget *parent);

protected:
    void localEscolhido(const QString &pasta) override;
    void opcaoComFoco(QRadioButton *opcao) override;
    void iniciar() override;
    // Enter on the backup's name proposes one.
    QWidget *campoDoEnter() const override;
    void enterNoCampo() override { propoeNome(); }

private:
    void LocalizaBanco(const QString &pasta);
    void setDestino(const QString &pasta);
    bool destinoPronto();
    void propoeNome();
    void IniciaBackUp();

    QLineEdit *txtNome_ = nullptr, *txtOrigem_ = nullptr, *txtDestino_ = nullptr, *txtNomeBck_ = nullptr;
};

} // namespace kelmo
