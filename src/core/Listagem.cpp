/*
 * Lays out fixed-width text listings and sends them to the printer. imprimeListagem wraps the page
 * in a SaidaImpressa and lets the listing's constroi write to it, then ends or abandons the
 * document by the status returned. A grouped listing passes its rows to an Emissor, which writes
 * headings, details and totals. Breaks are found only by comparing a row with what came before, so
 * the query must return rows ordered by group and then by day.
 */
#include "core/Listagem.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"
#include <QHash>
#include <algorithm>
#include <optional>

namespace kelmo {

QString campoDireita(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto.left(largura) : QString(largura - texto.size(), u' ') + texto;
}

QString campoEsquerda(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto.left(largura) : texto + QString(largura - texto.size(), u' ');
}

// Unlike campoDireita, this never cuts, since a shortened number would read as another value:
// "12345" in 3 columns stays "12345" here and becomes "123" there.
QString campoNumero(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), u' ') + texto;
}

LinhaListagem &LinhaListagem::texto(QStringView t)
{
    buf_.append(reinterpret_cast<const char16_t *>(t.utf16()), t.size());
    return *this;
}

// A zero or negative count adds nothing, which numero relies on when the value is wider than its
// column.
LinhaListagem &LinhaListagem::espacos(qsizetype n)
{
    if (n > 0) {
        const qsizetype em = buf_.size();
        buf_.resize(em + n);
        std::fill(buf_.begin() + em, buf_.end(), u' ');
    }
    return *this;
}

LinhaListagem &LinhaListagem::direita(QStringView t, qsizetype largura)
{
    if (t.size() >= largura)
        return texto(t.left(largura));
    return espacos(largura - t.size()).texto(t);
}

LinhaListagem &LinhaListagem::esquerda(QStringView t, qsizetype largura)
{
    if (t.size() >= largura)
        return texto(t.left(largura));
    return texto(t).espacos(largura - t.size());
}

// A value wider than `largura` is written whole and pushes the rest of the line to the right.
LinhaListagem &LinhaListagem::numero(const Money &m, int decimais, qsizetype largura)
{
    char16_t b[Money::FormatBuffer];
    const QStringView v = m.format(b, decimais, true);
    return espacos(largura - v.size()).texto(v);
}

void SaidaImpressa::inicio()
{
    l_.cabecalho(p_);
}

// The page break is dealt with before the text is printed, with the listing's heading handed over
// as the callback, so the line comes after any new heading.
void SaidaImpressa::linha(const QString &texto)
{
    p_.quebraPagina(l_.marcaQuebra(), [this] { l_.cabecalho(p_); });
    p_.imprime(texto);
}

void SaidaImpressa::linhaSemQuebra(const QString &texto)
{
    p_.imprime(texto);
}

bool imprimeListagem(AppContext &ctx, Listagem &listagem, ImpressaoPagina &p)
{
    // The arrow-with-hourglass pointer while a listing is printed.
    BusyCursor ocupado(ctx, Ponteiro::Forma::SetaAmpulheta);
    SaidaImpressa saida(p, listagem);
    DbStatus st = listagem.constroi(saida);
    // A read can fail after some lines have already gone to the page, so the document is abandoned
    // here instead of being ended.
    if (!st.ok()) {
        p.abandona();
        mostraFalhaLeitura(ctx, st);
        return false;
    }
    QString erro;
    if (!p.fimDocumento(&erro)) {
        if (erro.trimmed().isEmpty())
            erro = QStringLiteral("A impressora não informou o motivo.");
        msg(ctx, 48, QStringLiteral("Não foi possível imprimir.\r") + erro);
        return false;
    }
    return true;
}

bool imprimeListagem(AppContext &ctx, Listagem &listagem)
{
    ImpressaoPagina p(ctx, listagem.legenda());
    return imprimeListagem(ctx, listagem, p);
}

QString formataContagem(qint64 n)
{
    return Money::fromUnits(n).format(0, true);
}

QString formataValor2(const Money &m)
{
    return m.format(2, true);
}

// After the label come 10 columns of count, 48 spaces, 7 of "Valor: " and 13 of sum: the amount
// ends 78 columns past the label, so totals line up only when their labels have the same length.
QString linhaTotal(const QString &rotulo, qint64 contagem, const Money &soma)
{
    LinhaListagem l;
    l.texto(rotulo).numero(Money::fromUnits(contagem), 0, 10).espacos(48).texto(u"Valor: ").numero(soma, 2, 13);
    return l.str();
}

static QString dataCurta(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString ListagemAgrupada::legenda() const
{
    return m_.titulo + QStringLiteral(" Período de ") + dataCurta(m_.inicio) + QStringLiteral(" à ")
        + dataCurta(m_.fim) + u'.';
}

void ListagemAgrupada::cabecalho(ImpressaoPagina &p)
{
    // Title, period and width are set on a copy, which leaves the model's own heading as it was
    // given.
    CabecalhoListagem c = m_.cabecalho;
    c.titulo = m_.titulo;
    c.periodo = QStringLiteral("Período de ") + dataCurta(m_.inicio) + QStringLiteral(" a ") + dataCurta(m_.fim);
    c.largura = m_.largura;
    imprimeCabecalho(p, c, m_.agora ? m_.agora() : QDateTime::currentDateTime());
}

// The body lines of a build, row after row: the groups' headings as their keys
// change, the details, and each day's and group's count and sum as it closes.
class ListagemAgrupada::Emissor {
public:
    // The model and the output are held by reference and must outlive this object. `antes` runs
    // once a build, ahead of the first line() call.
    Emissor(const ModeloListagem &m, SaidaListagem &saida)
        : m_(m), saida_(saida), papel_(saida.papel()), comGrupo_(bool(m.grupo)), regra_(m.largura, u'-')
    {
        if (m_.antes)
            m_.antes();
    }

    void linha(const Row &r)
    {
        const QDate dia = m_.dia(r);
        if (comGrupo_) {
            const QString chave = m_.grupo(r);
            // The first row needs its own test: an empty key would equal the still unset
            // grupoAnterior_ and the group would get no heading.
            if (primeira_ || !mesmoGrupo(chave)) {
                // The day closes before the group, so its total prints under the group it belongs
                // to. Rows A/day 1, A/day 2, B/day 2 give day 2 two totals, one in each group.
                fechaDia();
                if (nGrupo_ > 0) {
                    saida_.linha(linhaTotal(m_.rotuloTotalGrupo, nGrupo_, sGrupo_));
                    saida_.linha(regra_);
                }
                nGrupo_ = 0;
                sGrupo_ = Money();
                saida_.linha(m_.cabecaGrupo(r, papel_));
                saida_.linha(regra_);
                saida_.linha(cabecaDia(dia));
                saida_.linha(QString());
                // Set only when a group opens, so a custom mesmoGrupo compares each row with the
                // key that opened the group, not with the row just before.
                grupoAnterior_ = chave;
            } else if (dia != diaAnterior_) {
                fechaDia();
                saida_.linha(cabecaDia(dia));
                saida_.linha(QString());
            }
        } else if (primeira_ || dia != diaAnterior_) {
            fechaDia();
            saida_.linha(cabecaDia(dia));
            saida_.linha(QString());
        }
        const ModeloListagem::Detalhe d = m_.detalhe(r, papel_);
        saida_.linha(d.linha);
        if (d.nota)
            saida_.linha(*d.nota);
        // Each value enters all three sums at once; closing a day or a group only resets its own,
        // and the general one runs to the end.
        sDia_ += d.valor;
        sGrupo_ += d.valor;
        sGeral_ += d.valor;
        ++nDia_;
        ++nGrupo_;
        ++nGeral_;
        diaAnterior_ = dia;
        primeira_ = false;
    }

    // Closes what is still open, as no further row will do it. With no rows at all, only the
    // general total, with zero count and sum, and the final rule are written.
    void fim()
    {
        fechaDia();
        const QString regraFinal(m_.largura, m_.regraFinal);
        if (comGrupo_ && nGrupo_ > 0) {
            saida_.linha(linhaTotal(m_.rotuloTotalGrupo, nGrupo_, sGrupo_));
            saida_.linha(regraFinal);
        }
        saida_.linha(linhaTotal(m_.rotuloTotalGeral, nGeral_, sGeral_));
        if (m_.ultimaSemQuebra)
            saida_.linhaSemQuebra(regraFinal);
        else
            saida_.linha(regraFinal);
    }

private:
    bool mesmoGrupo(const QString &chave) const
    {
        return m_.mesmoGrupo ? m_.mesmoGrupo(chave, grupoAnterior_) : chave == grupoAnterior_;
    }

    // A day's heading is built once a build: the same days head many groups.
    const QString &cabecaDia(const QDate &dia)
    {
        // The returned reference points into the hash and holds only until the next insertion, so
        // it must be used at once.
        auto it = cabecas_.constFind(dia);
        if (it == cabecas_.cend())
            it = cabecas_.insert(dia, m_.cabecaDia(dia));
        return it.value();
    }

    // Does nothing while no detail has been counted, so it can be called before the first row too.
    void fechaDia()
    {
        if (nDia_ > 0) {
            saida_.linha(QString());
            saida_.linha(linhaTotal(m_.rotuloTotalDia, nDia_, sDia_));
            saida_.linha(regra_);
        }
        nDia_ = 0;
        sDia_ = Money();
    }

    const ModeloListagem &m_;
    SaidaListagem &saida_;
    const bool papel_;
    const bool comGrupo_;
    const QString regra_;
    QHash<QDate, QString> cabecas_;
    qint64 nDia_ = 0, nGrupo_ = 0, nGeral_ = 0;
    Money sDia_, sGrupo_, sGeral_;
    QString grupoAnterior_;
    QDate diaAnterior_;
    bool primeira_ = true;
};

DbStatus ListagemAgrupada::constroi(SaidaListagem &saida)
{
    if (m_.detalheLeBanco) {
        // The detail's own reads wait until the listing's rows are all read.
        auto linhas = db_.select(m_.sql, m_.parametros, m_.tipos);
        // A failed read returns before inicio(), so nothing has been written yet.
        if (!linhas.ok())
            return linhas.status;
        saida.inicio();
        emite(linhas.value, saida);
        return {};
    }
    // Each line is built as its row is read: the rows are never held all at once.
    std::optional<Emissor> e;
    const DbStatus st = db_.selectEach(m_.sql, m_.parametros, m_.tipos, [&](const Row &r) {
        // The heading waits for the first row, so a query that fails before giving one writes
        // nothing. A later failure leaves lines already written, and the caller must discard them.
        if (!e) {
            saida.inicio();
            e.emplace(m_, saida);
        }
        e->linha(r);
        return true;
    });
    if (!st.ok())
        return st;
    // A successful read without rows still gets its heading and its zero total.
    if (!e) {
        saida.inicio();
        e.emplace(m_, saida);
    }
    e->fim();
    return {};
}

void ListagemAgrupada::emite(const QList<Row> &linhas, SaidaListagem &saida)
{
    Emissor e(m_, saida);
    for (const Row &r : linhas)
        e.linha(r);
    e.fim();
}

} // namespace kelmo
