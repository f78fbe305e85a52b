#include "core/Listagem.h"
#include "core/AppContext.h"
#include "core/BusyCursor.h"
#include "core/Mensagens.h"

namespace kelmo {

QString campoDireita(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto.left(largura) : QString(largura - texto.size(), u' ') + texto;
}

QString campoEsquerda(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto.left(largura) : texto + QString(largura - texto.size(), u' ');
}

QString campoNumero(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), u' ') + texto;
}

void SaidaImpressa::inicio()
{
    l_.cabecalho(p_);
}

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
    if (!st.ok()) {
        p.abandona();
        mostraErro(ctx, st);
        return false;
    }
    QString erro;
    if (!p.fimDocumento(&erro)) {
        msg(ctx, 48, QStringLiteral("Não foi possível imprimir.\r") + erro);
        return false;
    }
    return true;
}

bool imprimeListagem(AppContext &ctx, Listagem &listagem)
{
    ImpressaoPagina p(ctx.printer());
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

QString linhaTotal(const QString &rotulo, qint64 contagem, const Money &soma)
{
    const QString n = formataContagem(contagem), v = formataValor2(soma);
    QString l;
    l.reserve(rotulo.size() + 10 + 48 + 7 + 13 + 4);
    l += rotulo;
    if (n.size() < 10)
        l.append(QString(10 - n.size(), u' '));
    l += n;
    l.append(QString(48, u' '));
    l += QLatin1String("Valor: ");
    if (v.size() < 13)
        l.append(QString(13 - v.size(), u' '));
    l += v;
    return l;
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
    CabecalhoListagem c = m_.cabecalho;
    c.titulo = m_.titulo;
    c.periodo = QStringLiteral("Período de ") + dataCurta(m_.inicio) + QStringLiteral(" a ") + dataCurta(m_.fim);
    c.largura = m_.largura;
    imprimeCabecalho(p, c, m_.agora ? m_.agora() : QDateTime::currentDateTime());
}

DbStatus ListagemAgrupada::constroi(SaidaListagem &saida)
{
    auto linhas = db_.select(m_.sql, m_.parametros, m_.tipos);
    if (!linhas.ok())
        return linhas.status;
    saida.inicio();
    emite(linhas.value, saida);
    return {};
}

void ListagemAgrupada::emite(const QList<Row> &linhas, SaidaListagem &saida)
{
    if (m_.antes)
        m_.antes();
    const bool papel = saida.papel();
    const QString regra(m_.largura, u'-');
    const bool comGrupo = bool(m_.grupo);
    const auto mesmo = [this](const QString &a, const QString &b) {
        return m_.mesmoGrupo ? m_.mesmoGrupo(a, b) : a == b;
    };
    qint64 nDia = 0, nGrupo = 0, nGeral = 0;
    Money sDia, sGrupo, sGeral;
    QString grupoAnterior;
    QDate diaAnterior;
    bool primeira = true;
    const auto fechaDia = [&] {
        if (nDia > 0) {
            saida.linha(QString());
            saida.linha(linhaTotal(m_.rotuloTotalDia, nDia, sDia));
            saida.linha(regra);
        }
        nDia = 0;
        sDia = Money();
    };
    for (const Row &r : linhas) {
        const QDate dia = m_.dia(r);
        if (comGrupo) {
            const QString chave = m_.grupo(r);
            if (primeira || !mesmo(chave, grupoAnterior)) {
                fechaDia();
                if (nGrupo > 0) {
                    saida.linha(linhaTotal(m_.rotuloTotalGrupo, nGrupo, sGrupo));
                    saida.linha(regra);
                }
                nGrupo = 0;
                sGrupo = Money();
                saida.linha(m_.cabecaGrupo(r, papel));
                saida.linha(regra);
                saida.linha(m_.cabecaDia(dia));
                saida.linha(QString());
                grupoAnterior = chave;
            } else if (dia != diaAnterior) {
                fechaDia();
                saida.linha(m_.cabecaDia(dia));
                saida.linha(QString());
            }
        } else if (primeira || dia != diaAnterior) {
            fechaDia();
            saida.linha(m_.cabecaDia(dia));
            saida.linha(QString());
        }
        const ModeloListagem::Detalhe d = m_.detalhe(r, papel);
        for (const QString &l : d.linhas)
            saida.linha(l);
        sDia += d.valor;
        sGrupo += d.valor;
        sGeral += d.valor;
        ++nDia;
        ++nGrupo;
        ++nGeral;
        diaAnterior = dia;
        primeira = false;
    }
    fechaDia();
    const QString regraFinal(m_.largura, m_.regraFinal);
    if (comGrupo && nGrupo > 0) {
        saida.linha(linhaTotal(m_.rotuloTotalGrupo, nGrupo, sGrupo));
        saida.linha(regraFinal);
    }
    saida.linha(linhaTotal(m_.rotuloTotalGeral, nGeral, sGeral));
    if (m_.ultimaSemQuebra)
        saida.linhaSemQuebra(regraFinal);
    else
        saida.linha(regraFinal);
}

} // namespace kelmo
