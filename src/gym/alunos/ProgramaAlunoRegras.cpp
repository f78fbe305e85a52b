/*
 * Chooses a member's next training programme, has its ticket printed and stores the visit.
 * ImprimirPrograma runs imprimeUmaVez through gravaDoDono, which settles an earlier try before a
 * new one. One try reads the last letter printed, lets proximoPrograma pick the next, prints
 * through the current factory, and then writes the letter and the visit in one transaction. A
 * member without programmes gets the visit alone. The factory is shared by the whole process and
 * can be swapped for a time by a TrocaImpressoraPrograma.
 */
#include "gym/alunos/ProgramaAlunoRegras.h"
#include "core/AppContext.h"
#include "core/GravacaoDoDono.h"
#include "core/Mensagens.h"

namespace kelmo::alunos {

// ---------------------------------------------------------------- the ticket

const char *const ImpressaoIndisponivel = "A impressão de programas não está disponível nesta instalação.";

// Kept inside a function so that it is built on first use. A RegistroImpressoraPrograma
// constructed during static initialisation, in whatever order, then finds it ready.
static FabricaImpressoraPrograma &fabrica()
{
    static FabricaImpressoraPrograma f;
    return f;
}

RegistroImpressoraPrograma::RegistroImpressoraPrograma(FabricaImpressoraPrograma f) { fabrica() = std::move(f); }

// Keeps the factory in force and puts the new one in its place until the destructor restores it.
// Nested swaps must end in reverse order, or an older factory comes back too early.
TrocaImpressoraPrograma::TrocaImpressoraPrograma(FabricaImpressoraPrograma f) : anterior_(fabrica())
{
    fabrica() = std::move(f);
}

namespace {
// Hands the same object to every call, owned by whoever swapped it in.
class Emprestada : public ImpressoraPrograma {
public:
    explicit Emprestada(ImpressoraPrograma &i) : i_(i) {}
    ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg) override
    {
        return i_.Imprimir(ctx, codigo, verMsg);
    }
private:
    // Not owned: the printer lent must outlive each object the factory makes from it.
    ImpressoraPrograma &i_;
};
} // namespace

TrocaImpressoraPrograma::TrocaImpressoraPrograma(ImpressoraPrograma &impressora)
    : TrocaImpressoraPrograma([&impressora](AppContext &) { return std::make_unique<Emprestada>(impressora); })
{
}

TrocaImpressoraPrograma::~TrocaImpressoraPrograma() { fabrica() = std::move(anterior_); }

// Asks the factory for a new printer for each ticket. No factory and a factory that returns null
// both give the same "not available" failure.
static ImpressaoPrograma imprime(AppContext &ctx, const QString &codigo, bool verMsg)
{
    if (!fabrica())
        return ImpressaoPrograma::falha(QString::fromUtf8(ImpressaoIndisponivel));
    std::unique_ptr<ImpressoraPrograma> i = fabrica()(ctx);
    if (!i)
        return ImpressaoPrograma::falha(QString::fromUtf8(ImpressaoIndisponivel));
    return i->Imprimir(ctx, codigo, verMsg);
}

// Picks the opening by how far the try went: nothing registered because printing failed, ticket
// out but visit not stored, or visit not stored with no ticket. The cause, when known, follows
// after a blank line.
QString mensagemFalhaPrograma(const ResultadoPrograma &r)
{
    const QString inicio = !r.falhouRegistro
        ? QStringLiteral("Atenção!!! Não foi possível imprimir o programa deste aluno.")
        : r.impresso ? QStringLiteral("Atenção!!! O programa foi impresso, mas a frequência do aluno não foi registrada.")
                     : QStringLiteral("Atenção!!! Não foi possível registrar a frequência do aluno.");
    return r.erro.isEmpty() ? inicio : inicio + QStringLiteral("\r\r") + r.erro;
}

// ---------------------------------------------------------------- rotation

std::optional<int> proximoPrograma(const QStringList &sequencias, const QString &ultima)
{
    const int n = int(sequencias.size());
    if (n == 0)
        return std::nullopt;
    const QString letra = ultima.trimmed().toUpper();
    // A member with no ticket so far starts at index 1, or at 0 when there is only one programme.
    if (letra.isEmpty())
        return n > 1 ? 1 : 0; // the first ticket is the second programme
    // After the last programme of that letter: two programmes that share a letter
    // are both passed, so the rotation never sticks between them.
    int achado = -1;
    // There is no early exit, so the last match wins. With A, B, B, C, the letter B gives achado 2
    // and the next index 3; after C the result wraps to 0.
    for (int i = 0; i < n; ++i)
        if (sequencias[i].trimmed().toUpper() == letra)
            achado = i;
    if (achado < 0)
        return 0; // its programme is gone: start over
    return achado + 1 < n ? achado + 1 : 0;
}

// Turns a result into a failure but keeps its programme, letter and impresso, so that the message
// can still say the ticket went out. noRegistro marks a failure in storing rather than in printing
// or reading.
static ResultadoPrograma falha(ResultadoPrograma r, const QString &erro, bool noRegistro = false)
{
    r.falhouRegistro = noRegistro;
    r.estado = ResultadoPrograma::Estado::Falha;
    r.erro = erro;
    r.frequencia = false;
    return r;
}

// One try of ImprimirPrograma; `st` receives the database failure of a write
// (a commit whose answer was lost among them).
static ResultadoPrograma imprimeUmaVez(AppContext &ctx, const QString &aluno, bool verMsg, bool porLiberacao,
                                       DbStatus &st)
{
    Database &db = ctx.database();
    ResultadoPrograma r;

    auto ultimo = db.selectOne(QStringLiteral("SELECT UltimoProg FROM Aluno WHERE Codigo = ?"), {Value(aluno)},
                               {{QStringLiteral("ultimoprog"), ColType::Text}});
    // Read failures leave `st` untouched; only failures of the transaction steps fill it, and the
    // caller relies on that difference.
    if (!ultimo.ok())
        return falha(r, motivoFalha(ultimo.status));
    // A member not found is treated like one with no ticket so far.
    const QString letra = ultimo.value ? ultimo.value->text(QStringLiteral("UltimoProg")).toUpper() : QString();

    // Codigo breaks ties between programmes with the same letter, which keeps the order, and so
    // the rotation, stable from one visit to the next.
    auto programas = db.select(QStringLiteral("SELECT Codigo, Sequencia FROM Programa WHERE Aluno = ? "
                                              "ORDER BY Sequencia, Codigo"),
                               {Value(aluno)},
                               {{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("sequencia"), ColType::Text}});
    if (!programas.ok())
        return falha(r, motivoFalha(programas.status));

    QStringList sequencias;
    for (const Row &p : programas.value)
        sequencias << p.text(QStringLiteral("Sequencia"));
    const std::optional<int> escolhido = proximoPrograma(sequencias, letra);

    if (!escolhido) {
        // The notice is stored in MsgTexto in both cases. Without verMsg no box is shown and the
        // text goes to AvisoPrograma for the caller to use.
        ctx.st.MsgTexto = QString::fromUtf8(SemProgramaCadastrado);
        if (verMsg) {
            ctx.st.MsgBotoes = 64;
            ctx.st.MsgResposta = ctx.msgs().show(ctx.st.MsgTexto, ctx.st.MsgBotoes, ctx.st.MsgTitulo);
        } else {
            ctx.st.AvisoPrograma = ctx.st.MsgTexto;
        }
        r.estado = ResultadoPrograma::Estado::SemPrograma;
        // The visit alone, in a transaction of its own: a lost answer is settled as any save.
        Transaction t(db);
        // The comma operator first stores the database status in `st`, then returns the failure.
        // The later write steps use the same form.
        if (!t.ok())
            return st = t.status(), falha(r, t.status().text(), true);
        auto f = InserirFrequencia(ctx, aluno, ctx.now(), porLiberacao);
        if (!f.ok())
            return st = f.status, falha(r, motivoFalha(f.status), true);
        const DbStatus c = t.commit();
        if (!c.ok())
            return st = c, falha(r, c.text(), true);
        r.frequencia = f.value;
        return r;
    }

    const Row &programa = programas.value[*escolhido];
    const QString codigo = programa.text(QStringLiteral("Codigo")).trimmed();
    bool numero = false;
    const qint64 n = codigo.toLongLong(&numero);
    // Numeric codes are padded to six digits, so "42" prints as "000042"; any other code is used
    // as it is.
    r.programa = numero ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : codigo;
    r.sequencia = programa.text(QStringLiteral("Sequencia")).toUpper();

    // Printing comes before the transaction is opened. If it fails or is not done, neither the
    // letter nor the visit is written, so the next try picks the same programme again.
    const ImpressaoPrograma impressao = imprime(ctx, r.programa, verMsg);
    if (impressao.estado == ImpressaoPrograma::Estado::Falha)
        return falha(r, impressao.erro);
    if (impressao.estado == ImpressaoPrograma::Estado::NaoImpresso) {
        r.estado = ResultadoPrograma::Estado::NaoImpresso;
        return r;
    }

    // The ticket is out: its letter and the visit are stored together or not at all.
    r.estado = ResultadoPrograma::Estado::Impresso;
    r.impresso = true;
    Transaction t(db);
    if (!t.ok())
        return st = t.status(), falha(r, t.status().text(), true);
    auto u = db.exec(QStringLiteral("UPDATE Aluno SET UltimoProg = ? WHERE Codigo = ?"),
                     {Value(r.sequencia), Value(aluno)});
    if (!u.ok())
        return st = u.status, falha(r, motivoFalha(u.status), true);
    auto f = InserirFrequencia(ctx, aluno, ctx.now(), porLiberacao);
    if (!f.ok())
        return st = f.status, falha(r, motivoFalha(f.status), true);
    const DbStatus c = t.commit();
    if (!c.ok())
        return st = c, falha(r, c.text(), true);
    // Set only once the commit has succeeded. It can still be false, when InserirFrequencia
    // refused the visit without an error; the letter is stored all the same.
    r.frequencia = f.value;
    return r;
}

// The default record of this save, keyed by the member's code. It is used when the caller passes
// one without a name.
RegistroDaGravacao registroDoPrograma(const QString &aluno)
{
    return {.nome = QStringLiteral("programa do aluno %1").arg(aluno),
            .chave = aluno,
            .tipo = TipoGravacao::Gravacao,
            .nomeNaTela = {},
            .chaveDoRegistro = true};
}

ResultadoPrograma ImprimirPrograma(AppContext &ctx, const QString &aluno, bool verMsg, bool porLiberacao,
                                   QObject *dono, const RegistroDaGravacao &registro)
{
    // The whole try, the ticket included, runs after the earlier one is settled: a
    // repeat of a visit found stored prints nothing and stores nothing again.
    ResultadoPrograma r;
    // Lives outside the function passed on because it is read again after gravaDoDono returns.
    // Each run resets it, so an earlier failure does not leak into the next.
    DbStatus st;
    const Resultado g = gravaDoDono(
        ctx, dono,
        [&] {
            st = DbStatus();
            r = imprimeUmaVez(ctx, aluno, verMsg, porLiberacao, st);
            // Only a database failure while storing is reported as a failed save. A failed read or
            // print returns plain success here, and its details stay in r.
            return r.falhou() && st.err() ? Resultado::falha(st) : Resultado{};
        },
        r, registro.nome.isEmpty() ? registroDoPrograma(aluno) : registro);
    // impresso tells the two stored outcomes apart: a ticket with its visit, or the visit of a
    // member without programmes.
    if (g.jaGravada) {
        // The try found stored: its ticket went out and its visit is on the server.
        r.estado = r.impresso ? ResultadoPrograma::Estado::Impresso : ResultadoPrograma::Estado::SemPrograma;
        r.frequencia = true;
        r.falhouRegistro = false;
        r.erro.clear();
    } else if (g.desfecho == Desfecho::Falhou && !st.err()) {
        // Not run: the earlier try is still not known.
        r = falha(ResultadoPrograma(), motivoFalha(g.status));
    }
    return r;
}

// ---------------------------------------------------------------- attendance

DbResult<bool> InserirFrequencia(AppContext &ctx, const QString &aluno, const QDateTime &data, bool porLiberacao)
{
    Database &db = ctx.database();
    DbResult<bool> r;
    auto ultima = db.selectOne(QStringLiteral("SELECT Data FROM Frequencia WHERE Aluno = ? ORDER BY Data DESC LIMIT 1"),
                               {Value(aluno)}, {{QStringLiteral("data"), ColType::DateTime}});
    if (!ultima.ok()) {
        r.status = ultima.status;
        return r;
    }
    if (ultima.value) {
        const QDateTime anterior = ultima.value->value(QStringLiteral("Data")).toDateTime();
        // Compares the latest visit with the clock, not with `data`. The whole-number division
        // drops the seconds: 59 min 59 s ahead gives 59 and passes, 60 min is refused, and a past
        // visit gives zero or less and passes.
        if (anterior.isValid() && ctx.now().secsTo(anterior) / 60 >= 60)
            return r; // a visit an hour or more ahead of this clock: refused
    }
    QDateTime momento = data;
    // Drops the milliseconds, so 10:15:30.750 is stored as 10:15:30.
    momento.setTime(QTime(data.time().hour(), data.time().minute(), data.time().second()));
    DbResult<int> ins;
    // The user's name is written only for a visit that was released by hand; an ordinary one
    // leaves that column out.
    if (porLiberacao)
        ins = db.exec(QStringLiteral("INSERT INTO Frequencia (Aluno, Data, PorLiberacao, Usuario) VALUES (?, ?, ?, ?)"),
                      {Value(aluno), Value(momento), Value(true), Value(ctx.st.NomeUsuario)});
    else
        ins = db.exec(QStringLiteral("INSERT INTO Frequencia (Aluno, Data, PorLiberacao) VALUES (?, ?, ?)"),
                      {Value(aluno), Value(momento), Value(false)});
    if (!ins.ok()) {
        r.status = ins.status;
        return r;
    }
    r.value = ins.value > 0;
    return r;
}

} // namespace kelmo::alunos
