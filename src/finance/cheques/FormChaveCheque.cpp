/*
 * Builds and drives the boxes that identify a received cheque, together with its issuer. Enter on
 * the bank or agency box looks the value up, offers to register an unknown one and moves the focus
 * down the key; leaving the box repeats the lookup without the offer and empties a value not
 * found. Enter on the account fills in the issuer from that account's first cheque. Keys also
 * travel to and from other screens through the shared state in ctx().st. The two build methods
 * must run before dicasChave, ligaChave and the handlers, since the box pointers are null until
 * then.
 */
#include "finance/cheques/FormChaveCheque.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/bancos/AgenciaRegras.h"
#include "finance/bancos/BancoRegras.h"
#include "finance/cheques/ChequeRegras.h"
#include "finance/contas/ChaveConta.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MaskedEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

void FormChaveCheque::constroiChave(int top, const QString (&rotulos)[4])
{
    const int lx = 240, cx = 1740;
    // Row n starts n * 360 twips under the first: with top at 500, linha(2) is 500 + 720 = 1220.
    auto linha = [top](int n) { return top + n * 360; };
    rotulo(rotulos[0], QStringLiteral("Banco....:"), lx, linha(0) + 30, 1440);
    TxtBanco = caixa(QStringLiteral("TxtBanco"), 3, cx, linha(0), 540);
    CmdPesquisa3 = botaoPesquisa(QStringLiteral("CmdPesquisa3"), cx + 570, linha(0), 420, 315);
    LblDescBanco = rotulo(QStringLiteral("LblDescBanco"), QString(), cx + 1050, linha(0) + 30, 2400);

    rotulo(rotulos[1], QStringLiteral("Agência..:"), lx, linha(1) + 30, 1440);
    TxtAgencia = caixa(QStringLiteral("TxtAgencia"), 10, cx, linha(1), 1380);
    CmdPesquisa4 = botaoPesquisa(QStringLiteral("CmdPesquisa4"), cx + 1410, linha(1), 420, 315);
    LblDescAgencia = rotulo(QStringLiteral("LblDescAgencia"), QString(), cx + 1890, linha(1) + 30, 3400);

    rotulo(rotulos[2], QStringLiteral("Conta....:"), lx, linha(2) + 30, 1440);
    TxtConta = caixa(QStringLiteral("TxtConta"), 15, cx, linha(2), 1980);

    rotulo(rotulos[3], QStringLiteral("N Cheque.:"), lx, linha(3) + 30, 1440);
    TxtCheque = caixa(QStringLiteral("TxtCheque"), 8, cx, linha(3), 1140);
    CmdCheque = botaoPesquisa(QStringLiteral("CmdCheque"), cx + 1170, linha(3), 420, 315);
}

void FormChaveCheque::constroiEmitente(int top, const QString &nome)
{
    const int lx = 240, cx = 1740;
    rotulo(nome, QStringLiteral("Emitente.:"), lx, top + 30, 1440);
    TxtEmitente = caixa(QStringLiteral("TxtEmitente"), 50, cx, top, 5100);
    // Both buttons have this form as parent, so Qt makes them exclude each other; another radio
    // button placed directly on the form would join the same group.
    OptCpf = new QRadioButton(QStringLiteral("CPF/"), this);
    OptCpf->setObjectName(QStringLiteral("OptCpf"));
    place(OptCpf, lx, top + 360, 750, 315);
    OptCnpj = new QRadioButton(QStringLiteral("CNPJ"), this);
    OptCnpj->setObjectName(QStringLiteral("OptCnpj"));
    place(OptCnpj, lx + 750, top + 360, 690, 315);
    // The checked button and the mask of the box below both start on CPF. escolheMascara does not
    // touch the buttons, so code that changes the kind has to set both.
    OptCpf->setChecked(true);
    TxtCnpj = caixaMascara(QStringLiteral("TxtCnpj"), MaskedEdit::Cpf, cx, top + 360, 1900);
}

void FormChaveCheque::dicasChave()
{
    const std::pair<QWidget *, const char *> dicas[] = {
        {TxtBanco, "Digite aqui o banco ou Pressione <Enter> p/ consultar."},
        {TxtAgencia, "Digite aqui a agência ou Pressione <Enter> p/ consultar."},
        {TxtConta, "Digite aqui o nº da conta corrente."},
        {TxtCheque, "Digite aqui o nº do cheque ou Pressione <Enter> p/ pesquisar."},
        {CmdPesquisa3, "Abre uma janela de consulta de bancos cadastrados."},
        {CmdPesquisa4, "Abre uma janela de consulta de agências cadastradas."},
        {CmdCheque, "Abre uma janela de consulta de cheques deste emitente cadastrados."},
    };
    for (const auto &[w, d] : dicas)
        setDica(w, QString::fromUtf8(d));
}

void FormChaveCheque::ligaChave()
{
    // Bank.
    aoClicar(TxtBanco, [this] {
        // An agency and an account belong to a bank, so starting a new bank by a click empties
        // them too.
        for (QLineEdit *e : {TxtBanco, TxtAgencia, TxtConta})
            escreve(e, QString());
        LblDescBanco->clear();
        LblDescAgencia->clear();
    });
    aoMudar(TxtBanco, [this](const QString &t) {
        if (t.isEmpty()) {
            // A nonzero limpando_ holds the clearing back, so a routine that empties the boxes
            // itself can raise it and not be called again from here.
            if (!limpando_) {
                LimpaCamposBanco();
                LblDescBanco->clear();
                LblDescAgencia->clear();
            }
            return;
        }
        // A text that fails the number test is dropped whole, not just its last character.
        if (!ehNumero(t))
            escreve(TxtBanco, QString());
    });
    aoEnter(TxtBanco, [this] { TxtBanco->text().isEmpty() ? pesquisaBanco() : enterBanco(); });
    aoSair(TxtBanco, [this] { saiBanco(); });

    // Agency.
    aoClicar(TxtAgencia, [this] {
        escreve(TxtAgencia, QString());
        LblDescAgencia->clear();
    });
    aoMudar(TxtAgencia, [this](const QString &t) {
        if (t.isEmpty() && !limpando_) {
            LblDescAgencia->clear();
            LimpaCamposAgencia();
        }
    });
    aoEnter(TxtAgencia, [this] { TxtAgencia->text().isEmpty() ? pesquisaAgencia() : enterAgencia(); });
    aoSair(TxtAgencia, [this] { saiAgencia(); });

    // Account.
    aoMudar(TxtConta, [this](const QString &t) {
        if (t.isEmpty() && !limpando_)
            LimpaCamposConta();
    });
    aoEnter(TxtConta, [this] { enterConta(); });
}

// ---------------------------------------------------------------- bank

bool FormChaveCheque::achaBanco()
{
    // Rewritten before the search, so the box and the key searched are the same text: a typed 1 is
    // looked up as 001.
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    auto r = bancos::buscaBanco(ctx(), TxtBanco->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (r.value)
        LblDescBanco->setText(r.value->text(QStringLiteral("abreviacao")));
    return r.value.has_value();
}

void FormChaveCheque::enterBanco()
{
    if (achaBanco())
        return TxtAgencia->setFocus();
    // Asked before the box is emptied, so the number in question is still in it while the user
    // decides.
    const bool sim = perguntaPendente(QStringLiteral("ATENÇÃO!!! Este banco não está cadastro. Deseja cadastrar?"));
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    if (!sim)
        return TxtBanco->setFocus();
    escreve(TxtBanco, contas::cadastraBanco(ctx()));
    // The code already came back as the result; left in the shared state, it would still be there
    // for the next screen that reads it.
    ctx().st.CodBanco.clear();
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    // Searched again after registering: this fills in the abbreviation, and the focus moves on
    // only if the bank is now found.
    if (achaBanco())
        TxtAgencia->setFocus();
}

void FormChaveCheque::pesquisaBanco()
{
    escreve(TxtBanco, QString());
    LblDescBanco->clear();
    escreve(TxtBanco, bancos::numeroBanco(contas::pesquisaBanco(ctx())));
    // Empty here means that the lookup brought back no bank.
    if (TxtBanco->text().isEmpty())
        return TxtBanco->setFocus();
    if (achaBanco())
        TxtAgencia->setFocus();
}

void FormChaveCheque::saiBanco()
{
    if (TxtBanco->text().isEmpty())
        return;
    if (!achaBanco())
        escreve(TxtBanco, QString());
}

// ---------------------------------------------------------------- agency

bool FormChaveCheque::achaAgencia()
{
    auto r = bancos::buscaAgencia(ctx(), TxtBanco->text(), TxtAgencia->text());
    if (!r.ok()) {
        mostraErro(ctx(), r.status);
        return false;
    }
    if (r.value) {
        // Later reads take the agency from this box, so it is given the stored spelling in place
        // of the typed one.
        mostraGuardado(TxtAgencia, r.value->text(QStringLiteral("agencia")));
        LblDescAgencia->setText(r.value->text(QStringLiteral("nome")));
    }
    return r.value.has_value();
}

// Follows the same course as enterBanco, with the agency searched and registered under the bank in
// TxtBanco.
void FormChaveCheque::enterAgencia()
{
    if (achaAgencia())
        return TxtConta->setFocus();
    const bool sim = perguntaPendente(QStringLiteral("ATENÇÃO!!! Esta agência não está cadastra. Deseja cadastrar?"));
    escreve(TxtAgencia, QString());
    LblDescAgencia->clear();
    if (!sim)
        return TxtAgencia->setFocus();
    // The agency register hands back an agency stored there as new as well.
    escreve(TxtAgencia, contas::cadastraAgencia(ctx(), TxtBanco->text()));
    ctx().st.CodAgencia.clear();
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
}

void FormChaveCheque::pesquisaAgencia()
{
    LblDescAgencia->clear();
    // Written even when the lookup returns nothing, which empties the box and keeps the focus on
    // it.
    escreve(TxtAgencia, contas::pesquisaAgencia(ctx(), TxtBanco->text()));
    if (TxtAgencia->text().isEmpty())
        return TxtAgencia->setFocus();
    if (achaAgencia())
        TxtConta->setFocus();
}

void FormChaveCheque::saiAgencia()
{
    if (TxtAgencia->text().isEmpty())
        return;
    if (!achaAgencia())
        escreve(TxtAgencia, QString());
}

// ---------------------------------------------------------------- account and cheque

void FormChaveCheque::enterConta()
{
    if (TxtConta->text().isEmpty())
        return TxtConta->setFocus();
    AppState &st = ctx().st;
    // These three stay set when the method ends, whereas abrePesquisaCheque clears them. The
    // agency loses the blanks at its ends; the account is taken as typed.
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = TxtAgencia->text().trimmed();
    st.CodConta = TxtConta->text();
    auto r = cheques::primeiroDaConta(ctx(), st.CodBanco, st.CodAgencia, st.CodConta);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        const Row &c = *r.value;
        escreve(TxtEmitente, c.text(QStringLiteral("correntista")));
        // A cheque marked neither CNPJ nor CPF leaves the buttons, mask and document as they are;
        // if both marks are set, CNPJ wins.
        if (c.yes(QStringLiteral("cgc")) || c.yes(QStringLiteral("cpf"))) {
            const bool cnpj = c.yes(QStringLiteral("cgc"));
            (cnpj ? OptCnpj : OptCpf)->setChecked(true);
            // The mask changes before the text is written, because the two kinds differ in
            // punctuation and length: 18 characters for a CNPJ, 14 for a CPF.
            escolheMascara(cnpj);
            escreve(TxtCnpj, c.text(QStringLiteral("cgccpf")));
        }
        // Runs once the issuer boxes are filled, so an override can read them; a focus it sets is
        // replaced by the move to TxtCheque below.
        contaConhecida();
    }
    TxtCheque->setFocus();
}

void FormChaveCheque::escolheMascara(bool cnpj)
{
    TxtCnpj->setMascara(QString::fromLatin1(cnpj ? MaskedEdit::Cnpj : MaskedEdit::Cpf));
    TxtCnpj->setFixedWidth(tw(cnpj ? 2415 : 1900));
}

QString FormChaveCheque::abrePesquisaCheque()
{
    AppState &st = ctx().st;
    st.CodBanco = TxtBanco->text();
    st.CodAgencia = TxtAgencia->text().trimmed();
    st.CodConta = TxtConta->text();
    // Emptied first, so that a number left from earlier is not taken for a choice made in the
    // lookup.
    st.NumCheque.clear();
    ctx().nav().showModal(QStringLiteral("PesquisaChequeRecebido"));
    // Copied before the shared state is cleared. With nothing chosen it is empty, and writing it
    // empties the number box as well.
    const QString numero = st.NumCheque;
    st.NumCheque.clear();
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    escreve(TxtCheque, numero);
    return TxtCheque->text();
}

DbResult<std::optional<Row>> FormChaveCheque::buscaChave()
{
    escreve(TxtBanco, bancos::numeroBanco(TxtBanco->text()));
    auto r = cheques::buscaCheque(ctx(), TxtBanco->text(), TxtAgencia->text(), TxtConta->text(), TxtCheque->text());
    // A failed read or a key not found leaves the agency, account and number as typed; the caller
    // tells the two cases apart by the result.
    if (r.ok() && r.value) {
        // The key as the cheque stores it, where the boxes spell it in another letter case.
        mostraGuardado(TxtAgencia, r.value->text(QStringLiteral("Agencia")));
        mostraGuardado(TxtConta, r.value->text(QStringLiteral("conta")));
        // buscaCheque can also match the number without the blanks at its ends, so here the stored
        // text may differ in more than letter case.
        mostraGuardado(TxtCheque, r.value->text(QStringLiteral("cheque")));
    }
    return r;
}

void FormChaveCheque::cpfVazio()
{
    // The qualified name calls this class's version even where a derived form overrides
    // escolheMascara, so nothing beyond the mask and the width changes. It comes before the empty
    // text, which is written in the CPF pattern.
    FormChaveCheque::escolheMascara(false);
    escreve(TxtCnpj, cheques::CpfVazio);
}

} // namespace kelmo
