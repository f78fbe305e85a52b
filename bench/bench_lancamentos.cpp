// The fills of the two entry lookups of the bank-account entry screen on a ledger of
// 200,000 entries over five years: the entries of the busiest account under one
// history (PesquisaDocumento) and under every history (PesquisaDocumentoG), each at
// its opening option (not reconciled) and under "Geral"; the rows read by the
// lookup's own batched query, made into its lines and put into its list, the first
// screen at once and the rest from the event loop until the last line is in. Beside
// each, the time until the first lines are in the list, and the bare indexed query of
// the same rows, prepared once, its lines built plainly into a plain list, in the
// same run and through the same Qt SQL interface.
//
// Then the lookup across histories under "Geral" (the longest list): the time of one
// seek key typed into it right after its first screen is in, when the line found is
// among those in, three batches ahead and the last (those two sought in the database,
// the rows before them not read); in the lookup of one history under "Geral", blanks
// typed from the middle of its first screen that no line begins with (every line
// after those in sought in the database); and the memory a full fill of all 200,000
// entries, made into the same lines, takes (heap in use before and after, the list's
// view laid out), beside the same lines held as strings.
#include "AplicacaoTela.h"
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "finance/lancamentos/LancamentoRegras.h"
#include "ui/patterns/ListaLinhas.h"
#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <malloc.h>

using namespace kelmo;
using namespace kelmo::bench;
using lancamentos::Opcao;

namespace {

const char *const kColunas = "documento, processamento, data, conciliacao, valor, controle";

// The four fills measured.
struct Caso {
    const char *nome;
    bool geral;   // the lookup across histories
    Opcao opcao;
};
const Caso kCasos[] = {{"documento_nao_conciliados", false, Opcao::NaoConciliados},
                       {"documento_geral", false, Opcao::Geral},
                       {"documentog_nao_conciliados", true, Opcao::NaoConciliados},
                       {"documentog_geral", true, Opcao::Geral}};

const ContaGerada kConta = contasBancarias().first();
const QString kHistorico = QStringLiteral("005");
// The time within which the first lines of a lookup are in its list, and within
// which a seek key finds its line.
constexpr double kPrimeirasMeta = 100.0; // ms
constexpr double kBuscaMeta = 100.0;     // ms
// The memory a full fill of 200,000 lines may take.
constexpr double kMemoriaMeta = 25.0; // MB
// The case the seeks are timed on, and the lines they find: one in the first screen,
// one far ahead.
constexpr size_t kCasoBusca = 3; // documentog_geral
// The case a seek of blanks is timed on: the lookup of one history, where the line
// begins with the document right-aligned.
constexpr size_t kCasoBrancos = 1; // documento_geral
constexpr int kLinhaCarregada = 50;

QString sqlNua(const Caso &c)
{
    QString where = QStringLiteral("banco = ? AND agencia = ? AND conta = ?");
    if (!c.geral)
        where += QStringLiteral(" AND historico = ?");
    if (c.opcao == Opcao::NaoConciliados)
        where += QStringLiteral(" AND conciliacao = 'N'");
    return QStringLiteral("SELECT %1 FROM LancContaCorrente WHERE %2 ORDER BY %3")
        .arg(QString::fromLatin1(kColunas), where,
             c.geral ? QStringLiteral("processamento")
                     : QStringLiteral("banco, agencia, conta, historico, data, documento"));
}

class ConsultaNua {
public:
    ConsultaNua(const QString &spec, const Caso &c)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        q_ = std::make_unique<QSqlQuery>(db_->handle());
        q_->setForwardOnly(true);
        if (!q_->prepare(sqlNua(c)))
            qFatal("%s", qPrintable(q_->lastError().text()));
        q_->addBindValue(kConta.banco);
        q_->addBindValue(kConta.agencia);
        q_->addBindValue(kConta.conta);
        if (!c.geral)
            q_->addBindValue(kHistorico);
    }
    ~ConsultaNua()
    {
        q_.reset();
        db_.reset();
    }
    // The rows as plain lines: the document, the dates and the flag as read, the
    // amount with two decimals.
    QStringList linhas()
    {
        if (!q_->exec())
            qFatal("%s", qPrintable(q_->lastError().text()));
        QStringList l;
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        while (q_->next()) {
            QString s = q_->value(0).toString().rightJustified(10) + QStringLiteral(" | ") + q_->value(1).toString() +
                QStringLiteral(" | ") + q_->value(2).toString() + QStringLiteral(" |   ") + q_->value(3).toString() +
                QStringLiteral("   | ") + br.toString(q_->value(4).toDouble(), 'f', 2).rightJustified(13) +
                QStringLiteral(" | ") + (q_->value(5).toString().isEmpty() ? QStringLiteral("CC") : QStringLiteral("CP"));
            l << s;
        }
        q_->finish();
        return l;
    }

private:
    std::unique_ptr<Database> db_;
    std::unique_ptr<QSqlQuery> q_;
};

struct Base {
    Motor motor;
    std::unique_ptr<AppContext> ctx;
    std::vector<std::unique_ptr<ConsultaNua>> nuas; // one per case
    // The lookup's list, on screen at the lookup's size.
    std::unique_ptr<ListaLinhas> lista;
    std::unique_ptr<QListWidget> simples = std::make_unique<QListWidget>();
    double memoria = 0; // MB a full fill of every entry takes
};

std::unique_ptr<FonteLinhas> fonte(Base &b, const Caso &c)
{
    Database &db = b.ctx->database();
    return c.geral ? lancamentos::linhasDaContaG(db, kConta.banco, kConta.agencia, kConta.conta, c.opcao)
                   : lancamentos::linhasDaConta(db, kConta.banco, kConta.agencia, kConta.conta, kHistorico, c.opcao);
}

// The program's fill, as the lookup does it for an option: the first screen at once,
// then the batches from the event loop until the last line is in.
qsizetype preenchePrograma(Base &b, const Caso &c)
{
    QEventLoop loop;
    QObject::connect(b.lista.get(), &ListaLinhas::completou, &loop, &QEventLoop::quit);
    b.lista->preenche(fonte(b, c));
    if (!b.lista->completo())
        loop.exec();
    return b.lista->count();
}

// Until the first lines are in the list (the rest is not read).
qsizetype primeirasLinhas(Base &b, const Caso &c)
{
    b.lista->preenche(fonte(b, c));
    const qsizetype n = b.lista->count();
    b.lista->limpa();
    return n;
}

// One seek key on the list of `c` just filled with its first screen: the text typed
// (the keys before it came within the keyboard interval, as `keyboardSearch(QString())`
// leaves the typed text empty) finds `linha`. With `atual`, that line is made current
// first (the empty text then moves on to the next). Only the key is timed.
void busca(benchmark::State &s, Base &b, const Caso &c, const QString &texto, int linha, int atual = -1)
{
    for (auto _ : s) {
        s.PauseTiming();
        b.lista->preenche(fonte(b, c));
        b.lista->para();
        if (atual >= 0)
            b.lista->setCurrentRow(atual);
        b.lista->keyboardSearch(QString());
        s.ResumeTiming();
        b.lista->keyboardSearch(texto);
        s.PauseTiming();
        if (b.lista->currentRow() != linha) {
            s.SkipWithError("the seek found another line");
            break;
        }
        b.lista->limpa();
        s.ResumeTiming();
    }
}

// The heap in use, in bytes.
qint64 heap()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// Every entry of the ledger as the lookup across histories shows it.
std::unique_ptr<FonteLinhas> todasAsEntradas(Database &db)
{
    LeituraEmLotes::Consulta c;
    c.colunas = QStringLiteral("historico, deschistorico, documento, processamento, data, conciliacao, valor, controle");
    c.tabela = QStringLiteral("LancContaCorrente");
    c.ordem = QStringList{QStringLiteral("processamento"), QStringLiteral("RegId")};
    c.tipos = {{QStringLiteral("processamento"), ColType::Date}, {QStringLiteral("data"), ColType::Date},
               {QStringLiteral("valor"), ColType::Money}};
    return fonteEmLotes(LeituraEmLotes(db, std::move(c)),
                        [](const Row &e) { return lancamentos::linhaDocumento(e, true); });
}

// The memory of a full fill of every entry: the list's (the lines, the view's
// layout), and that of the same lines held as strings. The list's, in MB.
double memoria(Base &b)
{
    malloc_trim(0);
    const qint64 antes = heap();
    qsizetype linhas = 0;
    qint64 lista = 0, cadeias = 0;
    {
        auto l = std::make_unique<ListaLinhas>();
        l->resize(640, 200);
        l->show();
        l->preenche(todasAsEntradas(b.ctx->database()));
        l->completa();
        QCoreApplication::processEvents();
        lista = heap() - antes;
        linhas = l->count();
        const qint64 semCadeias = heap();
        const QStringList todas = l->linhas();
        cadeias = heap() - semCadeias;
    }
    std::printf("%s: memory of a full fill of %lld lines: %.1f MB (%.0f bytes a line; the same lines as strings "
                "%.1f MB)\n",
                qPrintable(nomeMotor(b.motor)), qlonglong(linhas), double(lista) / 1e6,
                linhas ? double(lista) / double(linhas) : 0.0, double(cadeias) / 1e6);
    return double(lista) / 1e6;
}

qsizetype preencheNua(Base &b, size_t caso)
{
    b.simples->clear();
    const QStringList l = b.nuas[caso]->linhas();
    b.simples->addItems(l);
    return l.size();
}

std::string nome(Motor m, const Caso &c, const char *lado)
{
    return (nomeMotor(m) + u'/' + QString::fromLatin1(c.nome) + u'/' + QString::fromLatin1(lado)).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoTela app(argc, argv);
    Tamanho t;
    t.alunos = 0;
    t.mensalidades = 0;
    t.cidades = 0;
    t.bairros = 0;
    t.catalogos = false;
    t.lancamentos = 200000;
    std::vector<std::unique_ptr<Base>> bases;
    for (Motor m : motores()) {
        const QString spec = geraAcademia(m, QStringLiteral("lancamentos"), t);
        auto b = std::make_unique<Base>();
        b->motor = m;
        b->ctx = contexto(spec);
        b->lista = std::make_unique<ListaLinhas>();
        b->lista->resize(640, 200);
        b->lista->show();
        for (const Caso &c : kCasos) {
            b->nuas.push_back(std::make_unique<ConsultaNua>(spec, c));
            // The same rows on both sides, and some.
            const qsizetype p = preenchePrograma(*b, c), n = preencheNua(*b, b->nuas.size() - 1);
            if (p != n || p == 0)
                qFatal("%s: the lookup lists %lld rows, the bare query %lld", c.nome, qlonglong(p), qlonglong(n));
            std::printf("%s %s: %lld lines\n", qPrintable(nomeMotor(m)), c.nome, qlonglong(p));
        }
        b->memoria = memoria(*b);
        bases.push_back(std::move(b));
    }
    for (auto &bp : bases) {
        Base *b = bp.get();
        for (size_t i = 0; i < std::size(kCasos); ++i) {
            const Caso c = kCasos[i];
            benchmark::RegisterBenchmark(nome(b->motor, c, "programa").c_str(), [b, c](benchmark::State &s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(preenchePrograma(*b, c));
            })->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark(nome(b->motor, c, "primeiras").c_str(), [b, c](benchmark::State &s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(primeirasLinhas(*b, c));
            })->Unit(benchmark::kMillisecond)->UseRealTime();
            benchmark::RegisterBenchmark(nome(b->motor, c, "nua").c_str(), [b, i](benchmark::State &s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(preencheNua(*b, i));
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    // The seeks' lines: one among the first screen, one three batches ahead of it,
    // and the last of the list.
    struct Alvo {
        const char *nome, *texto;
        int linha, total;
        QString busca;
    };
    std::vector<std::vector<Alvo>> alvos;
    // The seek of blanks, on each engine.
    struct Brancos {
        QString texto;
        int de, linha, total;
    };
    std::vector<Brancos> brancos;
    for (auto &bp : bases) {
        Base *b = bp.get();
        preenchePrograma(*b, kCasos[kCasoBusca]);
        const int ultima = b->lista->count() - 1;
        const int adiante = std::min(ultima, b->lista->primeiroLote() + 3 * b->lista->lote() - 1);
        const auto alvo = [&](const char *n, const char *t, int linha) {
            return Alvo{n, t, linha, ultima + 1, b->lista->linha(linha)};
        };
        std::vector<Alvo> a{alvo("seek_carregada", "loaded", kLinhaCarregada),
                            alvo("seek_tres_lotes", "three batches ahead", adiante),
                            alvo("seek_adiante", "far ahead (the last line)", ultima)};
        b->lista->limpa();
        for (const Alvo &x : a)
            benchmark::RegisterBenchmark(nome(b->motor, kCasos[kCasoBusca], x.nome).c_str(),
                                         [b, x](benchmark::State &s) {
                                             busca(s, *b, kCasos[kCasoBusca], x.busca, x.linha);
                                         })
                ->Unit(benchmark::kMillisecond)->UseRealTime();
        alvos.push_back(std::move(a));
        // Blanks typed into the lookup of one history from the middle of its first
        // screen, one more than any line begins with: every line after those in is
        // sought in the database, and none matches (the line stays where it was).
        preenchePrograma(*b, kCasos[kCasoBrancos]);
        const QStringList linhas = b->lista->linhas();
        b->lista->limpa();
        qsizetype k = 0;
        for (const QString &l : linhas) {
            qsizetype n = 0;
            while (n < l.size() && l.at(n) == u' ')
                ++n;
            k = std::max(k, n + 1);
        }
        // The empty text moves the current line on by one; blanks typed again start
        // after it, as the same letter again does.
        const int atual = kLinhaCarregada + 1;
        Brancos br{QString(k, u' '), atual + (k > 1 ? 1 : 0), -1, int(linhas.size())};
        for (int i = 0; i < int(linhas.size()) && br.linha < 0; ++i) {
            const int j = (br.de + i) % int(linhas.size());
            if (linhas[j].startsWith(br.texto))
                br.linha = j;
        }
        if (br.linha < 0)
            br.linha = atual;
        benchmark::RegisterBenchmark(nome(b->motor, kCasos[kCasoBrancos], "seek_brancos").c_str(),
                                     [b, br](benchmark::State &s) {
                                         busca(s, *b, kCasos[kCasoBrancos], br.texto, br.linha, kLinhaCarregada);
                                     })
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        brancos.push_back(br);
    }
    Medicao med(2.0);
    med.roda();
    for (auto &b : bases)
        for (const Caso &c : kCasos) {
            const double p = med.ms(nome(b->motor, c, "programa")), n = med.ms(nome(b->motor, c, "nua"));
            const double primeiras = med.ms(nome(b->motor, c, "primeiras"));
            if (p <= 0 || n <= 0)
                continue;
            // The first lines are held to their own goal, 0.1 s: weighed as a ratio
            // to it, they are the run's worst only when later than that.
            const double primeirasRazao = primeiras > 0 ? med.razao(primeiras, kPrimeirasMeta, 1.0) : 0;
            std::printf("%s: lookup %.2f ms (first lines %.2f ms, %.2f of their %.0f ms), bare query %.2f ms, ratio %.2f\n",
                        nome(b->motor, c, "").c_str(), p, primeiras, primeirasRazao, kPrimeirasMeta, n, med.razao(p, n));
        }
    for (const auto &b : bases)
        std::printf("%s: memory of a full fill: %.1f MB, %.2f of its %.0f MB\n", qPrintable(nomeMotor(b->motor)),
                    b->memoria, med.razao(b->memoria, kMemoriaMeta, 1.0), kMemoriaMeta);
    // Every seek is held to 0.1 s.
    for (size_t i = 0; i < bases.size(); ++i)
        for (const Alvo &x : alvos[i]) {
            const Base &b = *bases[i];
            const double ms = med.ms(nome(b.motor, kCasos[kCasoBusca], x.nome));
            if (ms <= 0)
                continue;
            std::printf("%s: seek, match %s (line %d of %d, the first screen in): %.2f ms, %.2f of its %.0f ms\n",
                        nome(b.motor, kCasos[kCasoBusca], "").c_str(), x.texto, x.linha + 1, x.total, ms,
                        med.razao(ms, kBuscaMeta, 1.0), kBuscaMeta);
        }
    for (size_t i = 0; i < bases.size(); ++i) {
        const Base &b = *bases[i];
        const double ms = med.ms(nome(b.motor, kCasos[kCasoBrancos], "seek_brancos"));
        if (ms <= 0)
            continue;
        std::printf("%s: seek, %lld blanks from line %d (line %d of %d current after it): %.2f ms, %.2f of its %.0f ms\n",
                    nome(b.motor, kCasos[kCasoBrancos], "").c_str(), qlonglong(brancos[i].texto.size()),
                    brancos[i].de + 1, brancos[i].linha + 1, brancos[i].total, ms, med.razao(ms, kBuscaMeta, 1.0),
                    kBuscaMeta);
    }
    bases.clear();
    med.encerra();
    return 0;
}
