#pragma once
#include "finance/impcheque/LayoutChequeRegras.h"
#include "platform/ImpressaoPagina.h"
#include <QSizeF>
#include <functional>
#include <memory>
#include <vector>

namespace kelmo {
struct AppContext;
}

namespace kelmo::impcheque {

// Where the cheque's documents go. Each printed item (the cheque, its back, each
// copy) is a document of its own, started here, then ended or abandoned.
class ImpressoraCheque {
public:
    virtual ~ImpressoraCheque() = default;
    // A new, empty document named `nome` (the job's name on the printer); it lives at
    // least until the next one is started.
    virtual ImpressaoPagina &novoDocumento(const QString &nome) = 0;
    // Gives the document a paper of its own size; false when the printer cannot take it.
    virtual bool papel(ImpressaoPagina &p, QSizeF papel) { return p.setTamanhoPapel(papel); }
    // Ends the document, which sends the page: false with the reason when the printer refuses it.
    virtual bool termina(ImpressaoPagina &p, QString *erro) { return p.fimDocumento(erro); }
};

// The application's printer, which printer setup configures (paper, or a PDF file).
class ImpressoraAplicacao : public ImpressoraCheque {
public:
    explicit ImpressoraAplicacao(AppContext &ctx) : ctx_(ctx) {}
    ImpressaoPagina &novoDocumento(const QString &nome) override;

private:
    AppContext &ctx_;
    std::unique_ptr<ImpressaoPagina> atual_;
};

// Records every document on the recording page printer and keeps them all; a
// document can be made to fail, as a printer that refuses the page or the paper.
class ImpressoraGravadora : public ImpressoraCheque {
public:
    ImpressaoPagina &novoDocumento(const QString &nome) override;
    bool papel(ImpressaoPagina &p, QSizeF papel) override;
    bool termina(ImpressaoPagina &p, QString *erro) override;

    std::vector<std::unique_ptr<ImpressaoPagina>> documentos; // in the order started
    QList<int> falhaNoFim;   // documents (1 = the first started) the printer refuses
    QList<int> recusaPapel;  // documents whose paper the printer cannot take
    QString erroFalha = QStringLiteral("A impressora não está respondendo.");
    // The documents that went to the printer.
    QList<const ImpressaoPagina *> impressos() const;

private:
    int numero(const ImpressaoPagina &p) const;
};

// The error numbers the copy's message is keyed on: a printer that cannot take the
// page settings, and a printer that refused the job.
constexpr int ErroConfiguracaoImpressora = 484;
constexpr int ErroImpressora = 482;

// The messages of the printing, as shown.
QString textoFalhaImpressora(const QString &descricao);     // cheque and back
QString textoFalhaCopia(int numero, const QString &descricao);
QString textoSemLayout(const QString &banco);
QString textoExtensoNaoCabe(const QString &banco);
QString textoSemExtenso();

// Why a cheque cannot be printed on its bank's form: "" when it can.
QString recusaCheque(const DadosCheque &d, const Preparo &p);

// Prints the cheque on the bank's pre-printed form, one document. A printer failure
// is reported, the document abandoned, and false returned.
bool ImprimeCheque(AppContext &ctx, ImpressoraCheque &impressora, const DadosCheque &d);
// Prints the note on the back of the cheque, one document; a failure as the cheque's.
bool ImprimeVerso(AppContext &ctx, ImpressoraCheque &impressora, const QString &observacao);
// Prints one copy on plain paper, one document of its own page size. A printer that
// cannot take the page, or fails, is reported, the document abandoned, and false returned.
bool ImprimeCopia(AppContext &ctx, ImpressoraCheque &impressora, const DadosCheque &d, const ChequeImpresso &c);

// The city of the account's agency, sought again by bank and agency number as typed:
// the agency's city when found; otherwise (an empty agency, none found, or a
// database error, which is shown) `atual` is kept.
QString cidadeDaAgencia(AppContext &ctx, const QString &banco, const QString &agencia, const QString &atual);

// What a run of the printing dialogue did.
struct ResultadoImpressao {
    QString cidadeAgencia; // the agency's city as sought again: the form keeps it in CidadeAgencia
    DadosCheque dados;     // the print record, completed by the layout
    Preparo preparo;
    bool chequeImpresso = false;
    bool versoImpresso = false;
    int copias = 0;        // copies that went to the printer
};

// The printing dialogue of the cheque form: its print button, and the print step
// after each save. It asks whether to fill in the payee, refreshes the agency's city
// (`saidaAgencia`, the form's leave step of the agency box, gives it back; without
// it the agency is sought here), builds the print record, asks about the post-date
// mark of a post-dated cheque, completes the record by the bank's layout, offers
// the cheque (refused with a message when its bank has no layout or its amount in
// words does not fit the form), the note on the back (when there is one) and as
// many copies as wanted. A failed print is reported and the questions go on.
ResultadoImpressao DialogoImpressaoCheque(AppContext &ctx, const ChequeImpresso &cheque, ImpressoraCheque &impressora,
                                          const std::function<QString()> &saidaAgencia = {});
// The same on the application's printer.
ResultadoImpressao DialogoImpressaoCheque(AppContext &ctx, const ChequeImpresso &cheque,
                                          const std::function<QString()> &saidaAgencia = {});

} // namespace kelmo::impcheque
