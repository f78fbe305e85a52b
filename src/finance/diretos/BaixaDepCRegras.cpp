/*
 * Holds the rules of the direct bank posting apart from its widgets: what the form opens with, how
 * date and amount texts are normalised, which boxes must be filled, and the write itself. The form
 * copies its boxes into a Tela, runs checa over it and hands the same Tela to
 * LancamentoDireto::grava. There one transaction covers the look-up of the history's sign, the
 * document number, the entry built by entrada and the ledger's post, with the commit last. Every
 * early return leaves before a successful commit, so a Postagem says Feito only for a committed
 * posting.
 */
#include "finance/diretos/BaixaDepCRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Mensagens.h"
#include "core/Formatacao.h"
#include "core/Validacoes.h"
#include "finance/ledger/DocumentNumbers.h"
#include "platform/Clock.h"

namespace kelmo::diretos {

// ---------------------------------------------------------------- opening

Abertura abertura(const QString &modo, const QString &data, const QString &valor)
{
    Abertura a;
    if (modo == ModoCaixa) {
        const QString v = valorFormatado(valor);
        a.valor = v.isEmpty() ? valor : v;
        a.data = data;
    } else if (modo == ModoCheque) {
        // The settlement hands over no amount: the box opens empty for the sum deposited.
        a.data = data;
    } else {
        // An unknown word leaves all three optionals unset, so the form writes none of its boxes;
        // the company default belongs to the two known modes only.
        return a;
    }
    // Both known modes have set the date by now, so the dereference holds. An empty text becomes
    // the mask, because that is the value checa compares with.
    if (a.data->isEmpty())
        a.data = DataVazia;
    a.empresa = EmpresaPadrao;
    return a;
}

// ---------------------------------------------------------------- field entry

QDate dataDe(const QString &texto)
{
    // A day that does not exist, such as 31/02/2024, gives an invalid QDate instead of rolling
    // over, so callers test isValid().
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

// With hoje in 2024, "05/03/24__" has the year part "24__", which is no number, so the text is
// rebuilt as "05/03/" + "20" + "24" and checked as 05/03/2024. The century is taken from hoje
// whatever the two digits are: "99" gives 2099.
DataAoEnter dataAoEnter(const QString &texto, const QDate &hoje)
{
    DataAoEnter r;
    const QString ano = texto.mid(6, 4);
    bool anoCompleto = false;
    ano.toInt(&anoCompleto);
    // The length counts too, since toInt alone would accept a short year such as "24".
    anoCompleto = anoCompleto && ano.size() == 4;
    QString completo = texto;
    if (!anoCompleto)
        completo = texto.left(6) + QString::number(hoje.year()).left(2) + texto.mid(6, 2);
    if (!dataDe(completo).isValid()) {
        r.texto = DataVazia;
        return r;
    }
    r.texto = completo;
    r.valida = true;
    r.segue = anoCompleto;
    return r;
}

QString valorFormatado(const QString &texto)
{
    if (texto.isEmpty())
        return QString();
    const auto m = Money::parse(texto);
    return m ? m->format(2, true) : texto;
}

bool conciliarValido(const QString &texto)
{
    return texto == u"S" || texto == u"N";
}

// ---------------------------------------------------------------- checks

std::optional<Falta> checa(const Tela &t)
{
    const struct {
        bool falta;
        const char *caixa;
        const char *mensagem;
    } checagens[] = {
        {t.banco.isEmpty(), "TxtBanco", "O campo referente ao banco não deve ficar vazio."},
        {t.agencia.isEmpty(), "TxtAgencia", "O campo referente a agência não deve ficar vazio."},
        {t.conta.isEmpty(), "TxtConta", "O campo referente a conta corrente não deve ficar vazio."},
        {t.historico.isEmpty(), "TxtHistorico", "O campo referente ao histórico do lançamento não deve ficar vazio."},
        {t.data == DataVazia, "TxtData", "O campo referente a data não deve ficar vazio."},
        {t.valor.isEmpty() || t.valor == u"0,00", "TxtValor", "O campo referente ao valor não pode ser zerado."},
        {t.empresa.isEmpty(), "TxtEmpresa", "O campo referente a empresa não deve ficar vazio."},
        {t.grupo.isEmpty(), "TxtGrupo", "O campo referente ao grupo não deve ficar vazio."},
    };
    // The conditions were all worked out when the table was built; the loop returns the first that
    // holds, so the order of the rows decides which box the user is sent to first.
    for (const auto &c : checagens)
        if (c.falta)
            return Falta{QString::fromLatin1(c.caixa), QString::fromUtf8(c.mensagem)};
    return std::nullopt;
}

// ---------------------------------------------------------------- the posting

namespace {

Postagem falhou(const DbStatus &st)
{
    Postagem p;
    p.desfecho = Postagem::Desfecho::Falhou;
    p.status = st;
    return p;
}

Postagem recusado(const QString &mensagem, const QString &foco = QString())
{
    Postagem p;
    p.desfecho = Postagem::Desfecho::Recusado;
    p.mensagem = mensagem;
    p.foco = foco;
    return p;
}

QString focoDa(LedgerOutcome::Result r)
{
    switch (r) {
    case LedgerOutcome::Result::HistoryUnusable: return QStringLiteral("TxtHistorico");
    case LedgerOutcome::Result::AccountNotFound: return QStringLiteral("TxtConta");
    default: return QString();
    }
}

} // namespace

// The ledger is built on the same ctx.database() on which grava opens its transaction.
LancamentoDireto::LancamentoDireto(AppContext &ctx) : ledger(ctx.database(), ctx.clk()), ctx_(ctx) {}

LedgerEntry LancamentoDireto::entrada(const Tela &t, const QString &documento) const
{
    LedgerEntry e;
    e.banco = formataCodigo(t.banco, 3);
    e.descbanco = t.descbanco;
    e.agencia = t.agencia;
    e.descagencia = t.descagencia;
    e.conta = t.conta;
    e.descconta = t.descconta;
    e.historico = formataCodigo(t.historico, 3);
    e.deschistorico = t.deschistorico;
    e.documento = documento;
    e.data = dataDe(t.data);
    e.processamento = ctx_.today();
    e.valor = Money::parse(t.valor).value_or(Money());
    e.empresa = t.empresa;
    e.descempresa = t.descempresa;
    e.grupo = t.grupo;
    e.descgrupo = t.descgrupo;
    e.tipogrupo = t.tipogrupo;
    e.observacao = t.observacao;
    // Reconciled at once unless the box says "N", on the due date.
    e.conciliacao = t.conciliar == u"N" ? QStringLiteral("N") : QStringLiteral("S");
    if (e.conciliacao == u"S" && e.data.isValid())
        e.dataconciliacao = e.data;
    e.controle = QStringLiteral("");
    return e;
}

Postagem LancamentoDireto::grava(const Tela &t)
{
    // A date left partly typed is the user's to mend: refused, never tried as a write.
    if (!dataInteira(t.data))
        return recusado(TextoDataInvalida, QStringLiteral("TxtData"));
    Database &db = ctx_.database();
    Transaction tx(db);
    if (!tx.ok())
        return falhou(tx.status());

    // The sign of the posting, before anything is stored.
    const QString historico = formataCodigo(t.historico, 3);
    auto sinal = ledger.direction(QString(), historico);
    if (!sinal.ok())
        return falhou(sinal.status);
    if (DbStatus st = passo(Passo::Historico); !st.ok())
        return falhou(st);
    // The read itself worked here: no value means the history gives no usable sign. The
    // LedgerOutcome is filled by hand so that the refusal carries the ledger's own wording and
    // focoDa picks the history box.
    if (!sinal.value) {
        LedgerOutcome recusa;
        recusa.result = LedgerOutcome::Result::HistoryUnusable;
        recusa.historico = historico;
        return recusado(recusa.message(), focoDa(recusa.result));
    }

    // The number is drawn only after the sign is known, so an unusable history ends the posting
    // without touching the counter.
    DocumentNumbers numeros(db, ctx_.clk());
    const DocumentNumbers::Outcome numero = numeros.issue();
    if (numero.result == DocumentNumbers::Outcome::Result::Failed)
        return falhou(numero.status);
    if (!numero.ok())
        return recusado(numero.message());
    if (DbStatus st = passo(Passo::Numero); !st.ok())
        return falhou(st);

    const LedgerEntry e = entrada(t, numero.number.document);
    // An amount the box did not make whole fails as the write would.
    if (!Money::parse(t.valor))
        return falhou(DbStatus::error(DbCode::Other, QStringLiteral("Valor inválido: %1").arg(t.valor)));

    const LedgerOutcome postado = ledger.post(e);
    if (postado.result == LedgerOutcome::Result::Failed)
        return falhou(postado.status);
    if (!postado.done())
        return recusado(postado.message(), focoDa(postado.result));
    if (DbStatus st = passo(Passo::Lancamento); !st.ok())
        return falhou(st);
    if (DbStatus st = passo(Passo::Confirma); !st.ok())
        return falhou(st);
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(st);

    // The document number is handed back only from here, after the commit has succeeded.
    Postagem p;
    p.desfecho = Postagem::Desfecho::Feito;
    p.documento = numero.number.document;
    return p;
}

QString perguntaRegravar(const DbStatus &st)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro.") + crlf + u'\'' + motivoFalha(st) + u'\''
        + crlf + QStringLiteral("Deseja tentar a gravação novamento?");
}

} // namespace kelmo::diretos
