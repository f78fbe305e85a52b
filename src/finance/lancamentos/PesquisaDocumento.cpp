// The two entry lookups of the bank-account entry screen: the entries of one
// account and one history (PesquisaDocumento), and the entries of one account under
// every history (PesquisaDocumentoG). One lookup of a plain list under three options
// and one line builder; each lookup reads its rows with its own bound query, in
// batches, so that five years of entries show their first lines at once.
#include "core/AppContext.h"
#include "core/Navigator.h"
#include "finance/comum/PesquisaLinhas.h"
#include "finance/lancamentos/LancamentoRegras.h"
#include "ui/patterns/LookupDialog.h"
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace lancamentos;

class PesquisaDocumentoBase : public LookupDialog {
public:
    PesquisaDocumentoBase(AppContext &ctx, QWidget *parent, const QString &nome, bool geral)
        : LookupDialog(ctx, parent, spec(nome, geral))
    {
        const LetraPesquisa letra;
        for (QRadioButton *b : opcoes()) {
            QFont f = letra.negrito;
            f.setUnderline(b->font().underline());
            b->setFont(f);
        }
        listaLinhas()->setFont(letra.lista);
        CmdVoltar->setIcon({});
        CmdVoltar->setText(QStringLiteral("Voltar"));

        // The column captions stand over the columns of the lines.
        struct Titulo {
            const char *nome, *texto, *dica;
            int posicao; // character of the line where the column begins (the first is 1)
        };
        const int d = geral ? 25 : 0;
        QList<Titulo> titulos;
        if (geral)
            titulos << Titulo{"Label6", "Histórico", nullptr, 1};
        titulos << Titulo{"Label8", "Nº Documento", "Esta coluna informa o nº do documento.", d + 1}
                << Titulo{"Label1", "Data Proces.", "Esta coluna informa a data de processamento do documento.", d + 14}
                << Titulo{"Label2", "Data Venc.", "Esta coluna informa a data de vencimento do documento.", d + 27}
                << Titulo{"Label3", "Baixado", "Esta coluna informa se o documento já foi baixado ou conciliado.",
                          d + 39}
                << Titulo{"Label4", "Valor", "Esta coluna informa o valor do documento.", d + 48}
                << Titulo{"Label5", "Proced.",
                          "Esta coluna informa se o doc. foi digitado no conta corrente 'CC' ou contas a pagar 'CP'.",
                          d + 62};
        for (const Titulo &t : titulos) {
            QLabel *l = tituloColuna(this, letra, t.nome, QString::fromUtf8(t.texto), t.posicao, 600, 13);
            if (t.dica)
                setDica(l, QString::fromUtf8(t.dica));
        }
    }

private:
    static LookupSpec spec(const QString &nome, bool geral)
    {
        const LetraPesquisa letra;
        const int larguraLista = letra.larguraLista(geral ? 90 : 65);
        const int largura = larguraLista + 240;
        LookupSpec s;
        s.nome = nome;
        s.largura = largura;
        s.altura = 5295;
        s.lista = QStringLiteral("LstDocumento");
        s.caixaDeLista = true;
        s.listaRect = QRect(120, 900, larguraLista, 3000);
        s.mensagemRect = QRect(0, 3960, largura, 255);
        s.voltarRect = QRect((largura - 855) / 2, 4320, 855, 615);
        s.label1Rect = QRect();
        s.molduraOpcoes = QRect(120, 60, larguraLista, 435);
        const int terco = larguraLista / 3;
        // In the order of Opcao.
        s.opcoes = {{QStringLiteral("OptNConciliado"), QStringLiteral("Documentos não Conciliados"),
                     QStringLiteral("Seleciona todos os registros que não foram conciliados."),
                     QRect(240, 120, terco, 315)},
                    {QStringLiteral("OptGeral"), QStringLiteral("Geral"), QStringLiteral("Seleciona todos os registros."),
                     QRect(240 + terco, 120, terco - 240, 315)},
                    {QStringLiteral("OptConciliado"), QStringLiteral("Documentos Conciliados"),
                     QStringLiteral("Seleciona todos os registros que já foram conciliados."),
                     QRect(120 + 2 * terco, 120, terco, 315)}};
        s.focoNoVoltar = true;
        // The lookup of one history says why a read failed; the other lists what it
        // could, silently.
        s.mostraFalhas = !geral;
        s.fonteLinhas = [geral](AppContext &ctx, int opcao) {
            const AppState &st = ctx.st;
            const Opcao o = Opcao(opcao);
            return geral ? linhasDaContaG(ctx.database(), st.CodBanco, st.CodAgencia, st.CodConta, o)
                         : linhasDaConta(ctx.database(), st.CodBanco, st.CodAgencia, st.CodConta, st.CodHistorico, o);
        };
        s.devolveLinha = [geral](AppState &st, const QString &linha) {
            if (geral)
                st.CodHistorico = historicoDaLinha(linha);
            st.CodDocumento = documentoDaLinha(linha, geral);
        };
        s.dicaForm = QStringLiteral("Tela de consulta de documentos.");
        s.dicaLista = QStringLiteral("Listagem dos registros.");
        return s;
    }
};

class PesquisaDocumento : public PesquisaDocumentoBase {
public:
    PesquisaDocumento(AppContext &ctx, QWidget *parent)
        : PesquisaDocumentoBase(ctx, parent, QStringLiteral("PesquisaDocumento"), false)
    {
    }
};

class PesquisaDocumentoG : public PesquisaDocumentoBase {
public:
    PesquisaDocumentoG(AppContext &ctx, QWidget *parent)
        : PesquisaDocumentoBase(ctx, parent, QStringLiteral("PesquisaDocumentoG"), true)
    {
    }
};

KELMO_FORM(PesquisaDocumento);
KELMO_FORM(PesquisaDocumentoG);

} // namespace kelmo
