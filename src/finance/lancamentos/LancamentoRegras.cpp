#include "finance/lancamentos/LancamentoRegras.h"
#include "core/Listagem.h"
#include "core/Formatacao.h"
#include "core/Validacoes.h"
#include "data/Schema.h"
#include "finance/ledger/DocumentNumbers.h"
#include <QRegularExpression>

namespace kelmo::lancamentos {

namespace {

// The column types of the entries, for reading their rows back typed.
TypeHints tiposDasEntradas()
{
    TypeHints h;
    if (const TableDef *t = Catalogue::instance().table(QStringLiteral("LancContaCorrente")))
        for (const Column &c : t->columns)
            h.insert(c.name.toLower(), c.type);
    return h;
}

// The columns a line shows, and those the exact comparisons read.
const QString kColunas = QStringLiteral("banco, agencia, conta, historico, deschistorico, documento, processamento, "
                                        "data, conciliacao, valor, controle");
const QString kColunasG = QStringLiteral("historico, deschistorico, documento, processamento, data, conciliacao, "
                                         "valor, controle");

// Every text a stored key may hold that, without its blanks at the end, is
// `valor`: the value with blanks after it up to the column's width. Bound as an IN
// list, so that the index still finds the rows. No writer stores a key that begins
// with a blank (every key box refuses one, and the lookups hand keys back trimmed
// or filled on the right); a value with blanks of its own at either end matches
// nothing.
QStringList comBrancos(const QString &valor, int largura)
{
    if (valor != valor.trimmed())
        return {};
    QStringList v;
    for (qsizetype n = valor.size(); n <= qMax<qsizetype>(largura, valor.size()); ++n)
        v << valor.leftJustified(n, u' ');
    return v;
}

QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The database compares text without regard to case: the exact comparisons of the
// lookup of one history are made here, on what the query found.
bool igual(const Row &r, const char *campo, const QString &valor, bool apara)
{
    const Value v = r.value(QString::fromLatin1(campo));
    if (v.isNullOrEmpty())
        return false;
    const QString t = v.plainText();
    return (apara ? semEspacos(t) : t) == valor;
}

// `tamanho` characters of `linha` from character `inicio` (the first is 1).
QString corta(const QString &linha, int inicio, int tamanho)
{
    return linha.mid(inicio - 1, tamanho);
}

QString dataDaLinha(const Value &v)
{
    if (v.isNullOrEmpty())
        return QString(10, u' ');
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : FormataValor(v, QStringLiteral("dd/mm/yyyy"));
}

// The pieces of a lookup line written straight into it (a lookup builds tens of
// thousands of them).
void poeBrancos(QString &l, qsizetype n)
{
    for (; n > 0; --n)
        l += u' ';
}

// The first `largura` units of a text longer than its column: a character beyond
// the BMP the column's end would split is left out and a blank takes its place, so
// the line shows no half character and the columns after it stay where they are.
void poeCortado(QString &l, const QString &texto, int largura)
{
    if (largura > 0 && texto.at(largura - 1).isHighSurrogate() && texto.at(largura).isLowSurrogate()) {
        l += QStringView(texto).left(largura - 1);
        l += u' ';
        return;
    }
    l += QStringView(texto).left(largura);
}

void poeDireita(QString &l, const QString &texto, int largura)
{
    if (texto.size() > largura) {
        poeCortado(l, texto, largura);
        return;
    }
    poeBrancos(l, largura - texto.size());
    l += texto;
}

void poeEsquerda(QString &l, const QString &texto, int largura)
{
    if (texto.size() > largura) {
        poeCortado(l, texto, largura);
        return;
    }
    l += texto;
    poeBrancos(l, largura - texto.size());
}

void poeDoisDigitos(QString &l, int n)
{
    l += QChar(u'0' + n / 10);
    l += QChar(u'0' + n % 10);
}

// "dd/MM/yyyy", as dataDaLinha.
void poeData(QString &l, const Value &v)
{
    if (v.kind() == Value::Kind::Date) {
        const QDate d = v.toDate();
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
            poeDoisDigitos(l, d.day());
            l += u'/';
            poeDoisDigitos(l, d.month());
            l += u'/';
            poeDoisDigitos(l, d.year() / 100);
            poeDoisDigitos(l, d.year() % 100);
            return;
        }
    }
    l += dataDaLinha(v);
}

// The history code formatted "000": a code of three digits is that already.
bool tresDigitos(QStringView t)
{
    if (t.size() != 3)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void poeHistorico(QString &l, const Value &v)
{
    if (const QString *t = v.textPtr(); t && tresDigitos(*t)) {
        l += *t;
        return;
    }
    l += FormataValor(v, QStringLiteral("000"));
}

} // namespace

// ---------------------------------------------------------------- entry lookups

namespace {

// How a lookup reads its entries: the rows, in their order, and the test each row
// read must pass. No query when no row can pass, or when finding out failed (`erro`).
struct Leitura {
    std::optional<LeituraEmLotes::Consulta> consulta;
    std::function<bool(const Row &)> fica;
    DbStatus erro;
};

// Which of the stored forms of an account (its codes with or without blanks at the
// end) the entries of one history use: as a rule one, which the index then reads in
// order (a list of forms in the query would cost PostgreSQL a walk over the bank's
// entries). One probe of the index per form.
DbResult<QList<QStringList>> formasDaConta(Database &db, const QStringList &bancos, const QStringList &agencias,
                                           const QStringList &contas, const QString &historico)
{
    QStringList tuplas;
    Params p;
    for (const QString &b : bancos)
        for (const QString &a : agencias)
            for (const QString &c : contas) {
                tuplas << QStringLiteral("(?, ?, ?)");
                p << Value(b) << Value(a) << Value(c);
            }
    p << Value(historico);
    auto r = db.select(QStringLiteral("SELECT column1, column2, column3 FROM (VALUES %1) AS v WHERE EXISTS "
                                      "(SELECT 1 FROM LancContaCorrente e WHERE e.banco = v.column1 AND "
                                      "e.agencia = v.column2 AND e.conta = v.column3 AND e.historico = ?)")
                           .arg(tuplas.join(QStringLiteral(", "))),
                       p);
    DbResult<QList<QStringList>> out;
    out.status = r.status;
    for (const Row &f : std::as_const(r.value))
        out.value << QStringList{f.textAt(0), f.textAt(1), f.textAt(2)};
    return out;
}

Leitura leituraDaConta(Database &db, const QString &banco, const QString &agencia, const QString &conta,
                       const QString &historico, Opcao opcao)
{
    const bool apara = opcao == Opcao::NaoConciliados;
    LeituraEmLotes::Consulta c;
    c.colunas = kColunas;
    c.tabela = QStringLiteral("LancContaCorrente");
    c.tipos = tiposDasEntradas();
    // The order of Lancamento1.
    const QStringList contaFixa{QStringLiteral("banco"), QStringLiteral("agencia"), QStringLiteral("conta"),
                                QStringLiteral("historico")};
    const QStringList resto{QStringLiteral("data"), QStringLiteral("documento"), QStringLiteral("RegId")};
    c.condicao = QStringLiteral("banco = ? AND agencia = ? AND conta = ?");
    c.valores << Value(banco) << Value(agencia) << Value(conta);
    c.fixas = contaFixa;
    c.ordem = resto;
    if (apara) {
        const QStringList b = comBrancos(banco, 3), a = comBrancos(agencia, 10), k = comBrancos(conta, 15);
        if (b.isEmpty() || a.isEmpty() || k.isEmpty())
            return {};
        auto formas = formasDaConta(db, b, a, k, historico);
        if (!formas.ok())
            return {std::nullopt, {}, formas.status};
        if (formas.value.isEmpty())
            return {};
        if (formas.value.size() == 1) {
            const QStringList &f = formas.value.first();
            c.valores = Params{Value(f[0]), Value(f[1]), Value(f[2])};
        } else {
            // Several forms: each column's among them, in the whole order of the index.
            QStringList bs, as, ks;
            for (const QStringList &f : std::as_const(formas.value)) {
                if (!bs.contains(f[0]))
                    bs << f[0];
                if (!as.contains(f[1]))
                    as << f[1];
                if (!ks.contains(f[2]))
                    ks << f[2];
            }
            c.condicao = QStringLiteral("banco IN (%1) AND agencia IN (%2) AND conta IN (%3)")
                             .arg(marcas(bs.size()), marcas(as.size()), marcas(ks.size()));
            c.valores.clear();
            for (const QStringList *l : {&bs, &as, &ks})
                for (const QString &v : *l)
                    c.valores << Value(v);
            c.fixas.clear();
            c.ordem = contaFixa + resto;
        }
    }
    c.condicao += QStringLiteral(" AND historico = ?");
    c.valores << Value(historico);
    if (opcao != Opcao::Geral) {
        c.condicao += QStringLiteral(" AND conciliacao = ?");
        c.valores << Value(opcao == Opcao::Conciliados ? QStringLiteral("S") : QStringLiteral("N"));
    }
    const QString flag = opcao == Opcao::Conciliados ? QStringLiteral("S") : QStringLiteral("N");
    return {std::move(c), [=](const Row &e) {
                return igual(e, "banco", banco, apara) && igual(e, "agencia", agencia, apara)
                    && igual(e, "conta", conta, apara) && igual(e, "historico", historico, false)
                    && (opcao == Opcao::Geral || igual(e, "conciliacao", flag, false));
            }, DbStatus()};
}

Leitura leituraDaContaG(const QString &banco, const QString &agencia, const QString &conta, Opcao opcao)
{
    LeituraEmLotes::Consulta c;
    c.colunas = kColunasG;
    c.tabela = QStringLiteral("LancContaCorrente");
    c.tipos = tiposDasEntradas();
    c.condicao = QStringLiteral("banco = ? AND agencia = ? AND conta = ?");
    c.valores = Params{Value(banco), Value(agencia), Value(conta)};
    if (opcao != Opcao::Geral) {
        c.condicao += QStringLiteral(" AND conciliacao = ?");
        c.valores << Value(opcao == Opcao::Conciliados ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // By processing date (the index Lancamento11 after the account).
    c.fixas = QStringList{"banco", "agencia", "conta"};
    c.ordem = QStringList{"processamento", "RegId"};
    Leitura l{std::move(c), {}, DbStatus()};
    if (opcao == Opcao::NaoConciliados)
        l.fica = [](const Row &e) { return igual(e, "conciliacao", QStringLiteral("N"), false); };
    return l;
}

DbResult<QList<Row>> todas(Database &db, const Leitura &l)
{
    if (!l.consulta)
        return {{}, l.erro};
    auto r = LeituraEmLotes(db, *l.consulta).todas();
    if (!r.ok() || !l.fica)
        return r;
    QList<Row> out;
    out.reserve(r.value.size());
    for (const Row &e : std::as_const(r.value))
        if (l.fica(e))
            out << e;
    return {out, DbStatus()};
}

// Whether every entry the query reads has a history code of three digits, asked of
// the index code by code (an account uses a dozen codes, of tens of thousands of
// entries); false when that cannot be told.
bool soCodigosDeTresDigitos(Database &db, const LeituraEmLotes::Consulta &c)
{
    const QString onde = c.condicao.isEmpty() ? QStringLiteral("1 = 1") : QLatin1Char('(') + c.condicao + QLatin1Char(')');
    auto nulo = db.selectOne(QStringLiteral("SELECT 1 AS n FROM %1 WHERE %2 AND historico IS NULL LIMIT 1")
                                 .arg(c.tabela, onde),
                             c.valores);
    if (!nulo.ok() || nulo.value)
        return false;
    const QString menor = QStringLiteral("SELECT min(historico) FROM %1 WHERE %2").arg(c.tabela, onde);
    auto codigos = db.select(QStringLiteral("WITH RECURSIVE h(v) AS (%1 UNION ALL SELECT (%1 AND historico > h.v) FROM h "
                                            "WHERE h.v IS NOT NULL) SELECT v FROM h WHERE v IS NOT NULL")
                                 .arg(menor),
                             c.valores + c.valores, {{QStringLiteral("v"), ColType::Text}});
    if (!codigos.ok())
        return false;
    for (const Row &r : std::as_const(codigos.value))
        if (!tresDigitos(r.text(QStringLiteral("v"))))
            return false;
    return true;
}

std::unique_ptr<FonteLinhas> fonte(Database &db, Leitura l, bool comHistorico)
{
    if (!l.consulta)
        return fonteDeLinhas({{}, l.erro});
    // Told once a fill, the first time a seek asks.
    auto soTres = std::make_shared<std::optional<bool>>();
    BuscaDoRegistro busca = [&db, comHistorico, soTres, c = *l.consulta](const QString &texto) {
        if (comHistorico && !soTres->has_value() && tresDigitos(texto.left(3))) {
            *soTres = soCodigosDeTresDigitos(db, c);
        }
        return filtroDaLinha(db, texto, comHistorico, soTres->value_or(false));
    };
    return fonteEmLotes(LeituraEmLotes(db, std::move(*l.consulta)),
                        [comHistorico](const Row &e) { return linhaDocumento(e, comHistorico); }, std::move(l.fica),
                        std::move(busca));
}

} // namespace

DbResult<QList<Row>> documentosDaConta(Database &db, const QString &banco, const QString &agencia,
                                       const QString &conta, const QString &historico, Opcao opcao)
{
    return todas(db, leituraDaConta(db, banco, agencia, conta, historico, opcao));
}

DbResult<QList<Row>> documentosDaContaG(Database &db, const QString &banco, const QString &agencia,
                                        const QString &conta, Opcao opcao)
{
    return todas(db, leituraDaContaG(banco, agencia, conta, opcao));
}

std::unique_ptr<FonteLinhas> linhasDaConta(Database &db, const QString &banco, const QString &agencia,
                                           const QString &conta, const QString &historico, Opcao opcao)
{
    return fonte(db, leituraDaConta(db, banco, agencia, conta, historico, opcao), false);
}

std::unique_ptr<FonteLinhas> linhasDaContaG(Database &db, const QString &banco, const QString &agencia,
                                            const QString &conta, Opcao opcao)
{
    return fonte(db, leituraDaContaG(banco, agencia, conta, opcao), true);
}

QString linhaDocumento(const Row &e, bool comHistorico)
{
    QString l;
    l.reserve(comHistorico ? 90 : 65);
    if (comHistorico) {
        poeHistorico(l, e.value(QStringLiteral("historico")));
        l += u' ';
        poeEsquerda(l, e.text(QStringLiteral("deschistorico")), 20);
        l += u' ';
    }
    poeDireita(l, e.text(QStringLiteral("documento")), 10);
    l += QLatin1String(" | ");
    poeData(l, e.value(QStringLiteral("processamento")));
    l += QLatin1String(" | ");
    poeData(l, e.value(QStringLiteral("data")));
    l += QLatin1String(" |   ");
    const QString flag = e.text(QStringLiteral("conciliacao"));
    if (flag.isEmpty())
        l += u' ';
    else
        l += flag.front();
    l += QLatin1String("   | ");
    l += campoNumero(formataValor(e.money(QStringLiteral("valor"))), 13); // a wider amount whole
    l += QLatin1String(" | ");
    const Value controle = e.value(QStringLiteral("controle"));
    l += controle.isText() && controle.plainText().isEmpty() ? QLatin1String("CC") : QLatin1String("CP");
    return l;
}

namespace {

// What the stored documents whose column (right-aligned in 10, a longer one cut to
// its first 10) begins with `texto` hold. The column shows a document that fits
// after as many blanks as it falls short, whatever blanks it was stored with in
// front: `k` blanks typed, then a text, are a document of exactly 10 - k characters
// once its blanks in front are left out, beginning with the text; `k` blanks alone
// are one of at most 10 - k, or none. A longer document is let through on what it
// begins with. The database counts characters and bytes where the line counts
// UTF-16 units (no fewer than characters, no more than bytes), and a blank the line
// puts in place of a character it would cut may end the text typed: both are let
// through, the line itself being compared afterwards.
QString filtroDoDocumento(const Database &db, const QString &texto, Params &valores)
{
    const QString d = QStringLiteral("coalesce(documento, '')");
    const QString semBrancos = QStringLiteral("ltrim(%1)").arg(d);
    const auto bytes = [&db](const QString &e) {
        return db.isSQLite() ? QStringLiteral("length(CAST(%1 AS BLOB))").arg(e)
                             : QStringLiteral("octet_length(%1)").arg(e);
    };
    qsizetype k = 0;
    while (k < texto.size() && texto[k] == u' ')
        ++k;
    QString resto = texto.mid(k);
    while (resto.endsWith(u' '))
        resto.chop(1);
    const qint64 cabe = 10 - k;
    const QString longo = QStringLiteral("%1 > 10").arg(bytes(d));
    if (resto.isEmpty()) {
        // A longer document cut where it would split a character beyond the BMP may
        // show one blank more than it holds in front.
        valores << Value(cabe) << Value(qint64(k - 1));
        return QStringLiteral("(length(%1) <= ? OR (%2 AND length(%3) - length(%1) >= ?))").arg(semBrancos, longo, d);
    }
    valores << Value(Database::likePrefix(resto)) << Value(cabe) << Value(cabe);
    return QStringLiteral("(%1 AND ((length(%2) <= ? AND %3 >= ?) OR %4))")
        .arg(db.startsWithExpr(semBrancos), semBrancos, bytes(semBrancos), longo);
}

} // namespace

std::optional<FiltroDeBusca> filtroDaLinha(const Database &db, const QString &texto, bool comHistorico,
                                           bool codigosDeTresDigitos)
{
    // The line begins with the document right-aligned in 10; across histories, with
    // the history's code (three digits), a blank, its description in 20 and a blank
    // before it. Each piece of the text typed narrows its column: letter case and
    // accents aside, which the line itself is compared on afterwards.
    FiltroDeBusca f;
    QStringList dentro;
    Params valores;
    const auto comeca = [&](const QString &coluna, const QString &prefixo) {
        dentro << db.startsWithExpr(QStringLiteral("coalesce(%1, '')").arg(coluna));
        valores << Value(Database::likePrefix(prefixo));
    };
    const auto branco = [&](qsizetype i) {
        if (texto.size() > i && texto[i] != u' ')
            dentro << QStringLiteral("1 = 0");
    };
    qsizetype doc = 0;
    // A code of three digits typed, where every code is of three digits, is the
    // code: the index of the history reads its entries alone.
    const bool codigo3 = comHistorico && codigosDeTresDigitos && tresDigitos(texto.left(3));
    if (comHistorico) {
        const QString codigo = texto.left(3);
        if (codigo3) {
            dentro << QStringLiteral("historico = ?");
            valores << Value(codigo);
        } else {
            dentro << QStringLiteral("substr(historico, 1, ?) = ?");
            valores << Value(qint64(codigo.toUcs4().size())) << Value(codigo);
        }
        branco(3);
        QString descricao = texto.mid(4, 20);
        while (descricao.endsWith(u' '))
            descricao.chop(1);
        if (!descricao.isEmpty())
            comeca(QStringLiteral("deschistorico"), descricao);
        branco(24);
        doc = 25;
    }
    if (texto.size() > doc)
        dentro << filtroDoDocumento(db, texto.mid(doc, 10), valores);
    if (dentro.isEmpty())
        return std::nullopt;
    f.sql = QLatin1Char('(') + dentro.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    f.valores = valores;
    f.indiceProprio = codigo3; // the index of the account's histories
    if (comHistorico && !codigo3) {
        // A code that is not three digits is written otherwise, and so is the rest of
        // its line: such rows are let through.
        const QString digitos = db.isSQLite() ? QStringLiteral("historico GLOB '[0-9][0-9][0-9]'")
                                              : QStringLiteral("historico COLLATE \"C\" ~ '^[0-9]{3}$'");
        f.sql = QStringLiteral("(historico IS NULL OR NOT (%1) OR %2)").arg(digitos, f.sql);
    }
    return f;
}

QString documentoDaLinha(const QString &linha, bool comHistorico)
{
    return comHistorico ? corta(linha, 26, 10) : corta(linha, 1, 10);
}

QString historicoDaLinha(const QString &linha)
{
    return corta(linha, 1, 3);
}

// ---------------------------------------------------------------- boxes

QString formataValor(Money v)
{
    return v.format(2, true);
}

bool valorAceito(const QString &texto)
{
    static const QRegularExpression re(QStringLiteral("^[0-9][0-9.]*(,[0-9]*)?$"));
    return texto.isEmpty() || (re.match(texto).hasMatch() && Money::parse(texto).has_value());
}

Money valorDe(const QString &texto)
{
    return Money::parse(texto).value_or(Money());
}

QString valorFormatado(const QString &texto)
{
    return formataValor(valorDe(texto));
}

std::optional<QDate> dataDe(const QString &texto)
{
    return dataInteira(texto);
}

EnterNaData enterNaData(const QString &texto, const QDate &hoje)
{
    EnterNaData r;
    r.texto = texto;
    static const QRegularExpression quatro(QStringLiteral("^\\d{4}$"));
    if (!quatro.match(corta(texto, 7, 4)).hasMatch()) {
        // The two digits typed of the year, the current century in front.
        const QString seculo = QString::number(hoje.year()).left(2);
        const QString completa = corta(texto, 1, 6) + seculo + corta(texto, 7, 2);
        if (auto d = dataDe(completa)) {
            r.texto = d->toString(QStringLiteral("dd/MM/yyyy"));
            r.acao = EnterNaData::Acao::Fica;
            return r;
        }
        r.acao = EnterNaData::Acao::Invalida;
        return r;
    }
    r.acao = dataDe(texto) ? EnterNaData::Acao::Segue : EnterNaData::Acao::Invalida;
    return r;
}

QString documentoGerado(const QDate &dia, qint64 valor)
{
    return DocumentNumbers::documentFor(dia, valor);
}

// ---------------------------------------------------------------- the entry

std::optional<Falta> primeiraFalta(const Tela &t)
{
    struct Teste {
        const QString *texto;
        const char *caixa, *mensagem;
        bool vazio;
    };
    const Teste testes[] = {
        {&t.banco, "TxtBanco", "O campo referente ao banco não deve ficar vazio.", t.banco.isEmpty()},
        {&t.agencia, "TxtAgencia", "O campo referente a agência não deve ficar vazio.", t.agencia.isEmpty()},
        {&t.conta, "TxtConta", "O campo referente a conta corrente não deve ficar vazio.", t.conta.isEmpty()},
        {&t.historico, "TxtHistorico", "O campo referente ao histórico do lançamento não deve ficar vazio.",
         t.historico.isEmpty()},
        {&t.documento, "TxtDocumento", "O campo referente ao número do documento não deve ficar vazio.",
         t.documento.isEmpty()},
        {&t.data, "TxtData", "O campo referente a data não deve ficar vazio.", t.data == DataVazia},
        {&t.valor, "TxtValor", "O campo referente ao valor não pode ser zerado.",
         t.valor.isEmpty() || t.valor == u"0,00"},
        {&t.empresa, "TxtEmpresa", "O campo referente a empresa não deve ficar vazio.", t.empresa.isEmpty()},
        {&t.grupo, "TxtGrupo", "O campo referente à conta não deve ficar vazio.", t.grupo.isEmpty()},
    };
    for (const Teste &x : testes)
        if (x.vazio)
            return Falta{QString::fromLatin1(x.caixa), QString::fromUtf8(x.mensagem)};
    return std::nullopt;
}

std::optional<LedgerEntry> entradaDaTela(const Tela &t)
{
    const auto data = dataDe(t.data);
    const auto processamento = dataDe(t.processamento);
    if (!data || !processamento)
        return std::nullopt;
    LedgerEntry e;
    e.banco = t.banco;
    e.descbanco = t.descbanco;
    e.agencia = t.agencia;
    e.descagencia = t.descagencia;
    e.conta = t.conta;
    e.descconta = t.descconta;
    e.historico = t.historico;
    e.deschistorico = t.deschistorico;
    e.documento = t.chave().documento;
    e.data = *data;
    e.processamento = *processamento;
    e.valor = valorDe(t.valor);
    e.empresa = t.empresa;
    e.descempresa = t.descempresa;
    e.grupo = t.grupo;
    e.descgrupo = t.descgrupo;
    e.tipogrupo = t.tipogrupo;
    e.observacao = t.observacao.isNull() ? QStringLiteral("") : t.observacao;
    e.conciliacao = t.conciliado;
    if (!t.dataConciliado.isEmpty())
        if (auto d = dataDe(t.dataConciliado))
            e.dataconciliacao = *d;
    e.controle = QStringLiteral("");
    return e;
}

QString perguntaErroGravacao(const QString &descricao)
{
    return QString::fromUtf8(TextoErroGravacao) + QStringLiteral("\r\n'") + descricao +
        QStringLiteral("'\r\nDeseja tentar a gravação novamento?");
}

QString erroData(const QString &texto)
{
    return QStringLiteral("Tipo de dados incompatível: \"%1\" não é uma data válida.").arg(texto);
}

} // namespace kelmo::lancamentos
