// Writing boxes from the program: the change handlers run and can tell the write
// from typing; the text is kept whole and the caret goes to the start.
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/CaixaLinhas.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/ValorInteiro.h"
#include "core/TableGateway.h"
#include "data/TextCompare.h"
#include <QLineEdit>
#include <QRegularExpression>
#include <type_traits>

namespace kelmo {

static const char *kEscrevendo = "kelmoEscritaDoPrograma";
static const char *kProposta = "kelmoPropostaDoPrograma";
static const char *kPropostaLigada = "kelmoPropostaLigada";
static const char *kEspera = "kelmoEsperaCodigo";
static const char *kTardia = "kelmoPropostaTardia";

namespace {

// An amount as the program shows it: digits, thousands points, a comma and the cents.
bool ehValorMostrado(const QString &texto)
{
    static const QRegularExpression valor(QStringLiteral("^-?\\d[\\d.]*,\\d\\d$"));
    return valor.match(texto).hasMatch();
}

template <class Caixa> void escreveEm(Caixa *box, const QString &texto)
{
    box->setProperty(kEscrevendo, true);
    box->setProperty(kProposta, QVariant());
    if constexpr (std::is_same_v<Caixa, QLineEdit>) {
        if (auto *m = qobject_cast<MaskedEdit *>(box))
            m->setTexto(texto);
        else
            box->setText(texto);
    } else {
        box->setText(texto);
    }
    box->setProperty(kEscrevendo, false);
    // The caret goes to the start, unless a change handler selected a part. An
    // amount written into the box the user is in ("0,00" after Enter, an amount
    // formatted) is selected whole instead: what is typed next replaces it, never
    // lands before its cents.
    if constexpr (std::is_same_v<Caixa, QLineEdit>) {
        if (box->hasFocus() && ehValorMostrado(box->text())) {
            box->selectAll();
            return;
        }
    }
    if (!box->hasSelectedText())
        box->setCursorPosition(0);
}

} // namespace

void escreve(QLineEdit *box, const QString &texto)
{
    escreveEm(box, texto);
    mostraValorInteiro(box);
}

namespace {

void ligaProposta(QLineEdit *box)
{
    if (box->property(kPropostaLigada).toBool())
        return;
    // Any later change, typed or written by other means, ends the proposal and the wait.
    box->setProperty(kPropostaLigada, true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        box->setProperty(kProposta, QVariant());
        box->setProperty(kTardia, QVariant());
        box->setProperty(kEspera, QVariant());
    });
}

} // namespace

void propoe(QLineEdit *box, const QString &codigo)
{
    // Into a box that waited for its code, or in place of a code proposed so, the
    // code comes late.
    const bool tardia = esperaCodigo(box) || propostaTardia(box);
    escreve(box, codigo);
    ligaProposta(box);
    if (codigo.isEmpty())
        return aguardaCodigo(box);
    box->setProperty(kProposta, codigo);
    box->setProperty(kTardia, tardia ? QVariant(true) : QVariant());
}

bool propostaIntocada(const QLineEdit *box)
{
    const QVariant p = box->property(kProposta);
    return p.isValid() && !box->text().isEmpty() && box->text() == p.toString();
}

bool renovaProposta(QLineEdit *box, const std::function<QString()> &proposta)
{
    if (!propostaIntocada(box))
        return false;
    propoe(box, proposta());
    return true;
}

void aguardaCodigo(QLineEdit *box)
{
    if (!box->text().isEmpty())
        return;
    ligaProposta(box);
    box->setProperty(kEspera, true);
}

void aguardaSeCodigo(QWidget *box)
{
    auto *e = qobject_cast<QLineEdit *>(box);
    if (e && e->property(kPropostaLigada).toBool())
        aguardaCodigo(e);
}

bool esperaCodigo(const QLineEdit *box)
{
    return box->property(kEspera).toBool() && box->text().isEmpty();
}

bool propostaTardia(const QLineEdit *box)
{
    return box->property(kTardia).toBool() && propostaIntocada(box);
}

void escreve(CaixaLinhas *box, const QString &texto)
{
    escreveEm(box, texto);
}

void mostraGuardado(QLineEdit *box, const QString &guardado)
{
    const QString texto = storedSpelling(box->text(), guardado);
    if (texto != box->text())
        escreve(box, texto);
}

bool escritaDoPrograma(const QLineEdit *box)
{
    return box->property(kEscrevendo).toBool();
}

bool escritaDoPrograma(const CaixaLinhas *box)
{
    return box->property(kEscrevendo).toBool();
}

bool cliqueSelecionaValor(const QLineEdit *box)
{
    // The program's writes (setText) leave the box unmodified; typing, pasting and
    // undoing mark it modified.
    if (!box->inputMask().isEmpty() || box->isModified())
        return false;
    static const QRegularExpression zero(QStringLiteral("^0,0+$"));
    static const QRegularExpression valor(QStringLiteral("^-?\\d[\\d.]*,\\d+$"));
    return zero.match(box->text()).hasMatch() || (box->isReadOnly() && valor.match(box->text()).hasMatch());
}

bool caretNoFim(const QLineEdit *box)
{
    return !escritaDoPrograma(box) && box->cursorPosition() == box->text().size();
}

bool caretNoFim(const CaixaLinhas *box)
{
    return !escritaDoPrograma(box) && box->cursorPosition() == box->text().size();
}

} // namespace kelmo
