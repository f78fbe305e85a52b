// The fills of the two entry lookups of the bank-account entry screen on a ledger of
// 200,000 entries over five years: the entries of the busiest account under one
// history (PesquisaDocumento) and under every history (PesquisaDocumentoG), each at
// its opening option (not reconciled) and under "Geral"; the rows read by the
// lookup's own batched query, made into its lines and put into its list, the first
// screen at once and the rest from the event loop until the last line is in. Beside
// each, the time until the first lines are in the list, and the bare indexed query of
// the same rows, prepared once, its lines built plainly into a plain list, in the
// same run and through the same Qt SQL interface.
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
// The time within which the first lines of a lookup are in its list.
constexpr double kPrimeirasMeta = 100.0; // ms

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
    bases.clear();
    med.encerra();
    return 0;
}
