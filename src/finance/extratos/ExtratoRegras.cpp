/*
 * Builds checking-account statements from stored entries and lays them out as printed pages or as
 * text lines for a list. Data moves in three steps: leLancamentos reads the entries in date order,
 * calculaAConciliar or calculaPeriodo turns them into items carrying a running balance, and the
 * imprime and lista functions only format that result. The unreconciled statement starts from the
 * balance kept on the account, while the reconciled and general ones add up their opening balance
 * from the earlier entries. The printed layouts share PaginaExtrato, whose Linhas counter decides
 * when percorre starts a new page; the header must be printed first, because it sets that counter.
 */
#include "finance/extratos/ExtratoRegras.h"
#include "core/Listagem.h"
#include "platform/ImpressaoPagina.h"

namespace kelmo::extratos {

namespace {

// Fixed-width text fields: blanks on the right (left-aligned) or on the left; a
// longer text keeps its first `largura` characters whatever the alignment.
QString esquerda(const QString &t, int largura)
{
    return t.size() >= largura ? t.left(largura) : t + QString(largura - t.size(), u' ');
}

QString direita(const QString &t, int largura)
{
    return t.size() >= largura ? t.left(largura) : QString(largura - t.size(), u' ') + t;
}

// An amount or balance in its 13 columns, right-aligned; a wider one is printed
// whole and pushes the rest of its line to the right.
QString campoValor(Money m)
{
    return campoNumero(valorExtrato(m), 13);
}

QString regua(int n) { return QString(n, u'-'); }

// The rows of arrows go with statements that have entries; the dotted label closes a statement
// without any, where the opening balance is also the final one.
const QString kAcumulado = QStringLiteral("S A L D O   A C U M U L A D O > > > > > > > >");
const QString kAtualSemLancamentos = QStringLiteral("S A L D O   A T U A L .......: ");
const QString kAtual = QStringLiteral("S A L D O   A T U A L > > > > > > > > > > > >");

// Accepts only the ASCII digits 0 to 9 and rejects an empty text, so the caller can convert the
// result to a number without checking for signs, blanks or digits of other scripts.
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

// The dates are kept as typed and parsed on each call. Text that does not fit dd/MM/yyyy gives an
// invalid QDate.
QDate Selecao::inicial() const { return QDate::fromString(dataInicial, QStringLiteral("dd/MM/yyyy")); }
QDate Selecao::final_() const { return QDate::fromString(dataFinal, QStringLiteral("dd/MM/yyyy")); }

// A filled `controle` makes the entry a debit before its history type is looked at, so it wins
// even over type "C". Without it, only an exact "D" or "C" gives a sign; a missing history
// (nullopt) or another type gives Nenhum, which leaves balances unchanged.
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

// Nenhum gives an empty text, not a blank, so an entry without a sign takes one character less on
// its printed line.
QString textoSinal(Sinal s)
{
    switch (s) {
    case Sinal::Debito: return QStringLiteral("-");
    case Sinal::Credito: return QStringLiteral("+");
    case Sinal::Nenhum: break;
    }
    return QString();
}

// Amounts are applied as stored and the direction comes only from the sign. A debit of 30.00 on
// 100.00 gives 70.00, a credit gives 130.00, and an entry without a sign leaves 100.00.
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

// Lists the spellings under which a numeric bank code may be stored, so that the query finds
// entries with or without leading zeros. "1" gives "1", "01" and "001"; "033" gives "33" and
// "033". A code that is not purely digits is returned alone and untrimmed.
QStringList formasDoBanco(const QString &banco)
{
    const QString t = banco.trimmed();
    // Nine digits at most keeps the conversion to a 64-bit number far from overflow; a longer code
    // is matched only as given.
    if (!soDigitos(t) || t.size() > 9)
        return {banco};
    const qint64 n = t.toLongLong();
    const QString curto = QString::number(n);
    QStringList formas;
    for (int largura = int(curto.size()); largura <= 3; ++largura)
        formas << curto.rightJustified(largura, u'0');
    // A number of four or more digits never enters the loop, so "1234" is searched as itself. The
    // list must not stay empty, since it fills the IN clause of the query.
    if (formas.isEmpty())
        formas << curto;
    return formas;
}

namespace {

// The account's entries (rule A) with `campo` up to the final date, by ascending
// `campo` and, within a day, in the order they were entered (the same on every
// engine, however often an entry was altered or reconciled), with their signs; `flag` ("N", "S") keeps only the entries whose flag is
// exactly that, "" keeps every one.
DbResult<QList<Lancamento>> leLancamentos(Database &db, const Selecao &s, const QString &campo, const QString &flag)
{
    // `campo` is put into the SQL text as a column name and cannot be bound, so it must come from
    // a constant in the code, never from input. There is only an upper date limit: entries before
    // the period are needed to work out the opening balance.
    DbResult<QList<Lancamento>> r;
    const QStringList bancos = formasDoBanco(s.banco);
    QStringList marcas(bancos.size(), QStringLiteral("?"));
    // The flag is compared by the database as the house compares text, then
    // exactly below, as the statements compare it.
    const QString sql =
        QStringLiteral("SELECT l.data, l.processamento, l.dataconciliacao, l.deschistorico, l.documento, "
                       "l.observacao, l.valor, l.controle, l.conciliacao, h.tipo, h.codigo AS achou "
                       "FROM LancContaCorrente l LEFT JOIN Historico h ON h.codigo = l.historico "
                       "WHERE l.banco IN (%1) AND l.agencia = ? AND l.conta = ?%3 "
                       "AND l.%2 <= ? ORDER BY l.%2, l.RegId")
            .arg(marcas.join(QStringLiteral(", ")), campo,
                 flag.isEmpty() ? QString() : QStringLiteral(" AND l.conciliacao = ?"));
    // The values must follow the order of the question marks: one per bank form, then agency,
    // account, the flag if there is one, and the final date last. The flag's condition and its
    // value are added under the same test, so their counts stay equal.
    Params params;
    for (const QString &b : bancos)
        params << Value(b);
    params << Value(s.agencia) << Value(s.conta);
    if (!flag.isEmpty())
        params << Value(flag);
    params << Value(s.final_());
    // The hints are keyed by the names of the selected columns, while the rows below are read by
    // position. A column added to or moved in the SELECT therefore means changing the indexes 0 to
    // 10 as well.
    static const TypeHints hints{{QStringLiteral("data"), ColType::Date},
                                 {QStringLiteral("processamento"), ColType::Date},
                                 {QStringLiteral("dataconciliacao"), ColType::Date},
                                 {QStringLiteral("valor"), ColType::Money}};
    auto rows = db.select(sql, params, hints);
    if (!rows.ok()) {
        r.status = rows.status;
        return r;
    }
    r.value.reserve(rows.value.size());
    for (const Row &row : std::as_const(rows.value)) {
        if (!flag.isEmpty() && row.textAt(8) != flag)
            continue;
        Lancamento l;
        l.data = row.at(0).toDate();
        l.processamento = row.at(1).toDate();
        l.dataconciliacao = row.at(2).toDate();
        l.deschistorico = row.textAt(3);
        l.documento = row.textAt(4);
        l.observacao = row.textAt(5);
        l.valor = row.at(6).toMoney();
        // The LEFT JOIN keeps entries whose history code has no match; `achou` is null for them.
        // That is passed on as nullopt, so the entry stays in the list and gets its sign from
        // `controle` alone.
        const bool temHistorico = !row.at(10).isNullOrEmpty();
        l.sinal = sinalDe(row.textAt(7), temHistorico ? std::optional<QString>(row.textAt(9)) : std::nullopt);
        r.value.append(l);
    }
    return r;
}

} // namespace

// The date column chosen here also sets the order of the rows, so calculaAConciliar must be given
// the same `por`; extratoAConciliar passes one value to both.
DbResult<QList<Lancamento>> lancamentosAConciliar(Database &db, const Selecao &s, DataSelecao por)
{
    return leLancamentos(db, s,
                         por == DataSelecao::Processamento ? QStringLiteral("processamento") : QStringLiteral("data"),
                         QStringLiteral("N"));
}

// The reconciled statement takes entries flagged "S" by reconciliation date. The general one
// passes an empty flag and so takes reconciled and unreconciled entries alike, by `data`.
DbResult<QList<Lancamento>> lancamentosDoPeriodo(Database &db, const Selecao &s, Extrato tipo)
{
    if (tipo == Extrato::Conciliado)
        return leLancamentos(db, s, QStringLiteral("dataconciliacao"), QStringLiteral("S"));
    return leLancamentos(db, s, QStringLiteral("data"), QString());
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
    // An account that is not found is not reported as an error: the value keeps its default and
    // the statement is still built.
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
        // An entry without a usable date can be placed neither before nor inside the period, so it
        // changes no balance at all.
        if (!d.isValid() || d > final_)
            continue;
        // Earlier entries go into the opening balance only until the first item exists. One met
        // later changes the running balance without being listed, which cannot happen while the
        // list is in ascending order of the same date.
        if (d < inicial) {
            if (!e.comLancamentos)
                e.saldoInicial = aplica(e.saldoInicial, l.sinal, l.valor);
            else
                saldo = aplica(saldo, l.sinal, l.valor);
            continue;
        }
        // The first entry of the period fixes the opening balance. The running balance starts from
        // it rounded to two places, or unrounded if rounding yields no value; saldoInicial itself
        // is not rounded.
        if (!e.comLancamentos) {
            e.comLancamentos = true;
            saldo = e.saldoInicial.rounded(2).value_or(e.saldoInicial);
        }
        saldo = aplica(saldo, l.sinal, l.valor);
        e.itens.append(Item{l, saldo});
    }
    // Without entries in the period `saldo` was never set from the account, so the opening balance
    // has to serve as the final one.
    e.saldoFinal = e.comLancamentos ? saldo : e.saldoInicial;
    return e;
}

// Reads the balance and then the entries in two separate queries, and returns the status of the
// first that fails without calculating anything.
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

// What differs between the layouts: `folha` is the column of the page number, `colunas` pairs each
// heading with its column, `limite` is the highest line count that does not yet break the page,
// and `marca` is printed at the foot of a page that continues.
struct Forma {
    QString titulo;
    int folha;
    QList<QPair<int, QString>> colunas;
    int limite;
    QString marca;
};

// The reconciled and the general statement share their page: the same columns, page
// length and page-break mark, on paper and on the viewer; only the title and where
// the page number stands differ.
Forma formaPeriodo(const QString &titulo, int folha, bool video)
{
    // 83 dashes and three arrows make 86 characters, the same width as the rules drawn under the
    // header.
    const QString marca = regua(83) + QStringLiteral(">>>");
    if (video)
        return {titulo, folha,
                {{4, QStringLiteral("Data")}, {26, QStringLiteral("Historico")}, {52, QStringLiteral("Valor")},
                 {67, QStringLiteral("Saldo")}, {78, QStringLiteral("Extrato")}},
                60, marca};
    return {titulo, folha,
            {{4, QStringLiteral("Data")}, {12, QStringLiteral("Hist.")}, {21, QStringLiteral("Documento")},
             {33, QStringLiteral("Observacao")}, {52, QStringLiteral("Valor")}, {67, QStringLiteral("Saldo")}},
            55, marca};
}

Forma formaDe(Variante v)
{
    const QString conciliado = QStringLiteral("Extrato de Conta Corrente Conciliado. ");
    const QString geral = QStringLiteral("Extrato de Conta Corrente Geral. ");
    switch (v) {
    case Variante::AConciliar:
        return {QStringLiteral("Extrato de Conta Corrente a Conciliar. "), 76,
                {{1, QStringLiteral("Vencimento")}, {12, QStringLiteral("Hist")}, {21, QStringLiteral("Documento")},
                 {33, QStringLiteral("Observacao")}, {50, QStringLiteral("Numero")}, {60, QStringLiteral("Valor")},
                 {78, QStringLiteral("Saldo")}},
                55, regua(83) + QStringLiteral(">>>")};
    case Variante::AConciliarVideo:
        return {QStringLiteral("Extrato de Conta Corrente a Conciliar por Vencimento. "), 76,
                {{1, QStringLiteral("Vencimento")}, {13, QStringLiteral("Historico")}, {50, QStringLiteral("Numero")},
                 {60, QStringLiteral("Valor")}, {78, QStringLiteral("Saldo")}},
                60, regua(86) + QStringLiteral(">>>")};
    case Variante::Conciliado:
        return formaPeriodo(conciliado, 75, false);
    case Variante::ConciliadoVideo:
        return formaPeriodo(conciliado, 75, true);
    case Variante::Geral:
        return formaPeriodo(geral, 76, false);
    case Variante::GeralVideo:
        // Leaves the switch for the return below it, so that the function returns a layout on
        // every path.
        break;
    }
    return formaPeriodo(geral, 76, true);
}

} // namespace

// Prints the top of a page and returns the line count the page starts with. It runs again after
// each page break, so it sets the fonts itself and relies on nothing from the page before.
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
        // Size and typeface are set before the title is measured, because TextWidth depends on the
        // current font and the centring would be off otherwise.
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
    // The account: each label at its column, its value in bold at the next one.
    const auto campo = [&p](int coluna, const QString &rotulo, int colunaValor, const QString &valor) {
        p.tab(coluna);
        p.escreve(rotulo);
        p.setNegrito(true);
        p.tab(colunaValor);
        p.escreve(valor);
    };
    // `campo` leaves bold switched on after the value, so it must be switched off before the next
    // label and, after the last one, before the rule.
    campo(1, QStringLiteral("Banco.: "), 9, d.selecao.banco);
    p.setNegrito(false);
    campo(32, QStringLiteral("Agencia.: "), 42, d.selecao.agencia);
    p.setNegrito(false);
    campo(63, QStringLiteral("Conta.: "), 71, d.selecao.conta);
    p.imprime();
    p.setNegrito(false);
    p.imprime(regua(86));
    p.imprimeColunas(f.colunas);
    p.imprime(regua(86));
    if (v != Variante::AConciliarVideo)
        p.setFonteTamanho(11);
    // The count starts at 8 for every variant; the `limite` values are compared with a count that
    // begins here.
    return 8;
}

PaginaExtrato::PaginaExtrato(ImpressaoPagina &pagina, Variante v, DadosCabecalho d)
    : p(pagina), v_(v), d_(std::move(d))
{
}

// Must run before testaQuebra or any entry is printed, since the constructor prints nothing and
// Linhas gets its starting value here.
void PaginaExtrato::inicia() { Linhas = cabecalho(p, v_, d_); }

// Breaks only once the count has passed the limit. On paper with limit 55, the first page starts
// at 8, the opening balance makes it 9 and 47 one-line entries bring it to 56, so the mark and the
// new header come before the 48th. The test looks at where a block starts, not at its height, so a
// three-line entry begun at 60 ends at 63.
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
    p.escreve(campoValor(saldo));
    p.setNegrito(false);
    p.imprime();
}

// The walk every statement layout shares: the page begun, the page-break test before
// each entry, the opening block before the first entry (its height returned by
// `abertura`), one line block per entry (its height returned by `linha`), and the
// page-break test again before the closing lines, which are the caller's.
template <typename Abertura, typename Linha>
void percorre(PaginaExtrato &pg, const QList<Item> &itens, Abertura &&abertura, Linha &&linha)
{
    pg.inicia();
    bool primeira = true;
    // With an empty list neither the opening block nor an entry is printed, and the page goes from
    // its header straight to the caller's closing lines.
    for (const Item &i : itens) {
        pg.testaQuebra();
        if (primeira) {
            primeira = false;
            pg.Linhas += abertura(pg.p);
        }
        pg.Linhas += linha(pg.p, i);
    }
    // Tested once here so that the closing lines stay together; nothing after this point breaks
    // the page.
    pg.testaQuebra();
}

} // namespace

void imprimeAConciliar(PaginaExtrato &pg, const ExtratoAConciliar &e)
{
    percorre(
        pg, e.itens,
        [&e](ImpressaoPagina &p) {
            linhaSaldo(p, 1, QString(5, u' ') + kAcumulado, 73, e.saldoInicial);
            p.imprime();
            return 1;
        },
        [](ImpressaoPagina &p, const Item &i) {
            // The printed date is `data` even when the entries were selected by processing date.
            // Texts are cut to their widths here, so a long observation shows only its first 20
            // characters.
            const Lancamento &l = i.lancamento;
            p.imprime(dataExtrato(l.data) + u' ' + esquerda(l.deschistorico, 10) + u' ' + direita(l.documento, 10) +
                      u' ' + esquerda(l.observacao, 20) + QStringLiteral("  ") + campoValor(l.valor) +
                      textoSinal(l.sinal) + QStringLiteral("  ") + campoValor(i.saldo));
            return 1;
        });
    ImpressaoPagina &p = pg.p;
    if (e.comLancamentos)
        linhaSaldo(p, 5, kAtual, 73, e.saldoFinal);
    else
        linhaSaldo(p, 5, kAtualSemLancamentos, 73, e.saldoInicial);
    pg.Linhas += 1;
    p.imprime(regua(86));
}

void imprimeAConciliarVideo(PaginaExtrato &pg, const ExtratoAConciliar &e)
{
    percorre(
        pg, e.itens,
        [&e](ImpressaoPagina &p) {
            p.imprime();
            linhaSaldo(p, 1, QString(20, u' ') + kAcumulado, 72, e.saldoInicial);
            p.imprime();
            return 2;
        },
        [](ImpressaoPagina &p, const Item &i) {
            const Lancamento &l = i.lancamento;
            p.imprime(dataExtrato(l.data) + QStringLiteral("  ") + esquerda(l.deschistorico, 30) +
                      QStringLiteral("  ") + direita(l.documento, 10) + QStringLiteral("  ") +
                      campoValor(l.valor) + textoSinal(l.sinal) + QStringLiteral("  ") +
                      campoValor(i.saldo));
            // The observation has a line of its own and is printed uncut. With the entry line
            // above and the blank line below, that makes the three lines returned.
            p.imprime(l.observacao);
            p.imprime();
            return 3;
        });
    ImpressaoPagina &p = pg.p;
    p.imprime(regua(86));
    if (e.comLancamentos)
        linhaSaldo(p, 20, kAtual, 72, e.saldoFinal);
    else
        linhaSaldo(p, 20, kAtualSemLancamentos, 72, e.saldoInicial);
    pg.Linhas += 1;
}

// Gives the statement as text lines, two and a blank for each entry. The amounts line up by
// character count: both a debit and a credit row put 79 characters before the balance (43 + 4 + 13
// + 19 and 43 + 20 + 13 + 3), and the opening and closing rows are padded to the same 79. Changing
// one literal means changing the others.
QStringList listaAConciliar(const ExtratoAConciliar &e)
{
    QStringList l;
    if (e.comLancamentos) {
        l << QString(5, u' ') + QStringLiteral("S A L D O   A C U M U L A D O:     ") + QString(39, u' ') +
                 campoValor(e.saldoInicial)
          << QString();
    }
    for (const Item &i : e.itens) {
        const Lancamento &x = i.lancamento;
        const QString inicio = dataExtrato(x.data) + QStringLiteral(" | ") + esquerda(x.deschistorico, 30);
        if (x.sinal == Sinal::Debito)
            l << inicio + QStringLiteral(" | -") + campoValor(x.valor) +
                     QStringLiteral(" |               | ") + campoValor(i.saldo);
        else if (x.sinal == Sinal::Credito)
            l << inicio + QStringLiteral(" |                | ") + campoValor(x.valor) +
                     QStringLiteral(" | ") + campoValor(i.saldo);
        else
            continue;
        l << direita(x.documento, 10) + QStringLiteral(" | ") + x.observacao << QString();
    }
    l << QString(5, u' ') + QStringLiteral("S A L D O   A T U A L .......:     ") + QString(39, u' ') +
             campoValor(e.saldoFinal);
    return l;
}

QString legendaAConciliarVideo(const Selecao &s)
{
    return QStringLiteral("Extrato a Conciliar por Vencimento. Período de ") + s.dataInicial + QStringLiteral(" à ") +
           s.dataFinal + u'.';
}

// ---------------------------------------------------------------- reconciled and general

ExtratoPeriodo calculaPeriodo(const QList<Lancamento> &lancamentos, const QDate &inicial, const QDate &final_,
                              Extrato tipo)
{
    // The balance starts from nothing and not from the account, so the opening balance is the sum
    // of the entries before the period. Credit 200.00 and debit 50.00 before it, then debit 30.00
    // inside it, give saldoAnterior 150.00, debitos 30.00 and saldoFinal 120.00.
    ExtratoPeriodo e;
    e.tipo = tipo;
    Money saldo;
    for (const Lancamento &l : lancamentos) {
        const QDate d = tipo == Extrato::Conciliado ? l.dataconciliacao : l.data;
        if (!d.isValid() || d > final_)
            continue;
        if (d < inicial) {
            // Before the period: only until its first entry is met.
            if (e.itens.isEmpty())
                saldo = aplica(saldo, l.sinal, l.valor);
            continue;
        }
        // Fixed at the first entry of the period, before that entry is applied. From then on only
        // listed entries change the balance, so saldoAnterior plus creditos minus debitos equals
        // saldoFinal.
        if (e.itens.isEmpty())
            e.saldoAnterior = saldo;
        saldo = aplica(saldo, l.sinal, l.valor);
        if (l.sinal == Sinal::Debito)
            e.debitos += l.valor;
        else if (l.sinal == Sinal::Credito)
            e.creditos += l.valor;
        e.itens.append(Item{l, saldo});
    }
    // With no entry in the period the opening balance was not yet stored; it then equals the final
    // one and both totals stay at their default.
    if (e.itens.isEmpty())
        e.saldoAnterior = saldo;
    e.saldoFinal = saldo;
    return e;
}

DbResult<ExtratoPeriodo> extratoPeriodo(Database &db, const Selecao &s, Extrato tipo)
{
    DbResult<ExtratoPeriodo> r;
    auto l = lancamentosDoPeriodo(db, s, tipo);
    if (!l.ok()) {
        r.status = l.status;
        return r;
    }
    r.value = calculaPeriodo(l.value, s.inicial(), s.final_(), tipo);
    return r;
}

namespace {

// The date an entry's line begins with: the processing date on the reconciled
// statement, the due date on the general one.
QDate dataDaLinha(const ExtratoPeriodo &e, const Lancamento &l)
{
    // Reconciled entries are selected and ordered by reconciliation date, so the dates shown here
    // may lie outside the period and need not ascend.
    return e.tipo == Extrato::Conciliado ? l.processamento : l.data;
}

const QString kAnterior = QStringLiteral("S A L D O  A N T E R I O R");
const QString kAtualPeriodo = QStringLiteral("S A L D O  A T U A L");

void linhaPeriodo(ImpressaoPagina &p, const QString &rotulo, Money saldo)
{
    p.tab(14);
    p.escreve(rotulo);
    p.tab(62);
    p.escreve(campoValor(saldo));
    p.imprime();
    p.imprime();
}

// Prints the final balance and the period's totals. It relies on percorre having just tested for a
// page break, and tests for none itself.
void fechaPeriodo(PaginaExtrato &pg, const ExtratoPeriodo &e, int linhasDoSaldo)
{
    ImpressaoPagina &p = pg.p;
    linhaPeriodo(p, kAtualPeriodo, e.saldoFinal);
    pg.Linhas += linhasDoSaldo;
    p.imprimeColunas({{1, QStringLiteral("TOTAL DÉBITO...: ") + campoValor(e.debitos)},
                      {56, QStringLiteral("TOTAL CRÉDITO..: ") + campoValor(e.creditos)}});
    pg.Linhas += 1;
    p.imprime(regua(86));
}

// The walk both period layouts share: the previous balance before the first
// entry, one line block per entry (its height returned by `linha`), then the
// closing totals. `linhasDoSaldo` is the height of each balance line.
template <typename Linha>
void percorrePeriodo(PaginaExtrato &pg, const ExtratoPeriodo &e, int linhasDoSaldo, Linha &&linha)
{
    percorre(
        pg, e.itens,
        [&e, linhasDoSaldo](ImpressaoPagina &p) {
            linhaPeriodo(p, kAnterior, e.saldoAnterior);
            return linhasDoSaldo;
        },
        std::forward<Linha>(linha));
    fechaPeriodo(pg, e, linhasDoSaldo);
}

} // namespace

void imprimePeriodo(PaginaExtrato &pg, const ExtratoPeriodo &e)
{
    percorrePeriodo(pg, e, 1, [&e](ImpressaoPagina &p, const Item &i) {
        const Lancamento &l = i.lancamento;
        p.imprime(dataExtrato(dataDaLinha(e, l)) + u' ' + esquerda(l.deschistorico, 8) + u' ' +
                  direita(l.documento, 10) + u' ' + esquerda(l.observacao, 15) + u' ' +
                  campoValor(l.valor) + textoSinal(l.sinal) + u' ' + campoValor(i.saldo));
        return 1;
    });
}

void imprimePeriodoVideo(PaginaExtrato &pg, const ExtratoPeriodo &e)
{
    // Balance lines count 2 and entries 3 against a limit of 60: the first page starts at 8, goes
    // to 10 with the opening balance and to 61 after 17 entries, so the 18th opens a new page.
    percorrePeriodo(pg, e, 2, [&e](ImpressaoPagina &p, const Item &i) {
        const Lancamento &l = i.lancamento;
        p.imprime(dataExtrato(dataDaLinha(e, l)) + QStringLiteral("   ") + esquerda(l.deschistorico, 30) +
                  QStringLiteral("  ") + campoValor(l.valor) + textoSinal(l.sinal) + QStringLiteral("  ") +
                  campoValor(i.saldo) + QStringLiteral("  ") + dataExtrato(l.dataconciliacao));
        p.imprimeColunas({{1, direita(l.documento, 10)}, {14, l.observacao}});
        p.imprime();
        return 3;
    });
}

// Follows the same column plan as listaAConciliar, with 79 characters before each balance, and
// adds the reconciliation date at the end of the entry rows. Entries without a sign are skipped
// here too; the closing balance and totals are listed even when the period is empty.
QStringList listaPeriodo(const ExtratoPeriodo &e)
{
    QStringList l;
    if (e.comLancamentos())
        l << QString(13, u' ') + kAnterior + QString(40, u' ') + campoValor(e.saldoAnterior) << QString();
    for (const Item &i : e.itens) {
        const Lancamento &x = i.lancamento;
        const QString inicio = dataExtrato(dataDaLinha(e, x)) + QStringLiteral(" | ") + esquerda(x.deschistorico, 30);
        const QString fim = QStringLiteral(" | ") + dataExtrato(x.dataconciliacao);
        if (x.sinal == Sinal::Debito)
            l << inicio + QStringLiteral(" | -") + campoValor(x.valor) +
                     QStringLiteral(" |               | ") + campoValor(i.saldo) + fim;
        else if (x.sinal == Sinal::Credito)
            l << inicio + QStringLiteral(" |                | ") + campoValor(x.valor) +
                     QStringLiteral(" | ") + campoValor(i.saldo) + fim;
        else
            continue;
        l << direita(x.documento, 10) + QStringLiteral(" | ") + x.observacao << QString();
    }
    l << QString(13, u' ') + QStringLiteral("S A L D O  A T U A L      ") + QString(40, u' ') +
             campoValor(e.saldoFinal)
      << QString()
      << QString(7, u' ') + QStringLiteral("TOTAL DÉBITO...: ") + campoValor(e.debitos) +
             QString(15, u' ') + QStringLiteral("TOTAL CRÉDITO..: ") + campoValor(e.creditos);
    return l;
}

QString legendaPeriodoVideo(const Selecao &s, Extrato tipo)
{
    // The parentheses are needed because + binds tighter than ?:. Without them the dates would be
    // joined to the general caption only, and the reconciled one would end after "Período de ".
    return (tipo == Extrato::Conciliado ? QStringLiteral("Extrato Conciliado. Período de ")
                                        : QStringLiteral("Extrato Geral. Período de ")) +
           s.dataInicial + QStringLiteral(" à ") + s.dataFinal + u'.';
}

} // namespace kelmo::extratos
