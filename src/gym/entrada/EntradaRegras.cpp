/*
 * Turns a code typed at the entrance into a decision, carries out the admission, and runs the
 * instructors' time clock. Portaria::decide identifies the person, then checks a member's fees,
 * timetable and earlier visit, stopping at the first obstacle. LiberaEntrada pulses the door
 * before the ticket, while RegistraPonto applies the database-free regraPonto inside a
 * transaction. Both name what they save by person and minute, so a repeated try can be matched to
 * an earlier one. When a commit's outcome is unknown, PendenciasDaPortaria keeps that save and
 * apura must be called until the server answers.
 */
#include "gym/entrada/EntradaRegras.h"
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include "core/Formatacao.h"
#include "core/GravacaoDoDono.h"
#include "core/Inicializacao.h"
#include "platform/DoorLock.h"
#include <algorithm>
#include <cmath>

namespace kelmo::entrada {

// ---------------------------------------------------------------- days and bands

int diaDaSemana(const QDate &dia) { return dia.dayOfWeek() % 7 + 1; }

QString colunaDoDia(const QDate &dia)
{
    // Starts at Sunday to match diaDaSemana. Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 %
    // 7 + 1 = 1 and index 0, Saturday 6 + 1 = 7 and index 6.
    static const char *const colunas[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
    return QString::fromLatin1(colunas[diaDaSemana(dia) - 1]);
}

// Drops the milliseconds so that limits hold to the whole second: at 12:00:00.400 a band ending at
// 12:00:00 still contains the moment.
static QTime aoSegundo(const QTime &t) { return QTime(t.hour(), t.minute(), t.second()); }
static QDateTime aoSegundo(const QDateTime &t) { return QDateTime(t.date(), aoSegundo(t.time())); }

std::optional<Intervalo> intervaloDaFaixa(const Faixa &f, const QDate &dia)
{
    if (!f.min.isValid() || !f.max.isValid())
        return std::nullopt;
    Intervalo i{QDateTime(dia, aoSegundo(f.min)), QDateTime(dia, aoSegundo(f.max))};
    // Strictly earlier: 22:00 to 02:00 ends on the next day, but a band with equal ends stays a
    // single instant instead of growing to 24 hours.
    if (i.fim < i.inicio)
        i.fim = i.fim.addDays(1);
    return i;
}

std::optional<Intervalo> faixaQueContem(const QList<Faixa> &faixas, const QDateTime &agora)
{
    for (const Faixa &f : faixas) {
        const std::optional<Intervalo> i = intervaloDaFaixa(f, agora.date());
        // With overlapping bands the first one wins. The choice matters beyond admission, because
        // verificaHorario looks for an earlier visit only inside the interval returned here.
        if (i && i->inicio <= agora && agora <= i->fim)
            return i;
    }
    return std::nullopt;
}

// Counts calendar days, not 24-hour periods, and would be negative for a date still to come.
// Portaria::atraso asks only for dates before today, so there the result is at least 1.
int diasDeAtraso(const QDate &vencimento, const QDate &hoje) { return int(vencimento.daysTo(hoje)); }

QString textoAtraso(int dias) { return QStringLiteral("Atraso de %1 dias").arg(dias); }

// With the default rounding mode 0.5 becomes 0 and leaves the lock off, while 0.6 becomes 1 and
// switches it on. A negative number such as -1 also counts as on.
bool fechaduraAtiva(const QString &ativa)
{
    const Value v = TextoParaValor(ativa, Value(qint64(0)));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return false;
    // Whole numbers round half to even, as the conversion to an integer does.
    return std::nearbyint(d) != 0;
}

QString Decisao::mensagem() const
{
    switch (tipo) {
    case Tipo::NaoEncontrado: return QString::fromUtf8(UsuarioNaoEncontrado);
    case Tipo::Inadimplente: return QString::fromUtf8(UsuarioPendencias);
    case Tipo::ForaDoHorario: return QString::fromUtf8(SemAcessoNoHorario);
    case Tipo::SegundaEntrada: return QString::fromUtf8(EntradaJaProcessada);
    // Both outcomes give an empty text, so a caller has to look at tipo, not at the message, to
    // tell them apart.
    case Tipo::Instrutor:
    case Tipo::Admitido: break;
    }
    return QString();
}

// ---------------------------------------------------------------- the decision

QDateTime Portaria::agora() const { return aoSegundo(relogio_.now()); }

// Members are sought first, so a code present in both tables is treated as a member's. A code
// found in neither is not a failure: the status stays ok and tipo stays Nenhuma. A failed query
// returns at once, so an unreachable database is never reported as an unknown person.
DbResult<Pessoa> Portaria::busca(const QString &digitado)
{
    Database &db = ctx_.database();
    DbResult<Pessoa> r;
    auto a = db.selectOne(QStringLiteral("SELECT Codigo, Nome, imprimir, Foto, Horario FROM Aluno WHERE Codigo = ?"),
                          {Value(digitado)},
                          {{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("nome"), ColType::Text},
                           {QStringLiteral("imprimir"), ColType::YesNo}, {QStringLiteral("foto"), ColType::Text},
                           {QStringLiteral("horario"), ColType::Text}});
    if (!a.ok()) {
        r.status = a.status;
        return r;
    }
    if (a.value) {
        r.value.tipo = Pessoa::Tipo::Aluno;
        // The code stored in the row is kept rather than the typed text, so the later queries by
        // member use the database's own form of it.
        r.value.codigo = a.value->text(QStringLiteral("Codigo"));
        r.value.nome = a.value->text(QStringLiteral("Nome"));
        r.value.imprimir = a.value->yes(QStringLiteral("imprimir"));
        r.value.foto = a.value->text(QStringLiteral("Foto"));
        r.value.horario = a.value->text(QStringLiteral("Horario"));
        return r;
    }
    auto i = db.selectOne(QStringLiteral("SELECT Codigo, Nome FROM Instrutor WHERE Codigo = ?"), {Value(digitado)},
                          {{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("nome"), ColType::Text}});
    if (!i.ok()) {
        r.status = i.status;
        return r;
    }
    // The instructor's timetable is not read here, so horario stays empty; the time clock gets it
    // through horarioDe.
    if (i.value) {
        r.value.tipo = Pessoa::Tipo::Instrutor;
        r.value.codigo = i.value->text(QStringLiteral("Codigo"));
        r.value.nome = i.value->text(QStringLiteral("Nome"));
    }
    return r;
}

DbResult<std::optional<int>> Portaria::atraso(const QString &aluno)
{
    DbResult<std::optional<int>> r;
    // The day comes from the service's clock, not from the database server. It serves both the
    // query and the count of days, so the two cannot disagree around midnight.
    const QDate hoje = agora().date();
    auto v = ctx_.database().selectOne(
        QStringLiteral("SELECT Vencimento FROM Mensalidade WHERE Aluno = ? AND Baixado = ? AND Vencimento < ? "
                       "ORDER BY Vencimento LIMIT 1"),
        {Value(aluno), Value(false), Value(hoje)}, {{QStringLiteral("vencimento"), ColType::Date}});
    if (!v.ok()) {
        r.status = v.status;
        return r;
    }
    // The comparison in the query is strict, so a fee due today is not overdue. An empty value
    // with an ok status means no overdue fee; a failed query is told apart by the status.
    if (v.value)
        r.value = diasDeAtraso(v.value->date(QStringLiteral("Vencimento")), hoje);
    return r;
}

DbResult<QString> Portaria::horarioDe(const QString &tabela, const QString &codigo)
{
    // A table name cannot be a bound parameter, so it is put into the text of the query. Whatever
    // the argument holds, only two names can result: Instrutor in any letter case, otherwise
    // Aluno.
    DbResult<QString> r;
    // The table's name comes from this program, never from what was typed.
    const QString t = tabela.compare(QLatin1String("Instrutor"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Instrutor")
                                                                                            : QStringLiteral("Aluno");
    auto h = ctx_.database().selectOne(QStringLiteral("SELECT Horario FROM %1 WHERE Codigo = ?").arg(t),
                                       {Value(codigo)}, {{QStringLiteral("horario"), ColType::Text}});
    if (!h.ok()) {
        r.status = h.status;
        return r;
    }
    // A person without a row is handled like one with an empty timetable: both fall back to the
    // default.
    r.value = horarioOuPadrao(h.value ? h.value->text(QStringLiteral("Horario")) : QString());
    return r;
}

// The fallbacks are tried in order and the parameters are consulted only when the person has no
// timetable. The result is never empty, so faixasDoDia always has a code to search by.
QString Portaria::horarioOuPadrao(const QString &proprio)
{
    QString h = proprio;
    if (h.isEmpty())
        h = BuscaHorarioPadrao(ctx_);
    if (h.isEmpty())
        h = QString::fromLatin1(HorarioReserva);
    return h;
}

DbResult<QList<Faixa>> Portaria::faixasDoDia(const QString &horario, const QDate &dia)
{
    DbResult<QList<Faixa>> r;
    // The weekday column is one of seven fixed names.
    auto rows = ctx_.database().select(
        QStringLiteral("SELECT HoraMin, HoraMax FROM HorarioItens WHERE Codigo = ? AND %1 = ? ORDER BY Item")
            .arg(colunaDoDia(dia)),
        {Value(horario), Value(true)},
        {{QStringLiteral("horamin"), ColType::Time}, {QStringLiteral("horamax"), ColType::Time}});
    if (!rows.ok()) {
        r.status = rows.status;
        return r;
    }
    // The order by Item must survive here, because the band searches take the first match. Entries
    // with an invalid time are appended as well; intervaloDaFaixa and faixaDoPonto pass over them.
    // A timetable without bands that day gives an empty list, not a failure.
    for (const Row &row : std::as_const(rows.value))
        r.value.append({row.value(QStringLiteral("HoraMin")).toTime(), row.value(QStringLiteral("HoraMax")).toTime()});
    return r;
}

DbResult<Decisao> Portaria::verificaHorario(const Pessoa &aluno)
{
    DbResult<Decisao> r;
    r.value.pessoa = aluno;
    // The clock is read once: the weekday of the bands and the moment compared with them must come
    // from the same instant, or a check at midnight could mix two days.
    const QDateTime now = agora();
    // The member's own timetable came with the member's record.
    r.value.horario = horarioOuPadrao(aluno.horario);
    auto f = faixasDoDia(r.value.horario, now.date());
    if (!f.ok()) {
        r.status = f.status;
        return r;
    }
    // The interval is kept in the decision because its two ends also bound the search for an
    // earlier visit below.
    r.value.faixa = faixaQueContem(f.value, now);
    if (!r.value.faixa) {
        r.value.tipo = Decisao::Tipo::ForaDoHorario;
        return r;
    }
    // One visit is allowed per band, not per day. With bands 06:00 to 10:00 and 17:00 to 21:00, a
    // visit at 07:00 blocks another at 09:00 but not one at 18:00. BETWEEN includes both ends, as
    // faixaQueContem does.
    auto v = ctx_.database().selectOne(
        QStringLiteral("SELECT Data FROM Frequencia WHERE Aluno = ? AND Data BETWEEN ? AND ? LIMIT 1"),
        {Value(aluno.codigo), Value(r.value.faixa->inicio), Value(r.value.faixa->fim)},
        {{QStringLiteral("data"), ColType::DateTime}});
    if (!v.ok()) {
        r.status = v.status;
        return r;
    }
    r.value.tipo = v.value ? Decisao::Tipo::SegundaEntrada : Decisao::Tipo::Admitido;
    return r;
}

// On a database failure the value keeps its default tipo, NaoEncontrado, so callers must check the
// status before reading the decision.
DbResult<Decisao> Portaria::decide(const QString &digitado)
{
    DbResult<Decisao> r;
    auto p = busca(digitado);
    if (!p.ok()) {
        r.status = p.status;
        return r;
    }
    r.value.pessoa = p.value;
    switch (p.value.tipo) {
    case Pessoa::Tipo::Nenhuma:
        r.value.tipo = Decisao::Tipo::NaoEncontrado;
        return r;
    // Instructors leave here, so neither fees nor a member's timetable can hold them back.
    case Pessoa::Tipo::Instrutor:
        r.value.tipo = Decisao::Tipo::Instrutor;
        return r;
    case Pessoa::Tipo::Aluno:
        break;
    }
    // Only members get this far. Fees come before the timetable, so a member who is both overdue
    // and outside the hours is told of the debt.
    auto a = atraso(p.value.codigo);
    if (!a.ok()) {
        r.status = a.status;
        return r;
    }
    if (a.value) {
        r.value.tipo = Decisao::Tipo::Inadimplente;
        r.value.diasAtraso = *a.value;
        return r;
    }
    return verificaHorario(p.value);
}

// ---------------------------------------------------------------- admission

QString AbrirFecho(AppContext &ctx, quint16 porta, bool *ativa)
{
    const bool liga = fechaduraAtiva(LeConfig(ctx, QStringLiteral("Fechadura"), QStringLiteral("Ativa"), QStringLiteral("0")));
    // Set before the pulse and also when the lock is off. An empty return covers both a pulse that
    // went out and a lock switched off, and this flag is what separates them.
    if (ativa)
        *ativa = liga;
    if (!liga)
        return QString();
    return pulsaFechadura(ctx, porta);
}

RegistroDaGravacao registroDaEntrada(const QString &aluno, const QDateTime &agora)
{
    // A member swipes again, or is released by hand, at once: the same visit.
    const QString minuto = agora.toString(QStringLiteral("HH:mm"));
    // The name shown to people has only the time, while the key also has the date, so the same
    // minute on another day is another record. Seconds are left out: 09:00:05 and 09:00:50 share a
    // key, 09:01:00 does not.
    return {.nome = QStringLiteral("entrada do aluno %1 às %2").arg(aluno, minuto),
            .chave = aluno + u' ' + agora.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            .tipo = TipoGravacao::Gravacao,
            .nomeNaTela = {},
            .chaveDoRegistro = true};
}

// RegistraPonto and GravacaoDaPortaria::registro both build their record here. Changing the key in
// only one place would keep a later try from matching the punch it repeats.
RegistroDaGravacao registroDoPonto(const QString &instrutor, const QDateTime &agora)
{
    const QString minuto = agora.toString(QStringLiteral("HH:mm"));
    return {.nome = QStringLiteral("ponto do instrutor %1 às %2").arg(instrutor, minuto),
            .chave = instrutor + u' ' + agora.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            .tipo = TipoGravacao::Gravacao,
            .nomeNaTela = {},
            .chaveDoRegistro = true};
}

Admissao LiberaEntrada(AppContext &ctx, const QString &aluno, bool imprimir, bool porLiberacao, QObject *dono)
{
    Admissao a;
    // A door that fails adds a line for the board but does not stop the admission: the ticket and
    // the visit still follow.
    a.falhaFechadura = AbrirFecho(ctx, PortaFechadura, &a.fechaduraAtiva);
    if (!a.falhaFechadura.isEmpty())
        a.mensagens << QStringLiteral("Atenção!!! A fechadura não foi acionada: ") + a.falhaFechadura;
    // Read once and handed back, so the record given to ImprimirPrograma and the one rebuilt later
    // from this moment name the same minute.
    a.momento = ctx.now();
    if (imprimir) {
        // Set before the call, so it says that printing was attempted, not that it worked;
        // a.programa holds the outcome.
        a.imprimiu = true;
        // Only a commit of this visit is its own (another's may be the one pending).
        const quint64 antes = ctx.database().gravacaoPendente();
        a.programa = alunos::ImprimirPrograma(ctx, aluno, false, porLiberacao, dono,
                                              registroDaEntrada(aluno, a.momento));
        const quint64 depois = ctx.database().gravacaoPendente();
        // If the pending number was 4 before and is 5 now, the unknown commit is this visit's. If
        // it is still 4, an earlier save is pending and this failure is reported as an ordinary
        // one.
        if (a.programa.falhou() && depois != 0 && depois != antes)
            a.incerta = depois; // not known: never said to be not registered
        else if (a.programa.falhou())
            a.mensagens << alunos::mensagemFalhaPrograma(a.programa);
        // The warning sits in state shared through the context. It is emptied once taken, or the
        // next admission would show it again.
        if (!ctx.st.AvisoPrograma.isEmpty()) {
            a.mensagens << ctx.st.AvisoPrograma;
            ctx.st.AvisoPrograma.clear();
        }
    }
    return a;
}

// ---------------------------------------------------------------- time clock

static int segundos(const QTime &t) { return t.msecsSinceStartOfDay() / 1000; }

// Must stay the same strict comparison as in intervaloDaFaixa, or a band could be accepted as
// crossing midnight and then be given an end on the same day.
static bool cruzaMeiaNoite(const Faixa &f) { return f.max < f.min; }

// The band a punch at `t` on day `dia` belongs to, placed on the day it began. First
// the bands of that day, in order, whose window holds the time: it opens an hour
// before the start (at 00:00 for a band that starts before 01:00, never the evening
// before) and closes at the end, or at midnight for a band across it. Then the bands
// of the day before that cross midnight and have not ended at `t`: a punch after
// midnight belongs to the band that began the evening before.
static std::optional<Intervalo> faixaDoPonto(const QList<Faixa> &doDia, const QList<Faixa> &vespera, const QDate &dia,
                                             const QTime &t)
{
    const int ts = segundos(t);
    for (const Faixa &f : doDia) {
        if (!f.min.isValid() || !f.max.isValid())
            continue;
        // In seconds: a start of 07:00 is 25200, less 3600 gives 21600, or 06:00. A start of 00:30
        // would give -1800 and is held at 0.
        const int a = std::max(segundos(f.min) - 3600, 0);
        // For a band across midnight the end is not compared, since it lies on the next day: 22:00
        // to 02:00 takes any time from 21:00 to the end of the day. The interval returned is the
        // band itself, without the extra hour, so regraPonto can raise an early entry to its
        // start.
        if (a <= ts && (cruzaMeiaNoite(f) || ts <= segundos(f.max)))
            return intervaloDaFaixa(f, dia);
    }
    for (const Faixa &f : vespera) {
        // Only the end needs checking, because any time on this day already lies after a start on
        // the day before. For 22:00 to 02:00, 01:30 belongs to it and 02:30 does not.
        if (f.min.isValid() && f.max.isValid() && cruzaMeiaNoite(f) && ts <= segundos(f.max))
            return intervaloDaFaixa(f, dia.addDays(-1));
    }
    return std::nullopt;
}

// Works from its arguments alone, without clock or database, and writes nothing: the caller turns
// acao into an insert, an update or a delete.
Batida regraPonto(const QList<Faixa> &faixas, const QList<Faixa> &vespera, const std::optional<TurnoAberto> &aberto,
                  const QDateTime &agoraBruto)
{
    Batida b;
    const QDateTime agora = aoSegundo(agoraBruto);
    // With an open shift the band is found by the moment of entry, not by the present one. The
    // exit is thus measured against the band the shift began in, even after that band has ended or
    // the date has changed.
    const QDate d = aberto ? aberto->data : agora.date();
    const QTime t = aberto ? aoSegundo(aberto->entrada) : agora.time();
    b.data = d;
    const std::optional<Intervalo> faixa = faixaDoPonto(faixas, vespera, d, t);
    if (!faixa) {
        // acao stays Nenhuma, so nothing is written. The text depends on whether the day has no
        // bands at all or has some that do not fit this time.
        b.descricao = QString::fromUtf8(faixas.isEmpty() ? SemHorarioNoDia : SemFaixaDoPonto);
        return b;
    }
    const QDateTime &s = faixa->inicio, &e = faixa->fim;
    QDateTime m(d, t);
    const QString fmt = QStringLiteral("hh:mm:ss");
    if (!aberto) {
        // An early entry counts from the band's start: punched at 07:20 for a band from 08:00, it
        // is stored as 08:00. For a band begun the day before, the start is already past and the
        // time stays as punched.
        if (m < s)
            m = s;
        b.acao = Batida::Acao::Entrada;
        b.entrada = m.time();
        b.descricao = QStringLiteral("PONTO DE ENTRADA\r\nEntrada: ") + m.toString(fmt);
        return b;
    }
    // The exit is held within the band. For 08:00 to 12:00, leaving at 13:00 or at exactly 14:00
    // stores 12:00. After 14:00 the exit is set equal to the entry, which cancels the shift below.
    QDateTime x = agora;
    if (agora < s)
        x = s;
    else if (agora > e)
        x = e.secsTo(agora) > 2 * 3600 ? m : e;
    b.entrada = m.time();
    b.descricao = QStringLiteral("PONTO DE SAÍDA\r\nEntrada: ") + m.toString(fmt) + QStringLiteral(" :: Saida: ")
        + x.toString(fmt);
    // Equal times cover three cases: an exit too long after the band's end, a second punch in the
    // same second, and one before the band opens. In the last, an entry at 07:20 raised to 08:00
    // and an exit at 07:45 also raised to 08:00 leave no time worked.
    if (x == m) {
        b.acao = Batida::Acao::Cancelamento;
        b.descricao += QStringLiteral("\r\nPONTO CANCELADO");
    } else {
        b.acao = Batida::Acao::Saida;
        // Only the time of day is kept. For a band across midnight it can be earlier than the
        // entry, while data remains the day of entry.
        b.saida = x.time();
    }
    return b;
}

// One try of RegistraPonto; `tentada` receives the punch it writes, before its commit.
static DbResult<Batida> registraPontoUmaVez(AppContext &ctx, const Clock &relogio, const QString &instrutor,
                                            Batida &tentada)
{
    Database &db = ctx.database();
    Portaria portaria(ctx, relogio);
    DbResult<Batida> r;
    // Clears the value so that a failed result never carries a punch that looks valid. What was
    // attempted survives in tentada.
    auto falha = [&r](const DbStatus &st) {
        r.status = st;
        r.value = Batida();
        return r;
    };
    // The open shift is read again under the transaction that writes it: two
    // terminals punching the same instructor at once take turns.
    Transaction tx(db);
    if (!tx.ok())
        return falha(tx.status());
    // The instructor's row is locked rather than the shift's, because before a first entry there
    // is no open shift to lock. SQLite has no FOR UPDATE, so the statement is left out there.
    if (!db.isSQLite()) {
        auto l = db.select(QStringLiteral("SELECT Codigo FROM Instrutor WHERE Codigo = ? FOR UPDATE"), {Value(instrutor)});
        if (!l.ok())
            return falha(l.status);
    }
    auto h = portaria.horarioDe(QStringLiteral("Instrutor"), instrutor);
    if (!h.ok())
        return falha(h.status);
    // Read after the lock is held, so a terminal that had to wait judges its punch by the time
    // when its turn came.
    const QDateTime agora = portaria.agora();
    // A missing exit time is what marks a shift as open. If several are open, the latest one is
    // taken and the others are left as they are.
    auto o = db.selectOne(QStringLiteral("SELECT RegId, Data, HoraEntrada FROM Ponto WHERE Instrutor = ? AND "
                                         "HoraSaida IS NULL ORDER BY Data DESC, HoraEntrada DESC LIMIT 1"),
                          {Value(instrutor)},
                          {{QStringLiteral("regid"), ColType::Long}, {QStringLiteral("data"), ColType::Date},
                           {QStringLiteral("horaentrada"), ColType::Time}});
    if (!o.ok())
        return falha(o.status);
    std::optional<TurnoAberto> aberto;
    if (o.value)
        aberto = TurnoAberto{o.value->regId() >= 0 ? o.value->regId() : o.value->integer(QStringLiteral("RegId")), o.value->date(QStringLiteral("Data")),
                             o.value->value(QStringLiteral("HoraEntrada")).toTime()};
    // The bands must be those of the day the shift was entered: one opened on Friday at 22:00 and
    // closed on Saturday at 01:30 uses Friday's weekday column.
    const QDate dia = aberto ? aberto->data : agora.date();
    auto f = portaria.faixasDoDia(h.value, dia);
    if (!f.ok())
        return falha(f.status);
    // The day before is needed for a punch after midnight, which may belong to a band begun the
    // previous evening.
    auto v = portaria.faixasDoDia(h.value, dia.addDays(-1));
    if (!v.ok())
        return falha(v.status);
    r.value = regraPonto(f.value, v.value, aberto, agora);
    // Copied out before any write, so the caller still knows what was attempted when the commit
    // fails or its outcome is unknown.
    tentada = r.value;
    DbResult<int> w;
    switch (r.value.acao) {
    // Returns with an ok status and without a commit, since nothing was written. An ok result
    // therefore does not mean a punch was stored; registrou() tells.
    case Batida::Acao::Nenhuma:
        return r;
    case Batida::Acao::Entrada:
        // The null exit time is what lets the next punch find this row as the open shift.
        w = db.exec(QStringLiteral("INSERT INTO Ponto (Instrutor, Data, HoraEntrada, HoraSaida) VALUES (?, ?, ?, ?)"),
                    {Value(instrutor), Value(r.value.data), Value(r.value.entrada), Value::null()});
        break;
    case Batida::Acao::Saida:
        // aberto can be dereferenced here and in the cancellation, because regraPonto returns
        // these two actions only when it was given an open shift.
        w = db.exec(QStringLiteral("UPDATE Ponto SET HoraSaida = ? WHERE RegId = ?"),
                    {Value(r.value.saida), Value(aberto->regId)});
        break;
    case Batida::Acao::Cancelamento:
        // The whole row goes, entry included, so the next punch finds no open shift from it.
        w = db.exec(QStringLiteral("DELETE FROM Ponto WHERE RegId = ?"), {Value(aberto->regId)});
        break;
    }
    if (!w.ok())
        return falha(w.status);
    const DbStatus c = tx.commit();
    if (!c.ok())
        return falha(c);
    return r;
}

DbResult<Batida> RegistraPonto(AppContext &ctx, const Clock &relogio, const QString &instrutor, QObject *dono,
                               TentativaDePonto *tentativa)
{
    DbResult<Batida> r;
    Batida tentada;
    // Taken before the save starts, so the record's name does not depend on how long a try takes.
    // The punch itself uses the time read inside the transaction, which may fall in a later
    // minute.
    const QDateTime momento = Portaria(ctx, relogio).agora();
    const Resultado g = gravaDoDono(
        ctx, dono,
        [&] {
            // Emptied at the start of a try, so one that fails before the rules are applied does
            // not pass off an older punch as its own.
            tentada = Batida();
            r = registraPontoUmaVez(ctx, relogio, instrutor, tentada);
            return r.ok() ? Resultado{} : Resultado::falha(r.status);
        },
        tentada, registroDoPonto(instrutor, momento));
    // Filled in on success and failure alike: the caller needs the punch and its moment to keep a
    // save whose commit is not known.
    if (tentativa)
        *tentativa = {tentada, momento};
    // Two outcomes replace what the try left in r. A punch already stored becomes a success
    // without being written again. If the save failed while r is still ok, the try never ran, and
    // without the second branch an empty ok result would hide the refusal.
    if (g.jaGravada) {
        // The punch found stored is the one that try wrote.
        r = DbResult<Batida>();
        r.value = tentada;
    } else if (g.desfecho == Desfecho::Falhou && r.ok()) {
        // Not run: the earlier punch is still not known.
        r.status = g.status;
        r.value = Batida();
    }
    return r;
}

// ---------------------------------------------------------------- saves not known

RegistroDaGravacao GravacaoDaPortaria::registro() const
{
    return tipo == Tipo::Ponto ? registroDoPonto(codigo, momento) : registroDaEntrada(codigo, momento);
}

bool GravacaoDaPortaria::mesmo(Tipo t, const QString &pessoa, const QDateTime &quando) const
{
    const QString minuto = QStringLiteral("yyyy-MM-dd HH:mm");
    // Compares to the minute, as the record's key does: 08:00:05 and 08:00:59 are the same punch,
    // 08:01:00 is another.
    return de(t, pessoa) && momento.toString(minuto) == quando.toString(minuto);
}

// "o ponto do instrutor 0001 (Davi) às 08:00", "a frequência do aluno 000010 (Ana) às 09:00"
static QString oQueDaPortaria(const GravacaoDaPortaria &g)
{
    const QString quem = g.nome.isEmpty() ? g.codigo : QStringLiteral("%1 (%2)").arg(g.codigo, g.nome);
    const QString minuto = g.momento.toString(QStringLiteral("HH:mm"));
    // The two values go in through a single arg call, which replaces both places in one pass, so a
    // percent sign followed by a digit in a person's name is not taken for a placeholder.
    return g.tipo == GravacaoDaPortaria::Tipo::Ponto ? QStringLiteral("o ponto do instrutor %1 às %2").arg(quem, minuto)
                                                     : QStringLiteral("a frequência do aluno %1 às %2").arg(quem, minuto);
}

// Also picks the grammar of the messages: ponto is masculine and frequência feminine, so
// participles and pronouns must change together with the noun.
static bool ehPonto(const GravacaoDaPortaria &g) { return g.tipo == GravacaoDaPortaria::Tipo::Ponto; }

static QString inicial(QString s)
{
    // Indexing an empty string would be out of range, hence the check.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

QString textoPortariaIncerta(const GravacaoDaPortaria &g, const QString &semArquivo)
{
    const QString feito = ehPonto(g) ? QStringLiteral("realizado") : QStringLiteral("registrada");
    // The reason is joined on outside the arg calls, so percent signs within it stay as they are.
    if (!semArquivo.isEmpty())
        return QStringLiteral("Atenção!!! Não foi possível saber se %1 foi %2: o servidor do banco de dados não "
                              "respondeu. ")
                   .arg(oQueDaPortaria(g), feito)
            + EsperaGravacao::textoSemArquivo(semArquivo)
            + QStringLiteral(" Quando o servidor voltar, veja se %1 foi %2 antes de registrá-%3 novamente.")
                  .arg(oQueDaPortaria(g), feito, ehPonto(g) ? QStringLiteral("lo") : QStringLiteral("la"));
    return QStringLiteral("Atenção!!! Não foi possível saber se %1 foi %2: o servidor do banco de dados não "
                          "respondeu. Assim que ele responder, o programa dirá o que aconteceu com %3.")
        .arg(oQueDaPortaria(g), ehPonto(g) ? QStringLiteral("realizado") : QStringLiteral("registrada"),
             ehPonto(g) ? QStringLiteral("ele") : QStringLiteral("ela"));
}

QString textoPortariaAindaIncerta(const GravacaoDaPortaria &g, const QString &semArquivo)
{
    const QString feito = ehPonto(g) ? QStringLiteral("realizado") : QStringLiteral("registrada");
    // Differs from textoPortariaIncerta in saying that the present try stored nothing: g describes
    // the earlier save, not what was just attempted.
    const QString inicio = QStringLiteral("Atenção!!! Ainda não foi possível saber se %1 foi %2: o servidor do banco de "
                                          "dados não responde. Nada foi gravado agora; ")
                               .arg(oQueDaPortaria(g), feito);
    // Not kept on the workstation: no later word is promised that a closed program could not give.
    if (!semArquivo.isEmpty())
        return inicio
            + QStringLiteral("quando o servidor voltar, veja se %1 foi %2 antes de registrá-%3 novamente.")
                  .arg(oQueDaPortaria(g), feito, ehPonto(g) ? QStringLiteral("lo") : QStringLiteral("la"));
    return inicio
        + QStringLiteral("assim que ele responder, o programa dirá o que aconteceu com %1.")
              .arg(ehPonto(g) ? QStringLiteral("ele") : QStringLiteral("ela"));
}

QString textoPortariaFeita(const GravacaoDaPortaria &g)
{
    // For a punch this reads: Atenção!!! O ponto do instrutor 0001 (Davi) às 08:00, que não pôde
    // ser confirmado, foi realizado.
    return QStringLiteral("Atenção!!! %1, que não pôde ser %2, foi %3.")
        .arg(inicial(oQueDaPortaria(g)), ehPonto(g) ? QStringLiteral("confirmado") : QStringLiteral("confirmada"),
             ehPonto(g) ? QStringLiteral("realizado") : QStringLiteral("registrada"));
}

QString textoPortariaNaoFeita(const GravacaoDaPortaria &g)
{
    return QStringLiteral("Atenção!!! %1, que não pôde ser %2, não foi %3.")
        .arg(inicial(oQueDaPortaria(g)), ehPonto(g) ? QStringLiteral("confirmado") : QStringLiteral("confirmada"),
             ehPonto(g) ? QStringLiteral("realizado") : QStringLiteral("registrada"));
}

QString textoPontoJaContado(const GravacaoDaPortaria &g)
{
    return QStringLiteral("Atenção!!! Este ponto não foi registrado: vale %1, que ficou registrado. Para registrar "
                          "outro ponto, digite o código novamente.")
        .arg(oQueDaPortaria(g));
}

bool PendenciasDaPortaria::guardaSeIncerta(AppContext &ctx, quint64 antes, GravacaoDaPortaria g)
{
    const quint64 depois = ctx.database().gravacaoPendente();
    // Zero means no commit is in doubt, and an unchanged number means the doubt is older than this
    // try. With 7 before, only a different nonzero number such as 8 is kept.
    if (depois == 0 || depois == antes)
        return false;
    g.numero = depois;
    // The wait for an earlier save is not reset here; apura sees that the number has changed and
    // starts a new one.
    incerta_ = g;
    return true;
}

std::optional<PendenciasDaPortaria::Apurada> PendenciasDaPortaria::apura(AppContext &ctx, bool aguarda)
{
    // Waiting for an answer runs an event loop, which can call this method again. The inner call
    // must leave at once, or it could take the answer away from the outer one.
    if (aguardando_)
        return std::nullopt;
    if (!incerta_) {
        espera_.reset();
        return std::nullopt;
    }
    const quint64 n = incerta_->numero;
    // The same wait is kept between calls while the number stays the same, so a question already
    // under way is not lost or started twice.
    if (!espera_ || numeroDaEspera_ != n) {
        // The number is captured by value, since the wait outlives this call and incerta_ may
        // change. The context is captured by reference and must outlive the wait.
        espera_ = std::make_shared<EsperaGravacao>(
            ctx.clk(), [&ctx, n] { return ctx.database().apuraGravacao(n); }, incerta_->registro().nome,
            TipoGravacao::Gravacao,
            aparteDaGravacao(ctx, n));
        numeroDaEspera_ = n;
    }
    // A question apart already under way is only taken in once answered: its answer
    // said not known, the next try asks again.
    const bool emCurso = espera_->perguntando();
    Database::Apurada a = espera_->colhe();
    if (a == Database::Apurada::Incerta && !emCurso) {
        // The program's hold asks apart (a question on this thread may wait the
        // connection's whole limit for a new session), waiting a moment at most for a
        // server that answers at once; without one, asked here.
        const int antes = espera_->perguntas();
        if (ctx.aguardaGravacao)
            ctx.aguardaGravacao->primeiraPergunta(*espera_, ctx.database().calado());
        // If the count has not moved and no question is under way, nothing was asked apart, so the
        // question is put here. Otherwise the server would be asked twice in one call.
        if (espera_->perguntas() == antes && !espera_->perguntando())
            espera_->passo();
        a = espera_->colhe();
    }
    if (a == Database::Apurada::Incerta && aguarda && espera_->perguntando() && !ctx.database().calado()) {
        // This local copy keeps the wait alive while the event loop runs, whatever happens to the
        // member espera_ in the meantime.
        const std::shared_ptr<EsperaGravacao> espera = espera_;
        aguardando_ = true;
        a = aguardaPergunta(ctx, *espera);
        aguardando_ = false;
    }
    // Still unknown: the save and its wait both stay in place, so the next call carries on from
    // here.
    if (a == Database::Apurada::Incerta)
        return std::nullopt;
    espera_.reset();
    // Taken off before anything is said of it: told once.
    Apurada r{*incerta_, a == Database::Apurada::Gravada};
    // Comes after the copy into r, which needs the save. From here guardaSeIncerta can keep
    // another one.
    incerta_.reset();
    return r;
}

bool PendenciasDaPortaria::perguntando() const { return espera_ && espera_->perguntando(); }

bool PendenciasDaPortaria::respondida() const { return perguntando() && espera_->aguardaResposta(0); }

void PendenciasDaPortaria::naoVisto(const GravacaoDaPortaria &g)
{
    // Removing the older entry first keeps at most one per instructor, so the latest punch found
    // is the one shown.
    tiraNaoVisto(g.codigo);
    naoVistos_ << g;
}

std::optional<GravacaoDaPortaria> PendenciasDaPortaria::tiraNaoVisto(const QString &instrutor)
{
    // Returning straight after takeAt matters: it shifts the later items, so going on with the
    // same index would skip one.
    for (qsizetype i = 0; i < naoVistos_.size(); ++i)
        if (naoVistos_[i].codigo == instrutor)
            return naoVistos_.takeAt(i);
    return std::nullopt;
}

bool PendenciasDaPortaria::temNaoVisto(const QString &instrutor) const
{
    // Looks without removing, so asking does not use up the notice that tiraNaoVisto will later
    // hand over.
    return std::any_of(naoVistos_.cbegin(), naoVistos_.cend(),
                       [&](const GravacaoDaPortaria &g) { return g.codigo == instrutor; });
}

} // namespace kelmo::entrada
