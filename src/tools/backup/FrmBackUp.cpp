/*
 * Lets the user pick a destination and a name, then writes the open database to a zip archive
 * there. Each choice of place ends in setDestino, and txtDestino_ is the single record of the
 * destination that the later steps read back. Iniciar first checks the name, then IniciaBackUp
 * checks the folder, asks about replacing an archive and about the other terminals, and only then
 * runs gravaBackup inside trabalha. Success closes the form and quits the program, while a failed
 * copy leaves the form open for another try.
 */
#include "tools/backup/FrmBackUp.h"
#include "core/AppContext.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "tools/backup/CopiaSeguranca.h"
#include "ui/patterns/FieldKit.h"
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace kelmo {

// The address of a server database as shown: no user, no options.
static QString enderecoSemDetalhes(const QString &spec)
{
    // RemoveUserInfo drops the password along with the user name, so neither reaches the screen.
    return QUrl(spec).adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

// The base has already created the options, lists and buttons; here they are only placed and put
// in order among the form's own boxes.
FrmBackUp::FrmBackUp(AppContext &ctx, QWidget *parent)
    : FormBackUpBase(ctx, parent, QStringLiteral("FrmBackUp"), QStringLiteral("Fazer BackUp do Sistema"),
                     QStringLiteral("OptOutro"))
{
    setSizeTwips(6135, 3285);

    place(rotulo(QStringLiteral("Origem"), true), 120, 60, 1200, 225);
    place(rotulo(QStringLiteral("Nome:")), 240, 375, 600, 225);
    txtNome_ = caixaInformativa("TxtNome", QStringLiteral("Nome do Banco de Dados"));
    // Provisional text: LocalizaBanco replaces or clears it before the constructor ends.
    txtNome_->setText(QStringLiteral("*.Mdb"));
    place(txtNome_, 840, 345, 2700, 285);
    place(rotulo(QStringLiteral("Local:")), 240, 705, 600, 225);
    txtOrigem_ = caixaInformativa("TxtOrigem", QStringLiteral("Local de Origem do Banco de Dados"));
    place(txtOrigem_, 840, 675, 3780, 285);
    auto *linha = new QFrame(this);
    linha->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    place(linha, 60, 1020, 6015, 30);

    place(rotulo(QStringLiteral("Destino"), true), 120, 1095, 1200, 225);
    place(optSis_, 240, 1380, 3150, 270);
    place(optA_, 240, 1680, 3150, 270);
    place(optOutro_, 240, 1980, 2160, 270);
    place(drive_, 2430, 1950, 960, 315);
    place(dirList_, 3450, 1365, 2565, 1065);
    place(rotulo(QStringLiteral("Local:")), 240, 2535, 600, 225);
    txtDestino_ = caixaInformativa("TxtDestino", QStringLiteral("Local de Destino do Banco de Dados"));
    place(txtDestino_, 840, 2505, 5175, 300);
    QLabel *lblNome = rotulo(QStringLiteral("&Nome:"));
    lblNome->setObjectName(QStringLiteral("LblNomeBck"));
    place(lblNome, 240, 2895, 600, 225);
    txtNomeBck_ = new QLineEdit(this);
    txtNomeBck_->setObjectName(QStringLiteral("TxtNomeBck"));
    limitaDigitacao(txtNomeBck_, 40);
    txtNomeBck_->setToolTip(QStringLiteral("Nome do BackUp"));
    lblNome->setBuddy(txtNomeBck_);
    place(txtNomeBck_, 840, 2865, 3000, 300);
    place(iniciar_, 4800, 120, 1215, 375);
    place(fechar_, 4800, 555, 1215, 375);

    // The chain follows the order of the choices and leaves out the read-only boxes, which take
    // focus by click only.
    setTabOrder(optSis_, optA_);
    setTabOrder(optA_, optOutro_);
    setTabOrder(optOutro_, drive_);
    setTabOrder(drive_, dirList_);
    setTabOrder(dirList_, txtNomeBck_);
    setTabOrder(txtNomeBck_, iniciar_);
    setTabOrder(iniciar_, fechar_);

    // Needs the boxes above to exist, since it fills them and sets the destination.
    LocalizaBanco(BuscaDiretorioBanco(ctx));
    optSis_->setChecked(true);
    optSis_->setFocus();
}

// Fills in the source and works out the two fixed destinations. Without a connection PastaBackUp
// and UnidadeA stay empty and Iniciar is disabled, as there is nothing to copy.
void FrmBackUp::LocalizaBanco(const QString &pastaBanco)
{
    const QString pasta = IncluiBarra(pastaBanco);
    AppContext &c = ctx();
    // The open connection is the database: a file removed or moved meanwhile is still
    // backed up from it (the connection may hold the only copy of the data).
    const bool temBanco = c.db != nullptr;
    if (temBanco) {
        // A SQLite database is shown as file name and folder, a server database as its name and
        // address.
        txtNome_->setText(c.db->isSQLite() ? QFileInfo(c.db->name()).fileName() : c.db->name());
        txtOrigem_->setText(c.db->isSQLite() ? pasta : enderecoSemDetalhes(c.db->spec()));
        PastaBackUp = pasta + QStringLiteral("BackUp/");
        UnidadeA = unidadeRemovivel();
        setDestino(PastaBackUp);
    } else {
        txtNome_->clear();
        txtOrigem_->clear();
        setDestino(QString());
        mensagem(QStringLiteral("Não foi encontrado nenhum banco de dados no diretório do sistema."), 48,
                 QString::fromUtf8(TituloPadrao));
        iniciar_->setEnabled(false);
    }
    confereProgramas(false);
    // Without a removable-media folder in Config.ini the option has nowhere to go.
    optA_->setEnabled(!UnidadeA.isEmpty());
}

void FrmBackUp::setDestino(const QString &pasta)
{
    txtDestino_->setText(IncluiBarra(pasta));
}

void FrmBackUp::localEscolhido(const QString &pasta)
{
    setDestino(pasta);
}

// Moves the destination to the option's place. Taking up the chosen-folder option starts again at
// the drive's root, so a subfolder opened earlier has to be picked again.
void FrmBackUp::opcaoComFoco(QRadioButton *opcao)
{
    if (opcao == optSis_) {
        setDestino(PastaBackUp);
    } else if (opcao == optA_) {
        setDestino(UnidadeA);
    } else {
        // Written before the list is touched because setPasta reports nothing for a drive that is
        // not there; the box then still names that drive and destinoPronto can ask about it.
        setDestino(drive_->raiz());
        dirList_->setRaiz(drive_->raiz());
        dirList_->setPasta(drive_->raiz());
    }
}

// Tells whether the backup can go on to the folder in txtDestino_. Retry tests the folder again,
// so a medium inserted meanwhile is accepted. Cancel switches the form to the system folder and
// still returns false: the caller must stop, because the destination has just changed.
bool FrmBackUp::destinoPronto()
{
    if (optSis_->isChecked())
        return true; // created when the backup starts
    for (;;) {
        const QFileInfo fi(IncluiBarra(txtDestino_->text()));
        if (fi.isDir() && fi.isReadable())
            return true;
        if (mensagemDisco(txtDestino_->text()) != Resp::Retry) {
            voltaAoSistema();
            return false;
        }
    }
}

// Suggests a name only when the box is empty, so a typed name is kept and Enter just moves on to
// Iniciar.
void FrmBackUp::propoeNome()
{
    if (txtNomeBck_->text().isEmpty()) {
        // The folder must be readable first, since the suggestion depends on which archives it
        // already holds. On Cancel the focus stays on the system option that voltaAoSistema
        // selected.
        if (!destinoPronto())
            return;
        const QString pasta = IncluiBarra(txtDestino_->text());
        // The callback answers true for an archive name already taken in the destination.
        txtNomeBck_->setText(propoeNomeBackup(ctx().today(), [&pasta](const QString &arquivo) {
            return !arquivoExistente(pasta, arquivo).isEmpty();
        }));
    }
    if (iniciar_->isEnabled())
        iniciar_->setFocus();
}

void FrmBackUp::iniciar()
{
    const QString atencao = QString::fromUtf8(TituloAtencao);
    switch (confereNomeBackup(txtNomeBck_->text())) {
    case ConferenciaNome::Vazio:
        mensagem(QStringLiteral("Você deve digitar o nome do BackUp."), 16, atencao);
        txtNomeBck_->setFocus();
        return;
    case ConferenciaNome::Invalido:
        mensagem(QStringLiteral("Você digitou alguns caracteres inválidos."), 16, atencao);
        txtNomeBck_->setFocus();
        return;
    case ConferenciaNome::Ok:
        break;
    }
    IniciaBackUp();
}

// Every check and question comes before the copy, so leaving early at any of them has written no
// archive.
void FrmBackUp::IniciaBackUp()
{
    const QString atencao = QString::fromUtf8(TituloAtencao);
    if (!destinoPronto())
        return;
    const QString pasta = IncluiBarra(txtDestino_->text());
    // The box holds the name without extension: "Copia1" becomes "Copia1.zip".
    QString nome = txtNomeBck_->text() + QStringLiteral(".zip");
    const QString existente = arquivoExistente(pasta, nome);
    if (!existente.isEmpty()) {
        const QString q = QStringLiteral("Já existe um BackUp com mesmo nome e local. Deseja atualizar o BackUp existente?")
            + QStringLiteral("\r\n( Recomendável <<Não>> atualizar )");
        // Any answer but Yes keeps the form open with the focus on the name, ready for a different
        // one.
        if (mensagem(q, 308, atencao) != Resp::Yes) {
            txtNomeBck_->setFocus();
            return;
        }
        nome = existente; // the archive that is there is the one replaced
    }
    // Only the system folder may be missing here, as destinoPronto has verified the others. isDir
    // is tested first because mkdir also fails for a folder that exists, and mkdir creates just
    // the last level, so the database folder must be there.
    if (optSis_->isChecked() && !QFileInfo(pasta).isDir() && !QDir().mkdir(pasta)) {
        erroInesperado(QStringLiteral("Não foi possível criar a pasta '%1'.").arg(pasta));
        return;
    }
    // Refusing here closes the form, unlike refusing to replace an archive. A system folder
    // created just above remains.
    if (mensagem(textoTerminais(), 52, atencao) != Resp::Yes) {
        reject();
        return;
    }
    ResultadoCopia r;
    // r is filled by reference and is complete when trabalha returns.
    trabalha([&] { r = gravaBackup(ctx().database(), pasta + nome); });
    if (!r.ok) {
        erroInesperado(r.erro);
        return;
    }
    mensagem(QStringLiteral("O BackUp foi concluído com sucesso.\r\n") + pasta + nome, 64,
             QString::fromUtf8(TituloPadrao));
    accept();
    ctx().nav().quit();
}

// Enter on an option or the folder list lands here, and Enter again in this box calls propoeNome.
QWidget *FrmBackUp::campoDoEnter() const
{
    return txtNomeBck_;
}

KELMO_FORM(FrmBackUp);

} // namespace kelmo
