/*
 * Supplies the controls and behaviour shared by the backup and restore dialogs, leaving the
 * destination box and the Iniciar action to the derived form. A drive picked in drive_ passes
 * through mudaUnidade to dirList_, which opens the folder and emits mudou; that signal ends in
 * localEscolhido, where the form records the place. Focus and Enter are handled centrally in
 * eventFilter and teclaFormulario, which call back into the form through its virtual methods. Long
 * work must run inside trabalha, because the flag it raises is what makes reject and closeEvent
 * refuse to close the window.
 */
#include "tools/backup/FormBackUpBase.h"
#include "core/Adiamento.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
#include "tools/backup/CopiaSeguranca.h"
#include "ui/patterns/TextoInteiro.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

namespace kelmo {

// ---------------------------------------------------------------- ListaPastas

ListaPastas::ListaPastas(QWidget *parent) : QListWidget(parent)
{
    // The path is copied out of the item before setPasta runs, since setPasta clears the list and
    // deletes that item.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *it) {
        setPasta(it->data(Qt::UserRole).toString());
    });
}

// Rebuilds the whole list around the new folder. A path that is not a directory leaves the list
// and pasta_ untouched and emits nothing, so callers that need their box updated regardless must
// write to it themselves.
void ListaPastas::setPasta(const QString &pasta)
{
    QString p = QDir::cleanPath(pasta);
    if (!QFileInfo(p).isDir())
        return;
    pasta_ = p;
    // The chain from the drive's root (or "/" when the folder lies elsewhere) down.
    const QString raiz = QDir::cleanPath(raiz_);
    QStringList cadeia;
    // Climbs from the folder to its parents, prepending each, until it meets raiz_ or a file
    // system root. The comparison is textual, which is why both sides went through cleanPath.
    for (QString a = p;; a = QFileInfo(a).path()) {
        cadeia.prepend(a);
        if (a == raiz || QDir(a).isRoot())
            break;
    }
    clear();
    const QIcon aberta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon fechada = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int i = 0; i < cadeia.size(); ++i) {
        const QString nome = i == 0 ? cadeia[i] : QFileInfo(cadeia[i]).fileName();
        // Two spaces per level: "/srv/dados" under "/" gives "/", then "srv" after two spaces and
        // "dados" after four, and its subfolders after six. The real path is kept in UserRole
        // because the label is only for display.
        auto *it = new QListWidgetItem(aberta, QString(i * 2, u' ') + nome, this);
        it->setData(Qt::UserRole, cadeia[i]);
    }
    // In that example this is 3, so row 2 is position -1 and row 3, the first subfolder, is
    // position 0.
    ancestrais_ = cadeia.size();
    const QStringList subs = QDir(p).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : subs) {
        auto *it = new QListWidgetItem(fechada, QString(cadeia.size() * 2, u' ') + s, this);
        it->setData(Qt::UserRole, QDir(p).filePath(s));
    }
    destaca(-1);
    emit mudou(pasta_);
}

// With no highlighted row the answer is -1, the same as for the current folder.
int ListaPastas::posicao() const
{
    return currentRow() < 0 ? -1 : currentRow() - ancestrais_;
}

void ListaPastas::destaca(int posicao)
{
    setCurrentRow(posicao + ancestrais_);
}

// Gives an empty string when the position is outside the list.
QString ListaPastas::pastaNaPosicao(int p) const
{
    const QListWidgetItem *it = item(p + ancestrais_);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

// nivel_ counts how deep Space has descended and posicoes_ keeps the row opened at each depth.
// Opening subfolder 3 at level 0 stores posicoes_[0] = 3 and moves to level 1; Space on the
// current folder (-1) then returns to level 0, opens the parent and highlights row 3 again.
void ListaPastas::navegaComEspaco()
{
    const int p = posicao();
    if (p >= 0) {
        posicoes_[nivel_] = p;
        ++nivel_;
        setPasta(pastaNaPosicao(p));
        return;
    }
    // At the top there is no parent to go to, so the first entry is simply reopened. The second
    // test covers a list whose top entry is not raiz_: p - 1 would fall before its first row.
    if (QDir::cleanPath(pastaNaPosicao(p)) == QDir::cleanPath(raiz_) || p - 1 < -ancestrais_) {
        setPasta(pastaNaPosicao(-ancestrais_));
        nivel_ = 0;
        return;
    }
    // p is negative here: closing the current folder goes up one level, closing its parent (-2)
    // goes up two. The folder opened is the one above the closed entry, hence p - 1.
    nivel_ += p;
    setPasta(pastaNaPosicao(p - 1));
    // The folder that was opened from here, when this level remembers one.
    if (nivel_ >= 0 && posicoes_.contains(nivel_)) {
        destaca(posicoes_.value(nivel_));
    } else {
        destaca(-1);
        nivel_ = 0;
    }
}

void ListaPastas::keyPressEvent(QKeyEvent *ev)
{
    // Plain Space is kept from QListWidget, which would otherwise treat it as a selection key.
    if (ev->key() == Qt::Key_Space && ev->modifiers() == Qt::NoModifier) {
        navegaComEspaco();
        return;
    }
    QListWidget::keyPressEvent(ev);
}

// ---------------------------------------------------------------- ListaUnidades

ListaUnidades::ListaUnidades(QWidget *parent) : QComboBox(parent)
{
    // This entry must stay first: mudaUnidade falls back to index 0 when a drive cannot be read.
    addItem(QStringLiteral("/"), QStringLiteral("/"));
    addItem(QDir::homePath(), QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString r = v.rootPath();
        const bool midia = r.startsWith(QLatin1String("/media/")) || r.startsWith(QLatin1String("/mnt/"))
            || r.startsWith(QLatin1String("/run/media/"));
        // findData skips a volume already listed, such as a home folder that is itself a mount
        // under /mnt/. A volume "/mnt/dados" labelled "Dados" appears as "/mnt/dados (Dados)"; one
        // without a label of its own shows just the path.
        if (v.isValid() && midia && findData(r) < 0)
            addItem(v.displayName() == r ? r : QStringLiteral("%1 (%2)").arg(r, v.displayName()), r);
    }
}

// ---------------------------------------------------------------- FormBackUpBase

const char *const FormBackUpBase::TituloAtencao = "Atenção!!!";

QString FormBackUpBase::textoTerminais()
{
    return QStringLiteral("Atenção!!! Este processo requer que todos os terminais do sistema não estejam processando.")
        + QStringLiteral("\r\nDeseja continuar?");
}

FormBackUpBase::FormBackUpBase(AppContext &ctx, QWidget *parent, const QString &nome, const QString &titulo,
                               const QString &nomeOpcaoOutro)
    : FormBase(ctx, parent, nome, titulo)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setPassFunctionKeys(false);
    setEnterMovesOn(false);
    setCentreOffset(-200);

    optSis_ = new QRadioButton(QStringLiteral("&Pasta de BackUp do Sistema"), this);
    optSis_->setObjectName(QStringLiteral("OptSis"));
    optSis_->setToolTip(QStringLiteral("Direciona o BackUp para a Pasta de BackUp do Sistema"));
    optA_ = new QRadioButton(QStringLiteral("Na Unidade &A:\\"), this);
    optA_->setObjectName(QStringLiteral("OptA"));
    optA_->setToolTip(QStringLiteral("Direciona o BackUp para a Unidade A:\\  (Disquete)"));
    optOutro_ = new QRadioButton(QStringLiteral("&Selecionar Local:"), this);
    optOutro_->setObjectName(nomeOpcaoOutro);
    drive_ = new ListaUnidades(this);
    drive_->setObjectName(QStringLiteral("Drive"));
    dirList_ = new ListaPastas(this);
    dirList_->setObjectName(QStringLiteral("DirList"));
    drive_->hide();
    dirList_->hide();

    iniciar_ = new QPushButton(QStringLiteral("Iniciar"), this);
    iniciar_->setObjectName(QStringLiteral("CmdIniciar"));
    iniciar_->setToolTip(QStringLiteral("Inicia o processo de BackUp"));
    fechar_ = new QPushButton(QStringLiteral("Fechar"), this);
    fechar_->setObjectName(QStringLiteral("CmdFechar"));
    fechar_->setToolTip(QStringLiteral("Fecha a Tela atual"));
    connect(fechar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(iniciar_, &QPushButton::clicked, this, [this] { iniciar(); });

    // A chosen folder shows the drive and folder lists; the other two hide them.
    connect(optOutro_, &QRadioButton::toggled, this, [this](bool on) {
        drive_->setVisible(on);
        dirList_->setVisible(on);
    });
    // The root goes in before the folder, because setPasta cuts its chain of parents at raiz_.
    dirList_->setRaiz(drive_->raiz());
    dirList_->setPasta(drive_->raiz());
    connect(drive_, &QComboBox::activated, this, [this] { mudaUnidade(); });
    // Connected only after the first setPasta above: localEscolhido is pure virtual and the
    // derived form does not exist yet while this constructor runs.
    connect(dirList_, &ListaPastas::mudou, this, [this](const QString &p) { localEscolhido(p); });
}

int FormBackUpBase::mensagem(const QString &texto, int estilo, const QString &titulo)
{
    return ctx().msgs().show(texto, estilo, titulo);
}

void FormBackUpBase::erroInesperado(const QString &descricao)
{
    mensagem(QStringLiteral("Ocorreu um erro inesperado neste proccedimento.\r\n") + descricao, 48,
             QString::fromUtf8(TituloPadrao));
}

int FormBackUpBase::mensagemDisco(const QString &pasta)
{
    return mensagem(QStringLiteral("O disco '") + IncluiBarra(pasta) + QStringLiteral("' não pode ser lido."), 21,
                    QString::fromUtf8(TituloAtencao));
}

// On success localEscolhido runs twice, once directly and once through mudou, so implementations
// must tolerate repeated calls.
void FormBackUpBase::mudaUnidade()
{
    for (;;) {
        const QString raiz = drive_->raiz();
        const QFileInfo fi(raiz);
        if (fi.isDir() && fi.isReadable()) {
            localEscolhido(IncluiBarra(raiz));
            dirList_->setRaiz(raiz);
            dirList_->setPasta(raiz);
            return;
        }
        if (mensagemDisco(raiz) != Resp::Retry) {
            // Changing the index from code does not emit activated, so the first drive has to be
            // opened by an explicit call. The comparison ends the recursion when the first drive
            // is itself the unreadable one.
            drive_->setCurrentIndex(0);
            if (raiz != drive_->raiz())
                mudaUnidade();
            dirList_->destaca(-1);
            dirList_->zeraNivel();
            return;
        }
    }
}

// Returns false for key releases, other keys and unlisted widgets, leaving them unhandled here.
bool FormBackUpBase::teclaFormulario(QKeyEvent *ev, bool pressed)
{
    if (!pressed || (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter))
        return false;
    QWidget *w = QApplication::focusWidget();
    if (w == optSis_ || w == optA_ || w == dirList_)
        campoDoEnter()->setFocus();
    else if (w == optOutro_)
        drive_->setFocus();
    else if (w == drive_)
        dirList_->setFocus();
    else if (w == campoDoEnter())
        enterNoCampo();
    else if (w == iniciar_ || w == fechar_)
        static_cast<QPushButton *>(w)->click();
    else
        return false;
    return true;
}

void FormBackUpBase::voltaAoSistema()
{
    optSis_->setChecked(true);
    // Called directly because setFocus sends no FocusIn when the option already has the focus, and
    // checking the button alone does not update the form.
    opcaoComFoco(optSis_);
    optSis_->setFocus();
}

QString FormBackUpBase::unidadeRemovivel()
{
    const QString disquete = ctx().config.leConfig(QStringLiteral("Diretórios"), QStringLiteral("Disquete"), QString());
    // An unset folder stays empty instead of becoming a bare slash, as the forms enable optA_ by
    // testing for an empty string.
    return disquete.isEmpty() ? QString() : IncluiBarra(disquete);
}

// Without an open database nothing is checked and Iniciar keeps its state.
void FormBackUpBase::confereProgramas(bool restauracao)
{
    const QString falta = ctx().db ? programaAusente(*ctx().db, restauracao) : QString();
    if (!falta.isEmpty()) {
        mensagem(QStringLiteral("O executável '%1' não foi encontrado.").arg(falta), 48, QString::fromUtf8(TituloPadrao));
        iniciar_->setEnabled(false);
    }
}

// Runs the work synchronously, so results the callback stores by reference are ready on return.
void FormBackUpBase::trabalha(const std::function<void()> &trabalho)
{
    BusyCursor ocupado(ctx());
    trabalhando_ = true;
    // The guard lowers the flag even if the work throws; otherwise the window could no longer be
    // closed.
    const auto fim = qScopeGuard([this] { trabalhando_ = false; });
    trabalho();
}

// Covers the Fechar button and Escape, while closeEvent covers the window's own close request.
void FormBackUpBase::reject()
{
    if (!trabalhando_)
        FormBase::reject();
}

void FormBackUpBase::closeEvent(QCloseEvent *ev)
{
    if (trabalhando_) {
        ev->ignore();
        return;
    }
    FormBase::closeEvent(ev);
}

QLineEdit *FormBackUpBase::caixaInformativa(const char *nome, const QString &dica)
{
    auto *c = new QLineEdit(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setReadOnly(true);
    // Click focus keeps the box out of the Tab order but still lets its text be selected and
    // copied.
    c->setFocusPolicy(Qt::ClickFocus);
    caixaDeCaminho(c, dica);
    QPalette p = c->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    c->setPalette(p);
    return c;
}

QLabel *FormBackUpBase::rotulo(const QString &texto, bool negrito)
{
    auto *l = new QLabel(texto, this);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

bool FormBackUpBase::eventFilter(QObject *obj, QEvent *ev)
{
    // Runs whenever the focus arrives, so returning to an option that is already checked takes it
    // up again.
    if (ev->type() == QEvent::FocusIn) {
        if (obj == optSis_ || obj == optA_ || obj == optOutro_) {
            auto *o = static_cast<QRadioButton *>(obj);
            o->setChecked(true);
            opcaoComFoco(o);
        } else if (auto *c = qobject_cast<QLineEdit *>(obj)) {
            // Not selected on the spot, because the mouse press that brings the focus then places
            // the cursor and would drop the selection. The focus is tested again as it may have
            // moved on by then.
            adia(c, [c] { if (c->hasFocus()) c->selectAll(); });
        }
    }
    return FormBase::eventFilter(obj, ev);
}

} // namespace kelmo
