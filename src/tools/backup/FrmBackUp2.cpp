/*
 * Lists the archives found in a chosen place and restores the selected one over the system's
 * database. Each change of place writes txtOrigem_ and then refills lstBackUp_ through
 * ListaBackUps, so the box and the list together give the archive's full path. ListaBackUps may
 * itself switch to another place when a folder cannot be read, which leads back into these same
 * methods. IniciaRestauracao asks two questions, runs restauraBackup inside trabalha, and closes
 * the form and the program only if the restore succeeded.
 */
#include "tools/backup/FrmBackUp2.h"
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

namespace kelmo {

FrmBackUp2::FrmBackUp2(AppContext &ctx, QWidget *parent)
    : FormBackUpBase(ctx, parent, QStringLiteral("FrmBackUp2"), QStringLiteral("Restaurar BackUp do Sistema"),
                     QStringLiteral("OptE"))
{
    setSizeTwips(6195, 3885);

    place(rotulo(QStringLiteral("Origem"), true), 120, 60, 1200, 225);
    place(optSis_, 240, 330, 3150, 270);
    place(optA_, 240, 630, 3150, 270);
    place(optOutro_, 240, 930, 2160, 270);
    place(drive_, 2430, 900, 960, 315);
    place(dirList_, 3450, 1020, 2625, 1470);
    QLabel *lbl = rotulo(QStringLiteral("&BackUps:"));
    lbl->setObjectName(QStringLiteral("Label1"));
    place(lbl, 240, 1290, 1200, 225);
    lstBackUp_ = new QListWidget(this);
    lstBackUp_->setObjectName(QStringLiteral("LstBackUp"));
    lstBackUp_->setToolTip(QStringLiteral("Listagem de BackUps"));
    lstBackUp_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbl->setBuddy(lstBackUp_);
    place(lstBackUp_, 240, 1530, 3150, 960);
    place(rotulo(QStringLiteral("Local:")), 240, 2625, 600, 225);
    txtOrigem_ = caixaInformativa("TxtOrigem", QStringLiteral("Local de Origem do Banco de Dados"));
    // Provisional text, overwritten with the system backup folder at the end of the constructor.
    txtOrigem_->setText(QStringLiteral("C:\\"));
    place(txtOrigem_, 840, 2595, 5235, 300);
    auto *linha = new QFrame(this);
    linha->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    place(linha, 60, 2985, 6075, 30);
    place(rotulo(QStringLiteral("Destino"), true), 120, 3045, 1200, 225);
    QLabel *lblNome = rotulo(QStringLiteral("Nome:"));
    lblNome->setObjectName(QStringLiteral("LblNomeBck"));
    place(lblNome, 240, 3300, 600, 225);
    txtNome_ = caixaInformativa("TxtNome", QStringLiteral("Nome do BackUp"));
    limitaDigitacao(txtNome_, 40);
    place(txtNome_, 840, 3270, 1800, 285);
    place(rotulo(QStringLiteral("Local:")), 2760, 3300, 600, 225);
    txtDestino_ = caixaInformativa("TxtDestino", QStringLiteral("Local de Destino do Banco de Dados"));
    place(txtDestino_, 3360, 3270, 2715, 285);
    place(iniciar_, 4860, 120, 1215, 375);
    place(fechar_, 4860, 555, 1215, 375);

    setTabOrder(optSis_, optA_);
    setTabOrder(optA_, optOutro_);
    setTabOrder(optOutro_, drive_);
    setTabOrder(drive_, dirList_);
    setTabOrder(dirList_, lstBackUp_);
    setTabOrder(lstBackUp_, iniciar_);
    setTabOrder(iniciar_, fechar_);

    // Comes first because it sets PastaBackUp, which the lines below list and show.
    LocalizaBanco(BuscaDiretorioBanco(ctx));
    // Must be checked before the listing: ListaBackUps creates a missing folder only while this
    // option is the chosen one. Checking it from code does not call opcaoComFoco, so the list and
    // the box are filled explicitly.
    optSis_->setChecked(true);
    ListaBackUps(PastaBackUp);
    txtOrigem_->setText(PastaBackUp);
    optSis_->setFocus();
}

// Unlike in the backup form, a missing database does not disable Iniciar: a restore can start
// without one. The name shown is then "Arquivo.mdb", also when the SQLite file is no longer on
// disk.
void FrmBackUp2::LocalizaBanco(const QString &pastaBanco)
{
    const QString pasta = IncluiBarra(pastaBanco);
    AppContext &c = ctx();
    if (c.db && c.db->isSQLite() && QFileInfo(c.db->name()).isFile())
        txtNome_->setText(QFileInfo(c.db->name()).fileName());
    else if (c.db && !c.db->isSQLite())
        txtNome_->setText(c.db->name());
    else
        txtNome_->setText(QStringLiteral("Arquivo.mdb"));
    txtDestino_->setText(pasta);
    UnidadeA = unidadeRemovivel();
    PastaBackUp = pasta + QStringLiteral("BackUp/");
    optA_->setEnabled(!UnidadeA.isEmpty());
    confereProgramas(true);
}

// Fills the list from the folder, looping until it is read or given up. Each Retry and each folder
// creation leads to a fresh test of the same path.
void FrmBackUp2::ListaBackUps(const QString &caminho)
{
    for (;;) {
        const QString pasta = IncluiBarra(caminho);
        const QFileInfo fi(pasta);
        if (fi.isDir() && fi.isReadable()) {
            BusyCursor ocupado(ctx());
            lstBackUp_->clear();
            // The filter ignores case, so "DIA.ZIP" is listed too. Refilling leaves no archive
            // selected, and iniciar insists on a selection.
            lstBackUp_->addItems(QDir(pasta).entryList({QStringLiteral("*.zip")}, QDir::Files,
                                                       QDir::Name | QDir::IgnoreCase));
            return;
        }
        // Emptied before any question, so archives of the previous folder cannot be taken for
        // those of this one.
        lstBackUp_->clear();
        if (optSis_->isChecked()) {
            // The system backup folder exists from the first opening on.
            if (!QDir().mkdir(pasta)) {
                erroInesperado(QStringLiteral("Não foi possível criar a pasta '%1'.").arg(pasta));
                return;
            }
            continue;
        }
        if (mensagemDisco(pasta) == Resp::Retry)
            continue;
        if (optA_->isChecked()) {
            // This takes up the system option and lists its folder through opcaoComFoco, so the
            // outer call has only to return.
            voltaAoSistema();
        } else {
            // Setting the index does not emit activated; mudaUnidade is called to open the first
            // drive, and it refills the list through localEscolhido.
            drive_->setCurrentIndex(0);
            mudaUnidade();
            optOutro_->setFocus();
        }
        return;
    }
}

void FrmBackUp2::localEscolhido(const QString &pasta)
{
    // The box is written before the listing, because ListaBackUps may fall back to another place
    // and write its own path there; the reverse order would put the unreadable folder back.
    txtOrigem_->setText(IncluiBarra(pasta));
    ListaBackUps(pasta);
}

// Writes the box before listing for the same reason as localEscolhido. UnidadeA is not empty when
// optA_ is taken up, since the option is disabled otherwise.
void FrmBackUp2::opcaoComFoco(QRadioButton *opcao)
{
    const QString pasta = opcao == optSis_ ? PastaBackUp : opcao == optA_ ? UnidadeA : IncluiBarra(drive_->raiz());
    txtOrigem_->setText(pasta);
    ListaBackUps(pasta);
}

void FrmBackUp2::iniciar()
{
    const QString atencao = QString::fromUtf8(TituloAtencao);
    // The current row of a list need not be selected, so both are tested. IniciaRestauracao relies
    // on this and uses currentItem without a further check.
    if (!lstBackUp_->currentItem() || !lstBackUp_->currentItem()->isSelected()) {
        mensagem(QStringLiteral("Você deve selecionar algum BackUp na lista ao lado."), 16, atencao);
        lstBackUp_->setFocus();
        return;
    }
    IniciaRestauracao();
}

// Refusing the first question returns to the form, while refusing the second closes it.
void FrmBackUp2::IniciaRestauracao()
{
    const QString atencao = QString::fromUtf8(TituloAtencao);
    if (mensagem(QStringLiteral("Você tem certeza que deseja fazer a RESTAURAÇÃO DO BACKUP?"), 52, atencao) != Resp::Yes)
        return;
    // For instance "/dados/BackUp/" and the row "Copia1.zip" give "/dados/BackUp/Copia1.zip".
    const QString arquivo = IncluiBarra(txtOrigem_->text()) + lstBackUp_->currentItem()->text();
    if (mensagem(textoTerminais(), 52, atencao) != Resp::Yes) {
        reject();
        return;
    }
    ResultadoRestauracao r;
    trabalha([&] { r = restauraBackup(ctx(), arquivo); });
    // When the system is in use or the restore is refused, the form stays open with the list and
    // selection as they were.
    switch (r.estado) {
    case EstadoRestauracao::EmUso:
        mensagem(QStringLiteral("Atenção!!! Este processo requer que todos os terminais do sistema não estejam "
                                "processando."), 48, atencao);
        return;
    case EstadoRestauracao::Recusado:
        erroInesperado(r.erro);
        return;
    case EstadoRestauracao::Restaurado:
        // A notice from the restore does not make it a failure; it is added on a second line of
        // the success message.
        mensagem(QStringLiteral("O BackUp foi restaurado com sucesso. O sistema será encerrado.")
                     + (r.aviso.isEmpty() ? QString() : QStringLiteral("\r\n") + r.aviso),
                 64, QString::fromUtf8(TituloPadrao));
        accept();
        ctx().nav().quit();
        return;
    }
}

QWidget *FrmBackUp2::campoDoEnter() const
{
    return lstBackUp_;
}

// Enter on the list goes to Iniciar, and a further Enter there clicks it.
void FrmBackUp2::enterNoCampo()
{
    iniciar_->setFocus();
}

KELMO_FORM(FrmBackUp2);

} // namespace kelmo
