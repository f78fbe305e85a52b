#pragma once
#include "finance/payables/PagarComum.h"
#include <QList>

namespace kelmo {
struct AppContext;
}

// The payable titles apart from any widget: the header's check, the duplicate
// document, the numbering, the stored row, the save with its ledger-card row, and
// the card rows of the payments.
namespace kelmo::pagar {

// The header of a title as its boxes hold it, codes padded.
struct Titulo {
    QString controle; // "00000"
    QString empresa, descempresa;
    QString documento;
    QString tipodoc, desctipodoc;
    QString fornecedor, descfornecedor;
    QString grupo, descgrupo;
    QDate emissao, processamento, vencimento;
    std::optional<Money> valor;
    QString autoriza, descautoriza;
    QString observacao;
    QString quantidadeParcelas = QStringLiteral("01");
    // A document number drawn from the counter and not yet stored there (0: none),
    // stored with a new title; `documentoProposto` while the document box still shows
    // it untouched, so that a value another workstation stored meanwhile gives way
    // to the next one, written into the document too.
    qint64 numeroGerado = 0;
    bool documentoProposto = false;
};

// ---- the header's check

enum class Campo { Controle, Empresa, Documento, TipoDoc, Fornecedor, Grupo, Emissao, Processamento, Vencimento,
                   Valor, Autoriza };
struct Recusa {
    Campo campo;
    QString mensagem; // style 64
};
// The first box left empty (a date box that holds no date, a value that is absent
// or zero), or nothing when the header is complete.
std::optional<Recusa> validaLancamento(const Titulo &t);

// ---- numbering and reading

// The greatest title number plus one (1 on an empty table).
DbResult<qint64> novoControle(Database &db);
// The title of a number ("7" and "00007" alike).
DbResult<std::optional<Row>> buscaTitulo(Database &db, const QString &controle);
// Another title with the same document, type and supplier, when there is one: its
// number (the form shows it and warns with textoDocumentoRepetido).
DbResult<std::optional<QString>> verificaDocumento(Database &db, const Titulo &t);
extern const char *const TextoDocumentoRepetido;

// The entry fields of the stored row: both amounts from the title's value, open.
Row linhaDe(const Titulo &t);
Titulo tituloDe(const Row &r);

// ---- the save

struct Gravacao {
    enum class Fim {
        Gravado,
        NaoEncontrado, // alter: the title is no longer stored
        NaoAberto,     // alter: the title was paid (or partly) meanwhile
        Falhou,        // the database refused; nothing was written
    };
    Fim fim = Fim::Gravado;
    DbStatus status;
    bool jaGravada = false; // Gravado without saving: an earlier save not known then was stored
    bool falhou() const { return fim == Fim::Falhou; }
    bool feito() const { return fim == Fim::Gravado; }
    QString mensagem() const; // the refusal's text; empty for Gravado and Falhou
};

// Saves the title and its "020" card row in one transaction. New: stored under its
// number, or under the next free one when another workstation stored that number
// meanwhile (`t.controle` receives the number stored). Alter: the stored title is
// read again under its lock and must still be open; every entry field is rewritten.
Gravacao gravaTitulo(AppContext &ctx, Titulo &t, bool novo, const InjetaFalha &falha = {});
// The record a save of the title is for: a new bill (one title or a plan of
// installments, the same record) by what was typed, an altered title by its control
// too; named by its document or control, amount and supplier.
RegistroDaGravacao registroDoTitulo(const Titulo &t, bool novo);
// gravaTitulo, asking "Deseja tentar novamente?" after a failure, the transaction closed.
// With `dono` (the form), a save of its whose commit was not known is settled first:
// stored, the user is told so and it is Gravado with jaGravada, saving nothing again.
Gravacao gravaTituloPerguntando(AppContext &ctx, Titulo &t, bool novo, const InjetaFalha &falha = {},
                                QObject *dono = nullptr);
extern const char *const FraseGravaTitulo;

// The data side of clearing the screen: this workstation's chosen cheques are
// dropped (another workstation's choice stays).
DbStatus limpaTela(AppContext &ctx);

// ---- the supplier's ledger card

constexpr qint64 PrimeiraFicha = 500001;
// The last number of the card plus one; 500001 on an empty table or a last number
// that is none.
DbResult<qint64> proximoCodigoFicha(Database &db);
// The groups whose titles get no card row.
bool grupoSemFicha(const QString &grupo);
// The title's "020" row: the title's row of the card rewritten, or a new one.
DbStatus lancaFichaFornecedor(Database &db, const Titulo &t);

// What a payment's "021" row carries.
struct PagamentoFicha {
    QString controle;
    QString fornecedor, descfornecedor;
    QString autoriza, descautoriza; // the title's purchase authoriser
    QString observacao;             // the title's note
    Money valor;
    QDate data;
};
DbStatus lancaPagamentoFornecedor(Database &db, const PagamentoFicha &p);
// Removes one "021" row of the title with that date and amount; true when one went.
DbResult<bool> excluiFichaFornecedor(Database &db, const QString &controle, const QDate &data, Money valor);

} // namespace kelmo::pagar
