#include "finance/extratos/ExtratoRegras.h"
#include "platform/ImpressaoPagina.h"

namespace kelmo::extratos {

namespace {

// Fixed-width fields: blanks on the right (left-aligned) or on the left; a longer
// text keeps its first `largura` characters whatever the alignment.
QString esquerda(const QString &t, int largura)
{
    return t.size() >= largura ? t.left(largura) : t + QString(largura - t.size(), u' ');
}

QString direita(const QString &t, int largura)
{
    return t.size() >= largura ? t.left(largura) : QString(largura - t.size(), u' ') + t;
}

QString regua(int n) { return QString(n, u'-'); }

const QString kAcumulado = QStringLiteral("S A L D O   A C U M U L A D O > > > > > > > >");
const QString kAtualSemLancamentos = QStringLiteral("S A L D O   A T U A L .......: ");
const QString kAtual = QStringLiteral("S A L D O   A T U A L > > > > > > > > > > > >");

bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QDate Selecao::inicial() const { return QDate::fromString(dataInicial, QStringLiteral("dd/MM/yyyy")); }
QDate Selecao::final_() const { return QDate::fromString(dataFinal, QStringLiteral("dd/MM/yyyy")); }

Sinal sinalDe(const QString &controle, const std::optional<QString> &tipo)
{
    if (!controle.isEmpty())
        return Sinal::Debito;
    if (!tipo)
        return Sinal::Nenhum;
    if (*tipo == u"D")
        return Sinal::Debito;
    if (*tipo == u"C")
        return Sinal::Credito;
    return Sinal::Nenhum;
}

QString textoSinal(Sinal s)
{
    switch (s) {
    case Sinal::Debito: return QStringLiteral("-");
    case Sinal::Credito: return QStringLiteral("+");
    case Sinal::Nenhum: break;
    }
    return QString();
}

Money aplica(Money saldo, Sinal s, Money valor)
{
    switch (s) {
    case Sinal::Debito: return saldo - valor;
    case Sinal::Credito: return saldo + valor;
    case Sinal::Nenhum: break;
    }
    return saldo;
}

QString valorExtrato(Money m) { return m.format(2, true); }

QString dataExtrato(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QStringList formasDoBanco(const QString &banco)
{
    const QString t = banco.trimmed();
    if (!soDigitos(t) || t.size() > 9)
        return {banco};
    const qint64 n = t.toLongLong();
    const QString curto = QString::number(n);
    QStringList formas;
    for (int largura = int(curto.size()); largura <= 3; ++largura)
        formas << curto.rightJustified(largura, u'0');
    if (formas.isEmpty())
        formas << curto;
    return formas;
}

DbResult<QList<Lancamento>> lancamentosAConciliar(Database &db, const Selecao &s, DataSelecao por)
{
    DbResult<QList<Lancamento>> r;
    const QStringList bancos = formasDoBanco(s.banco);
    const QString campo = por == DataSelecao::Processamento ? QStringLiteral("processamento") : QStringLiteral("data");
    QStringList marcas(bancos.size(), QStringLiteral("?"));
    // The rows of the account's index up to the final date: the flag is compared
    // exactly below, as the statements compare it.
    const QString sql =
        QStringLiteral("SELECT l.data, l.processamento, l.deschistorico, l.documento, l.observacao, l.valor, "
                       "l.controle, l.conciliacao, h.tipo, h.codigo AS achou "
                       "FROM LancContaCorrente l LEFT JOIN Historico h ON h.codigo = l.historico "
                       "WHERE l.banco IN (%1) AND l.agencia = ? AND l.conta = ? AND l.conciliacao = 'N' "
                       "AND l.%2 <= ? ORDER BY l.%2")
            .arg(marcas.join(QStringLiteral(", ")), campo);
    Params params;
    for (const QString &b : bancos)
        params << Value(b);
    params << Value(s.agencia) << Value(s.conta) << Value(s.final_());
    static const TypeHints hints{{QStringLiteral("data"), ColType::Date},
                                 {QStringLiteral("processamento"), ColType::Date},
                                 {QStringLiteral("valor"), ColType::Money}};
    auto rows = db.select(sql, params, hints);
    if (!rows.ok()) {
        r.status = rows.status;
        return r;
    }
    r.value.reserve(rows.value.size());
    for (const Row &row : std::as_const(rows.value)) {
        if (row.textAt(7) != u"N")
            continue;
        Lancamento l;
        l.data = row.at(0).toDate();
        l.processamento = row.at(1).toDate();
        l.deschistorico = row.textAt(2);
        l.documento = row.textAt(3);
        l.observacao = row.textAt(4);
        l.valor = row.at(5).toMoney();
        const Value achou = row.at(9);
        const bool temHistorico = !achou.isNullOrEmpty();
        l.sinal = sinalDe(row.textAt(6), temHistorico ? std::optional<QString>(row.textAt(8)) : std::nullopt);
        r.value.append(l);
    }
    return r;
}

DbResult<Money> saldoConciliado(Database &db, const Selecao &s)
{
    DbResult<Money> r;
    auto row = db.selectOne(QStringLiteral("SELECT saldocatual FROM ContaCorrente WHERE codigo = ? AND agencia = ? "
                                           "AND conta = ?"),
                            {Value(s.banco), Value(s.agencia), Value(s.conta)},
                            {{QStringLiteral("saldocatual"), ColType::Money}});
    if (!row.ok()) {
        r.status = row.status;
        return r;
    }
    if (row.value)
        r.value = row.value->money(QStringLiteral("saldocatual"));
    return r;
}

ExtratoAConciliar calculaAConciliar(Money saldoConta, const QList<Lancamento> &lancamentos, const QDate &inicial,
                                    const QDate &final_, DataSelecao por)
{
    ExtratoAConciliar e;
    e.saldoInicial = saldoConta;
    Money saldo;
    for (const Lancamento &l : lancamentos) {
        const QDate d = por == DataSelecao::Processamento ? l.processamento : l.data;
        if (!d.isValid() || d > final_)
            continue;
        if (d < inicial) {
            if (!e.comLancamentos)
                e.saldoInicial = aplica(e.saldoInicial, l.sinal, l.valor);
            else
                saldo = aplica(saldo, l.sinal, l.valor);
            continue;
        }
        if (!e.comLancamentos) {
            e.comLancamentos = true;
            saldo = e.saldoInicial.rounded(2).value_or(e.saldoInicial);
        }
        saldo = aplica(saldo, l.sinal, l.valor);
        e.itens.append(Item{l, saldo});
    }
    e.saldoFinal = e.comLancamentos ? saldo : e.saldoInicial;
    return e;
}

DbResult<ExtratoAConciliar> extratoAConciliar(Database &db, const Selecao &s, DataSelecao por)
{
    DbResult<ExtratoAConciliar> r;
    auto saldo = saldoConciliado(db, s);
    if (!saldo.ok()) {
        r.status = saldo.status;
        return r;
    }
    auto l = lancamentosAConciliar(db, s, por);
    if (!l.ok()) {
        r.status = l.status;
        return r;
    }
    r.value = calculaAConciliar(saldo.value, l.value, s.inicial(), s.final_(), por);
    return r;
}

// ---------------------------------------------------------------- the page

namespace {

struct Forma {
    QString titulo;
    int folha;
    QList<QPair<int, QString>> colunas;
    int limite;
    QString marca;
};

Forma formaDe(Variante v)
{
    const QString marca83 = regua(83) + QStringLiteral(">>>");
    const QString marca86 = regua(86) + QStringLiteral(">>>");
    switch (v) {
    case Variante::AConciliar:
        return {QStringLiteral("Extrato de Conta Corrente a Conciliar. "), 76,
                {{1, QStringLiteral("Vencimento")}, {12, QStringLiteral("Hist")}, {21, QStringLiteral("Documento")},
                 {33, QStringLiteral("Observacao")}, {50, QStringLiteral("Numero")}, {60, QStringLiteral("Valor")},
                 {78, QStringLiteral("Saldo")}},
                55, marca83};
    case Variante::AConciliarVideo:
        return {QStringLiteral("Extrato de Conta Corrente a Conciliar por Vencimento. "), 76,
                {{1, QStringLiteral("Vencimento")}, {13, QStringLiteral("Historico")}, {50, QStringLiteral("Numero")},
                 {60, QStringLiteral("Valor")}, {78, QStringLiteral("Saldo")}},
                60, marca86};
    case Variante::Conciliado:
        return {QStringLiteral("Extrato de Conta Corrente Conciliado. "), 75,
                {{4, QStringLiteral("Data")}, {12, QStringLiteral("Hist.")}, {21, QStringLiteral("Documento")},
                 {33, QStringLiteral("Observacao")}, {52, QStringLiteral("Valor")}, {67, QStringLiteral("Saldo")}},
                55, marca83};
    case Variante::ConciliadoVideo:
        return {QStringLiteral("Extrato de Conta Corrente Conciliado. "), 75,
                {{4, QStringLiteral("Data")}, {26, QStringLiteral("Historico")}, {52, QStringLiteral("Valor")},
                 {67, QStringLiteral("Saldo")}, {78, QStringLiteral("Extrato")}},
                60, marca83};
    case Variante::Geral:
        return {QStringLiteral("Extrato de Conta Corrente Geral. "), 76,
                {{4, QStringLiteral("Data")}, {12, QStringLiteral("Hist.")}, {21, QStringLiteral("Documento")},
                 {33, QStringLiteral("Observacao")}, {52, QStringLiteral("Valor")}, {67, QStringLiteral("Saldo")}},
                55, marca83};
    case Variante::GeralVideo:
        break;
    }
    return {QStringLiteral("Extrato de Conta Corrente Geral. "), 76,
            {{4, QStringLiteral("Data")}, {26, QStringLiteral("Historico")}, {52, QStringLiteral("Valor")},
             {67, QStringLiteral("Saldo")}, {78, QStringLiteral("Extrato")}},
            60, marca83};
}

} // namespace

int cabecalho(ImpressaoPagina &p, Variante v, const DadosCabecalho &d)
{
    const Forma f = formaDe(v);
    const QString hoje = d.agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v == Variante::AConciliarVideo) {
        p.setFonteTamanho(10);
        p.imprime();
        p.setFonteTamanho(11);
        p.imprime();
        p.setFonteNome(QStringLiteral("Courier New"));
        p.setNegrito(false);
    } else {
        p.setFonteTamanho(16);
        p.imprime();
        p.setFonteNome(QStringLiteral("Times New Roman"));
        // Centred on the page's full width.
        p.CurrentX = (p.documento().pageSize.width() - p.TextWidth(d.msgTitulo)) / 2;
        p.imprime(d.msgTitulo);
        p.imprime();
        p.setFonte(QStringLiteral("Courier New"), 11, false);
    }
    p.imprime(f.titulo + d.agora.time().toString(QStringLiteral("HH:mm:ss")));
    p.imprimeColunas({{1, QStringLiteral("Período de ") + d.selecao.dataInicial + QStringLiteral(" à ") +
                              d.selecao.dataFinal + u'.'},
                      {50, QStringLiteral("Data - ") + hoje},
                      // The page number as a positive number prints: after its sign's blank.
                      {f.folha, QStringLiteral("Folha:  ") + QString::number(p.pagina())}});
    p.tab(1);
    p.escreve(QStringLiteral("Banco.: "));
    p.setNegrito(true);
    p.tab(9);
    p.escreve(d.selecao.banco);
    p.setNegrito(false);
    p.tab(32);
    p.escreve(QStringLiteral("Agencia.: "));
    p.setNegrito(true);
    p.tab(42);
    p.escreve(d.selecao.agencia);
    p.setNegrito(false);
    p.tab(63);
    p.escreve(QStringLiteral("Conta.: "));
    p.setNegrito(true);
    p.tab(71);
    p.escreve(d.selecao.conta);
    p.imprime();
    p.setNegrito(false);
    p.imprime(regua(86));
    p.imprimeColunas(f.colunas);
    p.imprime(regua(86));
    if (v != Variante::AConciliarVideo)
        p.setFonteTamanho(11);
    return 8;
}

PaginaExtrato::PaginaExtrato(ImpressaoPagina &pagina, Variante v, DadosCabecalho d)
    : p(pagina), v_(v), d_(std::move(d))
{
}

void PaginaExtrato::inicia() { Linhas = cabecalho(p, v_, d_); }

bool PaginaExtrato::testaQuebra()
{
    const Forma f = formaDe(v_);
    if (Linhas <= f.limite)
        return false;
    p.imprime(f.marca);
    p.novaPagina();
    Linhas = cabecalho(p, v_, d_);
    return true;
}

namespace {

// A label from column `coluna`, then the balance in bold at `colunaSaldo`; ends the line.
void linhaSaldo(ImpressaoPagina &p, int coluna, const QString &rotulo, int colunaSaldo, Money saldo)
{
    p.tab(coluna);
    p.escreve(rotulo);
    p.setNegrito(true);
    p.tab(colunaSaldo);
    p.escreve(direita(valorExtrato(saldo), 13));
    p.setNegrito(false);
    p.imprime();
}

} // namespace

void imprimeAConciliar(PaginaExtrato &pg, const ExtratoAConciliar &e)
{
    ImpressaoPagina &p = pg.p;
    pg.inicia();
    bool primeira = true;
    for (const Item &i : e.itens) {
        pg.testaQuebra();
        if (primeira) {
            primeira = false;
            linhaSaldo(p, 1, QString(5, u' ') + kAcumulado, 73, e.saldoInicial);
            p.imprime();
            pg.Linhas += 1;
        }
        const Lancamento &l = i.lancamento;
        p.imprime(dataExtrato(l.data) + u' ' + esquerda(l.deschistorico, 10) + u' ' + direita(l.documento, 10) + u' ' +
                  esquerda(l.observacao, 20) + QStringLiteral("  ") + direita(valorExtrato(l.valor), 13) +
                  textoSinal(l.sinal) + QStringLiteral("  ") + direita(valorExtrato(i.saldo), 13));
        pg.Linhas += 1;
    }
    pg.testaQuebra();
    if (e.comLancamentos)
        linhaSaldo(p, 5, kAtual, 73, e.saldoFinal);
    else
        linhaSaldo(p, 5, kAtualSemLancamentos, 73, e.saldoInicial);
    pg.Linhas += 1;
    p.imprime(regua(86));
}

void imprimeAConciliarVideo(PaginaExtrato &pg, const ExtratoAConciliar &e)
{
    ImpressaoPagina &p = pg.p;
    pg.inicia();
    bool primeira = true;
    for (const Item &i : e.itens) {
        pg.testaQuebra();
        if (primeira) {
            primeira = false;
            p.imprime();
            linhaSaldo(p, 1, QString(20, u' ') + kAcumulado, 72, e.saldoInicial);
            p.imprime();
            pg.Linhas += 2;
        }
        const Lancamento &l = i.lancamento;
        p.imprime(dataExtrato(l.data) + QStringLiteral("  ") + esquerda(l.deschistorico, 30) + QStringLiteral("  ") +
                  direita(l.documento, 10) + QStringLiteral("  ") + direita(valorExtrato(l.valor), 13) +
                  textoSinal(l.sinal) + QStringLiteral("  ") + direita(valorExtrato(i.saldo), 13));
        p.imprime(l.observacao);
        p.imprime();
        pg.Linhas += 3;
    }
    pg.testaQuebra();
    p.imprime(regua(86));
    if (e.comLancamentos)
        linhaSaldo(p, 20, kAtual, 72, e.saldoFinal);
    else
        linhaSaldo(p, 20, kAtualSemLancamentos, 72, e.saldoInicial);
    pg.Linhas += 1;
}

QStringList listaAConciliar(const ExtratoAConciliar &e)
{
    QStringList l;
    if (e.comLancamentos) {
        l << QString(5, u' ') + QStringLiteral("S A L D O   A C U M U L A D O:     ") + QString(39, u' ') +
                 direita(valorExtrato(e.saldoInicial), 13)
          << QString();
    }
    for (const Item &i : e.itens) {
        const Lancamento &x = i.lancamento;
        const QString inicio = dataExtrato(x.data) + QStringLiteral(" | ") + esquerda(x.deschistorico, 30);
        if (x.sinal == Sinal::Debito)
            l << inicio + QStringLiteral(" | -") + direita(valorExtrato(x.valor), 13) +
                     QStringLiteral(" |               | ") + direita(valorExtrato(i.saldo), 13);
        else if (x.sinal == Sinal::Credito)
            l << inicio + QStringLiteral(" |                | ") + direita(valorExtrato(x.valor), 13) +
                     QStringLiteral(" | ") + direita(valorExtrato(i.saldo), 13);
        else
            continue;
        l << direita(x.documento, 10) + QStringLiteral(" | ") + x.observacao << QString();
    }
    l << QString(5, u' ') + QStringLiteral("S A L D O   A T U A L .......:     ") + QString(39, u' ') +
             direita(valorExtrato(e.saldoFinal), 13);
    return l;
}

QString legendaAConciliarVideo(const Selecao &s)
{
    return QStringLiteral("Extrato a Conciliar por Vencimento. Período de ") + s.dataInicial + QStringLiteral(" à ") +
           s.dataFinal + u'.';
}

} // namespace kelmo::extratos
