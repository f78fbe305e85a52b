#pragma once
#include "tools/backup/FormBackUpBase.h"

namespace kelmo {

// Database restore: lists the "*.zip" archives of the system backup folder, the
// removable-media folder or a chosen folder, and puts the chosen backup back in
// place of the database after two questions; the program then ends.
class FrmBackUp2 : public FormBackUpBase {
    Q_OBJECT
public:
    FrmBackUp2(AppContext &ctx, QWidget *parent);

protected:
    void localEscolhido(const QString &pasta) override;
    void opcaoComFoco(QRadioButton *opcao) override;
    void iniciar() override;
    // Enter on the list of backups goes on to Iniciar.
    QWidget *campoDoEnter() const override;
    void enterNoCampo() override;

private:
    void LocalizaBanco(const QString &pasta);
    void ListaBackUps(const QString &caminho);
    void IniciaRestauracao();

    QListWidget *lstBackUp_ = nullptr;
    QLineEdit *txtOrigem_ = nullptr, *txtNome_ = nullptr, *txtDestino_ = nullptr;
};

} // namespace kelmo
