/*
 * Checks, stores and reads back payable titles, and keeps the supplier's card in LancFornecedor in
 * step with them. gravaTitulo writes the title and its card line in one transaction, the card last
 * because it is tied to the title by the final number. gravaTituloPerguntando repeats that save
 * under a key from registroDoTitulo. Saving does not call validaLancamento or verificaDocumento,
 * so the caller runs them beforehand. On the card, history 020 marks the title's own line and 021
 * its payments, and excluiFichaFornecedor relies on that mark.
 */
#include "finance/payables/TituloRegras.h"
#include "core/AppContext.h"
#include "finance/cheques/BaixaChequeRegras.h"
#include "finance/ledger/DocumentNumbers.h"

namespace kelmo::pagar {

namespace {
const QString kTitulos = QStringLiteral("ContaPagar");
const QString kFicha = QStringLiteral("LancFornecedor");
} // namespace

const char *const TextoDocumentoRepetido =
    "Atenção!!! Este número de documento para este fornecedor já se encontra cadastrado em nossos arquivos.";
const char *const FraseGravaTitulo = "Ocorreu um problema no salvamento deste lançamento.";

// Stops at the first field refused, so the order of the tests is the order in which the user is
// led through the form. An empty result means the entry is accepted.
std::optional<Recusa> validaLancamento(const Titulo &t)
{
    auto r = [](Campo c, const char *m) { return std::optional<Recusa>(Recusa{c, QString::fromUtf8(m)}); };
    if (t.controle.isEmpty())
        return r(Campo::Controle, "O campo referente ao código do lançamento não deve ficar vazio.");
    if (t.empresa.isEmpty())
        return r(Campo::Empresa, "O campo referente à empresa não deve ficar vazio.");
    if (t.documento.isEmpty())
        return r(Campo::Documento, "O campo referente ao número do documento não deve ficar vazio.");
    if (t.tipodoc.isEmpty())
        return r(Campo::TipoDoc, "O campo referente ao tipo de documento não deve ficar vazio.");
    if (t.fornecedor.isEmpty())
        return r(Campo::Fornecedor, "O campo referente ao fornecedor não deve ficar vazio.");
    if (t.grupo.isEmpty())
        return r(Campo::Grupo, "O campo referente ao grupo não deve ficar vazio.");
    if (!t.emissao.isValid())
        return r(Campo::Emissao, "O campo referente à data de emissão do documento não deve ficar vazio.");
    if (!t.processamento.isValid())
        return r(Campo::Processamento, "O campo referente à data de processamento não deve ficar vazio.");
    if (!t.vencimento.isValid())
        return r(Campo::Vencimento, "O campo referente à data de vencimento não deve ficar vazio.");
    // A missing amount and a zero one are refused alike; the first test also guards the
    // dereference in the second.
    if (!t.valor || t.valor->isZero())
        return r(Campo::Valor, "O campo referente ao valor não pode ser zerado.");
    if (t.autoriza.isEmpty())
        return r(Campo::Autoriza, "O campo referente ao autorizador da compra não deve ficar vazio.");
    return std::nullopt;
}

DbResult<qint64> novoControle(Database &db) { return proximoPeloMaior(db, kTitulos, QStringLiteral("Controle")); }

DbResult<std::optional<Row>> buscaTitulo(Database &db, const QString &controle)
{
    return db.table(kTitulos).seek(QStringLiteral("ContaPagar1"), {preenche(controle, 5)});
}

// Looks for another title with the same document, type and supplier and returns its Controle; an
// empty value with an ok status means there is none. The title's own row is passed over, so saving
// it again is no repetition. `t.controle` must come filled to five places, since only the row's
// number is filled here.
DbResult<std::optional<QString>> verificaDocumento(Database &db, const Titulo &t)
{
    auto r = db.table(kTitulos).rows(QStringLiteral("ContaPagar11"), {t.documento, t.tipodoc, t.fornecedor});
    if (!r.ok())
        return {std::nullopt, r.status};
    for (const Row &row : std::as_const(r.value)) {
        const QString c = row.text(QStringLiteral("Controle"));
        if (preenche(c, 5) != t.controle)
            return {c, {}};
    }
    return {std::nullopt, {}};
}

// For a title without payments only: it sets ValorAtual back to the full Valor and Baixado to "N"
// each time. The due date goes to the column named Data, and tituloDe reads it back from there.
Row linhaDe(const Titulo &t)
{
    return Row{{QStringLiteral("Controle"), t.controle},
               {QStringLiteral("Empresa"), t.empresa},
               {QStringLiteral("DescEmpresa"), t.descempresa},
               {QStringLiteral("Documento"), t.documento},
               {QStringLiteral("TipoDoc"), t.tipodoc},
               {QStringLiteral("DescTipoDoc"), t.desctipodoc},
               {QStringLiteral("Fornecedor"), t.fornecedor},
               {QStringLiteral("DescFornecedor"), t.descfornecedor},
               {QStringLiteral("Grupo"), t.grupo},
               {QStringLiteral("DescGrupo"), t.descgrupo},
               {QStringLiteral("Emissao"), ouNulo(t.emissao)},
               {QStringLiteral("Processamento"), ouNulo(t.processamento)},
               {QStringLiteral("Data"), ouNulo(t.vencimento)},
               {QStringLiteral("Valor"), ouNulo(t.valor)},
               {QStringLiteral("ValorAtual"), ouNulo(t.valor)},
               {QStringLiteral("Autoriza"), t.autoriza},
               {QStringLiteral("DescAutoriza"), t.descautoriza},
               {QStringLiteral("Observacao"), t.observacao},
               {QStringLiteral("QuantidadeParcelas"), t.quantidadeParcelas},
               {QStringLiteral("Baixado"), QStringLiteral("N")}};
}

// The reverse of linhaDe, so a column added to one belongs in the other. ValorAtual and Baixado
// are not carried over, nor are numeroGerado and documentoProposto set, which describe a new entry
// and not a stored row.
Titulo tituloDe(const Row &r)
{
    Titulo t;
    t.controle = r.text(QStringLiteral("Controle"));
    t.empresa = r.text(QStringLiteral("Empresa"));
    t.descempresa = r.text(QStringLiteral("DescEmpresa"));
    t.documento = r.text(QStringLiteral("Documento"));
    t.tipodoc = r.text(QStringLiteral("TipoDoc"));
    t.desctipodoc = r.text(QStringLiteral("DescTipoDoc"));
    t.fornecedor = r.text(QStringLiteral("Fornecedor"));
    t.descfornecedor = r.text(QStringLiteral("DescFornecedor"));
    t.grupo = r.text(QStringLiteral("Grupo"));
    t.descgrupo = r.text(QStringLiteral("DescGrupo"));
    t.emissao = r.date(QStringLiteral("Emissao"));
    t.processamento = r.date(QStringLiteral("Processamento"));
    t.vencimento = r.date(QStringLiteral("Data"));
    t.valor = valorDe(r.value(QStringLiteral("Valor")));
    t.autoriza = r.text(QStringLiteral("Autoriza"));
    t.descautoriza = r.text(QStringLiteral("DescAutoriza"));
    t.observacao = r.text(QStringLiteral("Observacao"));
    t.quantidadeParcelas = r.text(QStringLiteral("QuantidadeParcelas"));
    return t;
}

QString Gravacao::mensagem() const
{
    switch (fim) {
    case Fim::NaoEncontrado:
        return QStringLiteral("Atenção!!! Este título não se encontra mais cadastrado. Nada foi alterado.");
    case Fim::NaoAberto:
        return QStringLiteral("Atenção!!! Este título já recebeu pagamento e não pode mais ser alterado.");
    // A stored title and a failed save both give an empty text; for a failure the reason is in the
    // status.
    default:
        return QString();
    }
}

Gravacao gravaTitulo(AppContext &ctx, Titulo &t, bool novo, const InjetaFalha &falha)
{
    Database &db = ctx.database();
    auto falhou = [](const DbStatus &st) { return Gravacao{Gravacao::Fim::Falhou, st}; };
    Transaction tx(db);
    if (!tx.ok())
        return falhou(tx.status());
    // All the work is done on a copy. `t` is changed only after the commit, so a save that fails
    // can be repeated from the same input.
    Titulo gravado = t;
    gravado.controle = preenche(t.controle, 5);
    if (novo && t.numeroGerado > 0) {
        // The counter's row of the document number, in a savepoint: a failure to
        // store it does not stop the save. A value another workstation stored
        // meanwhile gives way to the next one while the document is the proposal.
        DocumentNumbers numeros(ctx);
        DocumentNumbers::Outcome o = numeros.store(t.numeroGerado);
        // A document number typed by the user is never replaced, even when the counter's value is
        // taken. If issue() fails as well, the document keeps the proposal and the save goes on.
        if (o.result == DocumentNumbers::Outcome::Result::Taken && t.documentoProposto) {
            o = numeros.issue();
            if (o.ok())
                gravado.documento = o.number.document;
        }
    }
    if (novo) {
        // The typed number is offered once. If 42 was typed and insereNumerado asks again,
        // novoControle answers; without this flag 42 would be offered at each turn. Text that is
        // not a number goes straight to novoControle.
        bool primeiro = true;
        bool ok = false;
        const qint64 digitado = gravado.controle.toLongLong(&ok);
        QString numero;
        DbStatus st = insereNumerado(
            db, kTitulos, QStringLiteral("ContaPagar1"), QStringLiteral("Controle"), 5,
            [&]() -> DbResult<qint64> {
                if (primeiro && ok) {
                    primeiro = false;
                    return {digitado, {}};
                }
                return novoControle(db);
            },
            linhaDe(gravado), numero);
        if (!st.ok())
            return falhou(st);
        // The number stored may differ from the one typed, and the card line below must carry the
        // stored one.
        gravado.controle = numero;
    } else {
        auto achado = buscaTitulo(db, gravado.controle);
        if (!achado.ok())
            return falhou(achado.status);
        if (!achado.value)
            return {Gravacao::Fim::NaoEncontrado, {}};
        // The row is read again under the lock because it may have been paid or removed since the
        // seek; the tests below are valid only on this second reading, hence the second
        // NaoEncontrado.
        auto preso = db.table(kTitulos).lockAndRead(achado.value->regId());
        if (!preso.ok())
            return falhou(preso.status);
        if (!preso.value)
            return {Gravacao::Fim::NaoEncontrado, {}};
        // The second test catches a title paid in part, whose Baixado may still be "N". Without
        // it, a title of 100 with 30 paid would be written back by linhaDe with a ValorAtual of
        // 100.
        if (preso.value->text(QStringLiteral("Baixado")) != QLatin1String("N")
            || valorDe(preso.value->value(QStringLiteral("ValorPago"))))
            return {Gravacao::Fim::NaoAberto, {}};
        DbStatus st = db.table(kTitulos).update(preso.value->regId(), linhaDe(gravado));
        if (!st.ok())
            return falhou(st);
    }
    // Lets `falha` stop the save between the two writes; the return comes before the commit, as it
    // does for a real error.
    if (DbStatus st = passo(falha, "titulo"); !st.ok())
        return falhou(st);
    if (DbStatus st = lancaFichaFornecedor(db, gravado); !st.ok())
        return falhou(st);
    if (DbStatus st = passo(falha, "ficha"); !st.ok())
        return falhou(st);
    if (DbStatus st = tx.commit(); !st.ok())
        return falhou(st);
    // Hands the final numbers to the caller, who may have proposed others.
    t.controle = gravado.controle;
    t.documento = gravado.documento;
    return {};
}

RegistroDaGravacao registroDoTitulo(const Titulo &t, bool novo)
{
    const QString valor = t.valor ? t.valor->format() : QString();
    // A new title leaves its number out of the key, because the number can change from one try to
    // the next; a title being altered is identified by it. ISO dates keep the key the same under
    // any regional setting.
    const QString chave = chaveDosCampos({novo ? QString() : preenche(t.controle, 5), t.empresa, t.documento,
                                          t.tipodoc, t.fornecedor, t.grupo, t.emissao.toString(Qt::ISODate),
                                          t.processamento.toString(Qt::ISODate),
                                          t.vencimento.toString(Qt::ISODate), valor, t.autoriza, t.observacao});
    const QString qual = novo ? QStringLiteral("do documento ") + t.documento : preenche(t.controle, 5);
    return {.nome = nomeDoRegistro(QStringLiteral("conta a pagar"), qual, t.valor, t.descfornecedor), .chave = chave};
}

Gravacao gravaTituloPerguntando(AppContext &ctx, Titulo &t, bool novo, const InjetaFalha &falha, QObject *dono)
{
    // The key is taken from `t` before the first try, which holds for the repeats because a failed
    // gravaTitulo leaves `t` as it was.
    return repete<Gravacao>(ctx, QString::fromUtf8(FraseGravaTitulo),
                            [&] { return gravaTitulo(ctx, t, novo, falha); }, dono, registroDoTitulo(t, novo));
}

DbStatus limpaTela(AppContext &ctx) { return cheques::limpaSelecao(ctx); }

// ---- the card

DbResult<qint64> proximoCodigoFicha(Database &db)
{
    // The index and the column are the same that both inserts below give to insereNumerado, so the
    // number proposed and the number stored belong to one sequence. Change them together.
    return proximoPeloUltimo(db, kFicha, QStringLiteral("LancFornecedor6"), QStringLiteral("Codigo2"), PrimeiraFicha);
}

// The comparison is on the exact four-character text: "0011" matches, "11" does not.
bool grupoSemFicha(const QString &grupo)
{
    return grupo == QLatin1String("0011") || grupo == QLatin1String("0012") || grupo == QLatin1String("0253");
}

// Writes the title's single 020 line, altering the one found under the title's number or inserting
// a new one. Processamento receives the due date here, not the title's processing date. Payment
// lines carry the same CodigoVenda, and gravaTitulo gets this far only with a title that has no
// payment recorded.
DbStatus lancaFichaFornecedor(Database &db, const Titulo &t)
{
    if (grupoSemFicha(t.grupo))
        return {};
    auto achado = db.table(kFicha).seek(QStringLiteral("LancFornecedor7"), {t.controle});
    if (!achado.ok())
        return achado.status;
    Row linha{{QStringLiteral("Cliente"), t.fornecedor},
              {QStringLiteral("DescCliente"), t.descfornecedor},
              {QStringLiteral("Valor"), ouNulo(t.valor)},
              {QStringLiteral("Processamento"), ouNulo(t.vencimento)},
              {QStringLiteral("Responsavel"), t.autoriza},
              {QStringLiteral("DescResponsavel"), t.descautoriza},
              {QStringLiteral("Historico"), QStringLiteral("020")},
              {QStringLiteral("DescHistorico"), QStringLiteral("Saldo a Receber")},
              {QStringLiteral("CodigoVenda"), t.controle},
              {QStringLiteral("Observacoes"), t.observacao}};
    // `linha` has no Codigo2, so an altered line keeps the number it was given when inserted.
    if (achado.value)
        return db.table(kFicha).update(achado.value->regId(), linha);
    QString numero;
    return insereNumerado(db, kFicha, QStringLiteral("LancFornecedor6"), QStringLiteral("Codigo2"), 6,
                          [&] { return proximoCodigoFicha(db); }, linha, numero);
}

// Always inserts, with no search for an earlier line: two payments of one title give two lines,
// each with its own Codigo2. An empty note becomes "Pagamento de Título".
DbStatus lancaPagamentoFornecedor(Database &db, const PagamentoFicha &p)
{
    Row linha{{QStringLiteral("Cliente"), p.fornecedor},
              {QStringLiteral("DescCliente"), p.descfornecedor},
              {QStringLiteral("Valor"), p.valor},
              {QStringLiteral("Processamento"), ouNulo(p.data)},
              {QStringLiteral("Responsavel"), p.autoriza},
              {QStringLiteral("DescResponsavel"), p.descautoriza},
              {QStringLiteral("Historico"), QStringLiteral("021")},
              {QStringLiteral("DescHistorico"), QStringLiteral("Pagamento Fornecedor")},
              {QStringLiteral("CodigoVenda"), p.controle},
              {QStringLiteral("Observacoes"),
               p.observacao.isEmpty() ? QStringLiteral("Pagamento de Título") : p.observacao}};
    QString numero;
    return insereNumerado(db, kFicha, QStringLiteral("LancFornecedor6"), QStringLiteral("Codigo2"), 6,
                          [&] { return proximoCodigoFicha(db); }, linha, numero);
}

// Takes away the line of one payment. False with an ok status means that no line matched; false
// with an error means that the read or the removal failed.
DbResult<bool> excluiFichaFornecedor(Database &db, const QString &controle, const QDate &data, Money valor)
{
    auto r = db.table(kFicha).rows(QStringLiteral("LancFornecedor7"), {controle});
    if (!r.ok())
        return {false, r.status};
    for (const Row &row : std::as_const(r.value)) {
        // The date is compared with Processamento, where lancaPagamentoFornecedor put the
        // payment's date, and a null Valor counts as zero. The history keeps the title's own 020
        // line out even when its date and amount agree.
        if (row.text(QStringLiteral("Historico")) == QLatin1String("021")
            && row.date(QStringLiteral("Processamento")) == data && ouZero(valorDe(row.value(QStringLiteral("Valor")))) == valor) {
            // Stops at the first match: with two payments of 50 on the same day, one line goes and
            // the other stays.
            DbStatus st = db.table(kFicha).remove(row.regId());
            return {st.ok(), st};
        }
    }
    return {false, {}};
}

} // namespace kelmo::pagar
