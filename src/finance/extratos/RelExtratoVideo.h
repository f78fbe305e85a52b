#pragma once
#include "finance/extratos/ExtratoRegras.h"
#include "ui/patterns/FormularioVideo.h"

class QLabel;
class QLineEdit;

namespace kelmo {

// A bank statement on screen: the twin of a selection form, showing the account
// and period it was opened on, the statement's list and a print of its own (the
// list and the print have layouts of their own). The list is the twin's listing;
// the print button reads the statement again and prints its pages.
class RelExtratoVideo : public FormularioVideo {
    Q_OBJECT
public:
    // `largura`: the window's width in twips; `cabecas`: the heads over an entry's
    // first line (the second line's "Número" and "Observações" are added).
    RelExtratoVideo(AppContext &ctx, QWidget *parent, const QString &nome, int largura,
                    const QList<Cabeca> &cabecas);

    // The selection form's account and period; set before the viewer is shown.
    void setSelecao(const extratos::Selecao &s);
    const extratos::Selecao &selecao() const { return selecao_; }

    QLineEdit *TxtDataInicial, *TxtDataFinal;
    QLabel *LblBanco, *LblAgencia, *LblConta;

    // Where the print button prints (a test's recorder); the application's printer
    // when null.
    ImpressaoPagina *destinoImpressao = nullptr;

    // CmdImpressora: the account of the selection form and the dates of the
    // viewer's own boxes; false when a read or the printer failed (reported).
    bool imprimeExtrato();

    // A head over the list's character columns `de` to `ate`, standing over them as
    // their text stands in them (`lado`).
    static Cabeca cabeca(const QString &texto, int de, int ate, Qt::Alignment lado = Qt::AlignHCenter);

protected:
    virtual std::unique_ptr<Listagem> criaListagem(const extratos::Selecao &s) = 0;
    // Reads the statement and prints its pages (the end of the document is left to the caller).
    virtual DbStatus imprimeEm(ImpressaoPagina &p, const extratos::Selecao &s) = 0;

private:
    extratos::Selecao selecao_;
};

// Prints a statement through `corpo` as one document named `trabalho`, on `destino`
// or the application's printer when null: a failing read or printer is shown and the
// job dropped; true when the pages went to the printer.
bool imprimeExtratoEm(AppContext &ctx, ImpressaoPagina *destino, const QString &trabalho,
                      const std::function<DbStatus(ImpressaoPagina &)> &corpo);

// A listing that emits the lines a function builds from the database.
class ListagemExtrato : public Listagem {
public:
    using Linhas = std::function<DbResult<QStringList>()>;
    ListagemExtrato(QString legenda, Linhas linhas) : legenda_(std::move(legenda)), linhas_(std::move(linhas)) {}
    QString legenda() const override { return legenda_; }
    void cabecalho(ImpressaoPagina &) override {}
    DbStatus constroi(SaidaListagem &saida) override;

private:
    QString legenda_;
    Linhas linhas_;
};

} // namespace kelmo
