// The member browser at gym scale (20,000 members): its first screen (the list read
// from its first line, as the fill and every refresh do, and the cells on screen
// taken from the list as the view paints them) and one keystroke of its search (a
// letter typed into the search box, which holds the letters typed before it, set
// untimed: the search, the list moved to the member found, the completed name
// written back, the cells on screen), each beside the bare
// indexed query returning the same rows (the name index seek with the objective's
// description joined, prepared once, every column read as text) through Qt's SQL
// interface, as the program must go. Each side's processor time is printed beside
// its time: on a loaded machine the time also holds the waits for the processor.
#include "AplicacaoTela.h"
#include "GeradorAcademia.h"
#include "Medicao.h"
#include "data/TextCompare.h"
#include "gym/alunos/ConsultaAluno.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <cstdio>
#include <ctime>
#include <random>

using namespace kelmo;
using namespace kelmo::bench;

namespace {

const char *const kColunas = "SELECT a.Codigo, a.Nome, a.Valor, a.DiaVencimento, a.Situacao, o.Descricao "
                             "FROM Aluno a LEFT JOIN Objetivo o ON o.Codigo = a.Objetivo ";

class ConsultaNua {
public:
    explicit ConsultaNua(const QString &spec)
    {
        auto r = Database::open(spec);
        if (!r.ok())
            qFatal("%s", qPrintable(r.status.text()));
        db_ = std::move(r.value);
        const QString base = QString::fromLatin1(kColunas);
        prepara(primeiras_, base + QStringLiteral("WHERE a.Nome IS NOT NULL ORDER BY a.Nome, a.RegId LIMIT ?"));
        prepara(aPartir_, base + QStringLiteral("WHERE a.Nome >= ? ORDER BY a.Nome, a.RegId LIMIT ?"));
    }
    ~ConsultaNua()
    {
        primeiras_.reset();
        aPartir_.reset();
        db_.reset();
    }
    // The codes of the first `n` members by name.
    QStringList primeiras(int n)
    {
        primeiras_->bindValue(0, n);
        return le(*primeiras_);
    }
    // The codes of `n` members from the name `chave` on.
    QStringList aPartir(const QString &chave, int n)
    {
        aPartir_->bindValue(0, chave);
        aPartir_->bindValue(1, n);
        return le(*aPartir_);
    }
    Database &db() { return *db_; }

private:
    void prepara(std::unique_ptr<QSqlQuery> &q, const QString &sql)
    {
        q = std::make_unique<QSqlQuery>(db_->handle());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            qFatal("%s", qPrintable(q->lastError().text()));
    }
    static QStringList le(QSqlQuery &q)
    {
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        QStringList codigos;
        QString celulas[6];
        while (q.next()) {
            for (int i = 0; i < 6; ++i)
                celulas[i] = q.value(i).toString();
            codigos << celulas[0];
        }
        q.finish();
        return codigos;
    }
    std::unique_ptr<Database> db_;
    std::unique_ptr<QSqlQuery> primeiras_, aPartir_;
};

// The times of the browser's step and of the bare query, added up over the runs.
struct Par {
    double programa = 0, nua = 0;       // nanoseconds
    double cpuPrograma = 0, cpuNua = 0; // nanoseconds of this thread's processor time
    long long vezes = 0;
};

qint64 cpuAgora()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Base {
    Motor motor;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<ConsultaAluno> form;
    std::unique_ptr<ConsultaNua> nua;
    QStringList digitados; // what the box holds before the key, the key last
    int proximo = 0;
    Par par[2];            // first screen, keystroke
};

// The cells of the lines on screen, as the view paints them.
int leTela(ConsultaAluno &f)
{
    QTableView *v = f.ListView1;
    QAbstractItemModel *m = v->model();
    const int primeira = qMax(0, v->rowAt(0));
    int ultima = v->rowAt(v->viewport()->height() - 1);
    if (ultima < 0)
        ultima = m->rowCount() - 1;
    int n = 0;
    for (int r = primeira; r <= ultima; ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            n += int(m->data(m->index(r, c)).toString().size());
            n += m->data(m->index(r, c), Qt::ForegroundRole).isValid() ? 1 : 0;
            n += m->data(m->index(r, c), Qt::TextAlignmentRole).toInt() ? 1 : 0;
        }
    return n;
}

QStringList codigosDaLista(ConsultaAluno &f)
{
    QStringList c;
    for (int i = 0; i < f.modelo()->rowCount(); ++i)
        c << f.modelo()->linha(i).codigo;
    return c;
}

void primeiraTela(Base &b)
{
    b.form->ListaAlunos();
    benchmark::DoNotOptimize(leTela(*b.form));
}

// Puts what the box holds before the key, without a search (the state the keys
// before it leave, not part of the keystroke).
void antesDaTecla(Base &b, const QString &digitado)
{
    QLineEdit *box = b.form->TxtPesquisa;
    QSignalBlocker semPesquisa(box);
    box->setText(digitado.chopped(1));
    box->setCursorPosition(int(box->text().size()));
}

// Types the last letter of `digitado` into the box.
void tecla(Base &b, const QString &digitado)
{
    QLineEdit *box = b.form->TxtPesquisa;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, digitado.right(1));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, digitado.right(1));
    QApplication::sendEvent(box, &release);
    benchmark::DoNotOptimize(leTela(*b.form));
}

// The browser of this base in front, its search box focused (the search runs only
// for text typed there).
void ativa(Base &b)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) // which cannot raise a window
        b.form->raise();
    QApplication::setActiveWindow(b.form.get());
    b.form->TxtPesquisa->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != b.form->TxtPesquisa)
        qFatal("the browser's search box does not have the focus");
}

std::string nome(Motor m, const char *o_que, const char *lado)
{
    return (nomeMotor(m) + u'/' + QString::fromLatin1(o_que) + u'/' + QString::fromLatin1(lado)).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    AplicacaoTela app(argc, argv);
    std::vector<std::unique_ptr<Base>> bases;
    for (Motor m : motores()) {
        const QString spec = geraAcademia(m, QStringLiteral("academia"));
        auto b = std::make_unique<Base>();
        b->motor = m;
        b->ctx = contexto(spec);
        b->nua = std::make_unique<ConsultaNua>(spec);
        b->form = std::make_unique<ConsultaAluno>(*b->ctx, nullptr);
        b->form->show();
        QApplication::setActiveWindow(b->form.get());
        for (int i = 0; i < 200 && !b->form->preenchido(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!b->form->preenchido())
            qFatal("the browser did not fill its list");
        ativa(*b);

        // The first screen: the same members as the bare query, in the same order.
        primeiraTela(*b);
        const QStringList programa = codigosDaLista(*b->form);
        const QStringList nua = b->nua->primeiras(int(programa.size()));
        if (programa.isEmpty() || programa != nua)
            qFatal("%s: the browser's first lines differ from the bare query's", qPrintable(nomeMotor(m)));
        std::printf("%s: first screen: %d lines read, %d on screen\n", qPrintable(nomeMotor(m)), int(programa.size()),
                    b->form->ListView1->rowAt(b->form->ListView1->viewport()->height() - 1) + 1);

        // Keystrokes: the first letters of members' names (up to the fourth letter),
        // typed as the last of them; each must find a member and hold the same lines
        // as the bare seek from the typed text.
        std::mt19937 r(7);
        auto nomes = b->nua->db().select(QStringLiteral("SELECT Nome FROM Aluno WHERE Nome IS NOT NULL"));
        if (!nomes.ok() || nomes.value.isEmpty())
            qFatal("no member names");
        for (int i = 0; i < 64; ++i) {
            const QString n = nomes.value[int(r() % nomes.value.size())].text(QStringLiteral("Nome"));
            b->digitados << n.left(2 + int(r() % 3)).toLower();
        }
        for (const QString &d : std::as_const(b->digitados)) {
            antesDaTecla(*b, d);
            tecla(*b, d);
            const QStringList p = codigosDaLista(*b->form);
            const QStringList bare = b->nua->aPartir(foldText(d), int(p.size()));
            if (!b->form->selecionado() || p.isEmpty() || p != bare)
                qFatal("%s: typing \"%s\" holds other lines than the bare seek", qPrintable(nomeMotor(m)), qPrintable(d));
        }

        // Each iteration runs the browser's step and then the bare query, so that both
        // meet the same load of the machine; their times are added up apart.
        Base *p = b.get();
        for (int o_que = 0; o_que < 2; ++o_que) {
            benchmark::RegisterBenchmark(nome(m, o_que ? "tecla" : "primeira_tela", "par").c_str(), [p, o_que](benchmark::State &s) {
                const int n = alunos::ListaConsultaAluno::Pagina;
                Par &par = p->par[o_que];
                ativa(*p);
                for (auto _ : s) {
                    const QString d = p->digitados[p->proximo++ % p->digitados.size()];
                    if (o_que)
                        antesDaTecla(*p, d);
                    QElapsedTimer t;
                    const qint64 c0 = cpuAgora();
                    t.start();
                    if (o_que)
                        tecla(*p, d);
                    else
                        primeiraTela(*p);
                    const qint64 t1 = t.nsecsElapsed();
                    const qint64 c1 = cpuAgora();
                    const int linhas = p->form->modelo()->rowCount();
                    if (o_que)
                        benchmark::DoNotOptimize(p->nua->aPartir(foldText(d), n));
                    else
                        benchmark::DoNotOptimize(p->nua->primeiras(linhas));
                    const qint64 t2 = t.nsecsElapsed();
                    const qint64 c2 = cpuAgora();
                    par.programa += t1;
                    par.nua += t2 - t1;
                    par.cpuPrograma += c1 - c0;
                    par.cpuNua += c2 - c1;
                    ++par.vezes;
                    s.SetIterationTime(double(t2) / 1e9);
                }
                if (o_que && !p->form->selecionado())
                    qFatal("the keystrokes found no member");
            })->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(2.0);
        }
        bases.push_back(std::move(b));
    }
    Medicao med(1.5);
    med.roda();
    for (const auto &b : bases) {
        for (int o_que = 0; o_que < 2; ++o_que) {
            const Par &par = b->par[o_que];
            if (par.vezes == 0)
                continue;
            const double p = par.programa / 1e6 / double(par.vezes), n = par.nua / 1e6 / double(par.vezes);
            const double cp = par.cpuPrograma / 1e6 / double(par.vezes), cn = par.cpuNua / 1e6 / double(par.vezes);
            std::printf("%s: %s: browser %.3f ms (processor %.3f ms), bare indexed query %.3f ms (processor %.3f ms) "
                        "(%lld runs), ratio %.2f\n",
                        qPrintable(nomeMotor(b->motor)), o_que ? "one search keystroke" : "first screen", p, cp, n, cn,
                        par.vezes, med.razao(p, n));
        }
    }
    for (auto &b : bases)
        b->form.reset();
    med.encerra();
    return 0;
}
