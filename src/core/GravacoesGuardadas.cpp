#include "core/TableGateway.h"
#include "core/GravacoesGuardadas.h"
#include "core/ArquivoGravacoes.h"
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include "core/GravacaoDoDono.h"
#include "core/Mensagens.h"
#include <QObject>
#include <QVariant>
#include <algorithm>

// The saves whose outcome is not known: held on the form's screen, kept by their
// owner or by the workstation, asked about apart, and told.

namespace kelmo {

namespace {

// The number of the owner's save left not known (0: none), kept on the owner so that
// it goes with it: a save whose key names its record (chaveDoRegistro), which no
// screen holds.
constexpr const char *PropGravacaoIncerta = "kelmoGravacaoIncerta";
// What that save hands back, as its try left it.
constexpr const char *PropTentado = "kelmoGravacaoIncertaTentado";
// The record it was for: what tells it from another, and its name.
constexpr const char *PropChave = "kelmoGravacaoIncertaChave";
constexpr const char *PropNome = "kelmoGravacaoIncertaNome";
constexpr const char *PropTipo = "kelmoGravacaoIncertaTipo";
// Why the workstation's file could not keep it (none: it keeps it).
constexpr const char *PropSemArquivo = "kelmoGravacaoIncertaSemArquivo";

QString chaveDe(const RegistroDaGravacao &registro)
{
    return registro.nome + u'\x1e' + QString::number(int(registro.tipo)) + u'\x1e' + registro.chave;
}

// The form a save's owner belongs to: the owner or its nearest widget parent.
QObject *formDe(QObject *dono)
{
    QObject *form = dono;
    while (form && !form->isWidgetType())
        form = form->parent();
    return form;
}

void esquece(QObject *dono)
{
    for (const char *p : {PropGravacaoIncerta, PropTentado, PropChave, PropNome, PropTipo, PropSemArquivo})
        dono->setProperty(p, QVariant());
}

QString oQueDe(TipoGravacao tipo) { return EsperaGravacao::oQue(tipo); }
QString entreParenteses(const QString &nome) { return EsperaGravacao::entreParenteses(nome); }

QString nomeNaTelaDe(const RegistroDaGravacao &r) { return r.nomeNaTela.isEmpty() ? r.nome : r.nomeNaTela; }

} // namespace

namespace guardadas {

// What became of a save the workstation keeps, asked of the server once.
Database::Apurada perguntaDe(AppContext &ctx, const AppContext::GravacaoSolta &s, DbStatus *st)
{
    if (s.apurada >= 0)
        return s.apurada == 1 ? Database::Apurada::Gravada : Database::Apurada::NaoGravada;
    Database &db = ctx.database();
    return s.numero != 0 ? db.apuraGravacao(s.numero, st) : db.apuraGuardada(s.guarda, st);
}

// What the clerk is told of the save `s`, known now; found stored with a step to
// follow that cannot run here, what is still to do is said with it.
QString textoDoDesfecho(const AppContext::GravacaoSolta &s, bool gravada, bool rodaSeguimento)
{
    const auto tipo = TipoGravacao(s.tipo);
    if (!gravada)
        return textoGravacaoAnteriorNaoFeita(s.nome, tipo);
    QString texto = textoGravacaoAnteriorFeita(s.nome, tipo);
    if (!rodaSeguimento)
        if (const QString falta = faltaDoSeguimento(s.seguimento); !falta.isEmpty())
            texto += u' ' + falta;
    return texto;
}

// The question about the save numbered `numero` (this run's) or kept as `guarda` (an
// earlier run's), asked apart: on a connection of its own to the same database, its
// guard read here as it starts. One known without the server is answered at once.
EsperaGravacao::Aparte aparteDe(AppContext &ctx, quint64 numero, const QStringList &guarda)
{
    return [&ctx, numero, guarda]() -> EsperaGravacao::PerguntaAparte {
        Database &db = ctx.database();
        const QStringList g = numero != 0 ? db.guardaDaGravacao(numero) : guarda;
        if (db.isSQLite() || g.isEmpty()) {
            const Database::Apurada a = numero != 0 ? db.apuraGravacao(numero) : db.apuraGuardada(guarda);
            return {[a] { return a; }, {}};
        }
        return {[spec = db.spec(), g] {
                    auto aberta = Database::open(spec);
                    // The mark stays: the answer may come when nobody takes it in.
                    return aberta.ok() ? aberta.value->apuraGuardada(g, nullptr, false) : Database::Apurada::Incerta;
                },
                [&ctx, numero](Database::Apurada a) {
                    // The server answered there: this connection tries again at once.
                    return ctx.db ? ctx.database().notaApurada(numero, a) : a;
                }};
    };
}

EsperaGravacao::Aparte aparteDe(AppContext &ctx, const AppContext::GravacaoSolta &s)
{
    if (s.apurada >= 0) {
        const Database::Apurada a = perguntaDe(ctx, s);
        return [a] { return EsperaGravacao::PerguntaAparte{[a] { return a; }, {}}; };
    }
    return aparteDe(ctx, s.numero, s.guarda);
}

// Whether two entries are the same kept save.
bool mesmaSolta(const AppContext::GravacaoSolta &a, const AppContext::GravacaoSolta &b)
{
    return a.numero != 0 ? a.numero == b.numero : (b.numero == 0 && a.guarda == b.guarda);
}

} // namespace guardadas

using namespace guardadas;

namespace {

// What became of the kept save `s`. With the program's hold on a server it is asked
// apart (a question here may need a new session, which a server that takes connections
// without answering keeps waiting the connection's whole limit), a moment at most waited
// for; one still under way is only taken in once answered, or, at a save (`aguarda`),
// waited for under the plain waiting window. Without a hold, or on a file, it is asked
// here.
Database::Apurada perguntaSolta(AppContext &ctx, const AppContext::GravacaoSolta &s, DbStatus *st, bool aguarda)
{
    // One whose answer the server already gave is answered at once.
    if (s.apurada >= 0 || !ctx.aguardaGravacao || ctx.database().isSQLite())
        return perguntaDe(ctx, s, st);
    QList<AguardaGravacao::PerguntaSolta> &todas = ctx.aguardaGravacao->perguntasSoltas;
    // Those of saves told meanwhile, or no longer kept, go.
    todas.removeIf([&ctx](const AguardaGravacao::PerguntaSolta &p) {
        return std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(),
                            [&p](const AppContext::GravacaoSolta &k) {
                                return p.numero != 0 ? k.numero == p.numero : (k.numero == 0 && k.guarda == p.guarda);
                            });
    });
    auto i = std::find_if(todas.begin(), todas.end(), [&s](const AguardaGravacao::PerguntaSolta &p) {
        return s.numero != 0 ? p.numero == s.numero : (p.numero == 0 && p.guarda == s.guarda);
    });
    if (i == todas.end()) {
        AguardaGravacao::PerguntaSolta p{s.numero, s.guarda, {}, std::make_shared<DbStatus>()};
        p.espera = std::make_shared<EsperaGravacao>(
            ctx.clk(),
            [&ctx, s, falha = p.falha] {
                *falha = DbStatus();
                return perguntaDe(ctx, s, falha.get());
            },
            s.nome, TipoGravacao(s.tipo), aparteDe(ctx, s));
        todas << p;
        i = std::prev(todas.end());
    }
    const AguardaGravacao::PerguntaSolta p = *i;
    EsperaGravacao &e = *p.espera;
    const bool emCurso = e.perguntando();
    Database::Apurada a = e.colhe();
    bool aqui = false;
    if (a == Database::Apurada::Incerta && !emCurso) {
        const int antes = e.perguntas();
        *p.falha = DbStatus();
        ctx.aguardaGravacao->primeiraPergunta(e, false);
        if (e.perguntas() == antes && !e.perguntando())
            e.passo();
        aqui = !e.perguntando();
        a = e.colhe();
    }
    if (a == Database::Apurada::Incerta && aguarda && e.perguntando())
        a = aguardaPergunta(ctx, e);
    if (a != Database::Apurada::Incerta)
        return a;
    if (st)
        *st = aqui && p.falha->err() ? *p.falha
                                     : DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), QString()});
    return a;
}

// Tells what became of the save `s`, known now (it has left the list, and leaves the
// workstation's file before a word is said); found stored, what follows it runs here,
// on the screen it is told on, or is named where it cannot.
void dizDesfecho(AppContext &ctx, const AppContext::GravacaoSolta &s, bool gravada)
{
    guardaNaEstacao(ctx);
    const bool roda = gravada && seguimentoPodeRodar(ctx, s.seguimento);
    msg(ctx, gravada ? 64 : 48, textoDoDesfecho(s, gravada, roda), true);
    if (roda)
        rodaSeguimento(ctx, s.seguimento);
}

// Whether the kept save `s` is still on the list; `tira`: taken off it, to be told.
bool tiraSolta(AppContext &ctx, const AppContext::GravacaoSolta &s, bool tira)
{
    for (qsizetype i = 0; i < ctx.gravacoesSoltas.size(); ++i)
        if (mesmaSolta(ctx.gravacoesSoltas.at(i), s)) {
            if (tira)
                ctx.gravacoesSoltas.removeAt(i);
            return true;
        }
    return false;
}

// The saves of forms closed since, settled first: each one the server can now tell
// of is said, once (it leaves the list before its message shows: a call the message's
// event loop runs finds it gone). Still not known, at a save (`registro`): the failure
// to give instead of storing anything.
std::optional<Resultado> apuraSoltas(AppContext &ctx, const RegistroDaGravacao *registro)
{
    std::optional<Resultado> falha;
    // Those still not known stay on the list (and on the workstation's file) meanwhile.
    // After the server's silence they stay not known until a save asks apart, or the
    // server answers the program again; otherwise each is asked apart (perguntaSolta).
    const bool calado = ctx.database().calado();
    const QList<AppContext::GravacaoSolta> vistas = ctx.gravacoesSoltas;
    for (const AppContext::GravacaoSolta &s : vistas) {
        if (!tiraSolta(ctx, s, false))
            continue; // told meanwhile, by a call a message's event loop ran
        DbStatus st = calado ? DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), QString()}) : DbStatus();
        const Database::Apurada a =
            calado && s.apurada < 0 ? Database::Apurada::Incerta : perguntaSolta(ctx, s, &st, registro != nullptr);
        if (a == Database::Apurada::Incerta) {
            if (registro && !falha) {
                if (st.err()) {
                    DbError e = *st.err();
                    e.text = textoGravacaoRecusada(nomeNaTelaDe(*registro), registro->tipo, s.nome,
                                                   TipoGravacao(s.tipo));
                    st = DbStatus(e);
                }
                falha = Resultado::falha(st);
            }
            continue;
        }
        if (tiraSolta(ctx, s, true))
            dizDesfecho(ctx, s, a == Database::Apurada::Gravada);
    }
    return falha;
}

QList<QObject *> donosDe(QObject *form)
{
    QList<QObject *> r;
    if (!form)
        return r;
    r << form;
    r << form->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
    return r;
}

} // namespace

QString textoGravacaoConfirmada(const QString &nome, TipoGravacao tipo)
{
    switch (tipo) {
    case TipoGravacao::Alteracao:
        return QStringLiteral("Atenção!!! A alteração anterior deste registro%1, que não pôde ser confirmada, foi feita: "
                              "ela já foi gravada.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Atenção!!! A exclusão anterior deste registro%1, que não pôde ser confirmada, foi feita: "
                              "ele já foi excluído.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Gravacao:
        break;
    }
    return QStringLiteral("Atenção!!! A gravação anterior deste registro%1, que não pôde ser confirmada, foi feita: "
                          "ele já está gravado.")
        .arg(entreParenteses(nome));
}

QString textoGravacaoAnteriorFeita(const QString &nome, TipoGravacao tipo)
{
    switch (tipo) {
    case TipoGravacao::Alteracao:
        return QStringLiteral("Atenção!!! A alteração anterior%1, que não pôde ser confirmada, foi feita: ela foi "
                              "gravada.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Atenção!!! A exclusão anterior%1, que não pôde ser confirmada, foi feita: esse registro "
                              "foi excluído.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Gravacao:
        break;
    }
    return QStringLiteral("Atenção!!! A gravação anterior%1, que não pôde ser confirmada, foi feita: esse registro "
                          "está gravado.")
        .arg(entreParenteses(nome));
}

QString textoGravacaoAnteriorNaoFeita(const QString &nome, TipoGravacao tipo)
{
    switch (tipo) {
    case TipoGravacao::Alteracao:
        return QStringLiteral("Atenção!!! A alteração anterior%1, que não pôde ser confirmada, não foi feita: nada dela "
                              "foi gravado. Se ainda for preciso, altere esse registro novamente.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Atenção!!! A exclusão anterior%1, que não pôde ser confirmada, não foi feita: esse "
                              "registro não foi excluído. Se ainda for preciso, exclua-o novamente.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Gravacao:
        break;
    }
    return QStringLiteral("Atenção!!! A gravação anterior%1, que não pôde ser confirmada, não foi feita: esse registro "
                          "não está gravado. Digite-o novamente.")
        .arg(entreParenteses(nome));
}

QString textoGravacaoAnteriorIncerta(const QString &nome, TipoGravacao tipo)
{
    return textoGravacaoRecusada(QString(), TipoGravacao::Gravacao, nome, tipo);
}

QString textoGravacaoRecusada(const QString &recusada, TipoGravacao tipoRecusada, const QString &nome,
                              TipoGravacao tipo)
{
    const QString esta = tipoRecusada == TipoGravacao::Alteracao ? QStringLiteral("Esta alteração")
        : tipoRecusada == TipoGravacao::Exclusao                 ? QStringLiteral("Esta exclusão")
                                                                 : QStringLiteral("Esta gravação");
    return QStringLiteral("%1%2 não foi feita: ainda não foi possível saber se %3 anterior%4 foi feita, e o servidor "
                          "do banco de dados não responde. Nada foi gravado agora, e o que está na tela continua nela. "
                          "Tente novamente quando o servidor voltar.")
        .arg(esta, entreParenteses(recusada), oQueDe(tipo), entreParenteses(nome));
}

QString textoGravacaoGuardada(const QString &nome, TipoGravacao tipo)
{
    return QStringLiteral("Atenção!!! Ainda não foi possível saber se %1%2 foi feita: o servidor do banco de dados "
                          "não responde. Assim que ele responder, o programa dirá o que aconteceu com ela.")
        .arg(oQueDe(tipo), entreParenteses(nome));
}

QString textoGravacaoNaoGuardada(const QString &nome, TipoGravacao tipo, const QString &motivo)
{
    return QStringLiteral("Atenção!!! Ainda não foi possível saber se %1%2 foi feita: o servidor do banco de dados "
                          "não responde. ")
        .arg(oQueDe(tipo), entreParenteses(nome))
        + EsperaGravacao::textoSemArquivo(motivo) + u' ' + EsperaGravacao::comoVerificar(nome, tipo);
}

QString textoGravacaoAteProximoInicio(const QString &nome, TipoGravacao tipo)
{
    return QStringLiteral("Atenção!!! Ainda não foi possível saber se %1%2 foi feita: o servidor do banco de dados "
                          "não responde. O programa dirá o que aconteceu com ela na próxima vez que for iniciado nesta "
                          "estação.")
        .arg(oQueDe(tipo), entreParenteses(nome));
}

namespace {

// The save being held outside this scope: the flag is given back whatever happens.
struct Segurando {
    explicit Segurando(AppContext &ctx) : ctx_(ctx) { ctx_.segurandoGravacao = true; }
    ~Segurando() { ctx_.segurandoGravacao = false; }
    AppContext &ctx_;
};

// Holds the screen of `form` while `pergunta` does not know what became of a save,
// named `nome`: the answer once known; nothing when the clerk chose to close the
// form. Incerta: not held (no window to hold it with, or a save run while another is
// held) and not known.
// `naoGuardada`: why the workstation's file could not keep it (empty: it keeps it).
std::optional<Database::Apurada> segura(AppContext &ctx, QObject *form, const EsperaGravacao::Pergunta &pergunta,
                                        const QString &nome, TipoGravacao tipo, EsperaGravacao::Aparte aparte,
                                        const QString &naoGuardada = QString())
{
    EsperaGravacao espera(ctx.clk(), pergunta, nome, tipo, std::move(aparte));
    if (!naoGuardada.isEmpty())
        espera.naoGuardada(naoGuardada);
    // Asked once first, so that a server that answers at once needs no window: as the
    // program's hold asks it (never keeping the screen waiting), whether or not the
    // screen is held (a save run while another is held is not); without a hold, here,
    // unless the server fell silent.
    const bool comJanela = ctx.aguardaGravacao && !ctx.segurandoGravacao;
    if (ctx.aguardaGravacao)
        ctx.aguardaGravacao->primeiraPergunta(espera, ctx.database().calado());
    else if (!ctx.database().calado())
        espera.passo();
    if (espera.estado() != Database::Apurada::Incerta || !comJanela)
        return espera.estado();
    bool soube;
    {
        const Segurando segurando(ctx);
        soube = ctx.aguardaGravacao->aguarda(espera, form);
    }
    if (!soube)
        return std::nullopt;
    return espera.estado();
}

// The clerk chose to close `form` while a save was held: told once (`aviso`); nothing
// more is said until the form and the windows above it are closed.
void fechaSemSaber(AppContext &ctx, QObject *form, const QString &aviso)
{
    msg(ctx, 48, aviso, true);
    if (!ctx.aguardaGravacao || !form)
        return;
    ++ctx.silencio;
    ctx.aguardaGravacao->fecha(form, [&ctx] {
        if (ctx.silencio > 0)
            --ctx.silencio;
    });
}

DbStatus falhaIncerta(const QString &texto)
{
    return DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), texto});
}

// The saves the workstation keeps (of forms closed since, or of an earlier run),
// settled before a save of `form` runs, each told once (it leaves the list before
// its message shows). One still not known holds this save before it runs; closing
// the form leaves it kept. The answer: the failure to give instead of saving, naming
// this save (`registro`) and the earlier one.
std::optional<Resultado> seguraSoltas(AppContext &ctx, QObject *form, const RegistroDaGravacao &registro)
{
    while (!ctx.gravacoesSoltas.isEmpty()) {
        // It stays on the list (and on the workstation's file) while held. The file is
        // written again first: what the window says of it is what the file holds now.
        const AppContext::GravacaoSolta s = ctx.gravacoesSoltas.first();
        const auto tipo = TipoGravacao(s.tipo);
        QString semArquivo;
        guardaNaEstacao(ctx, &semArquivo);
        const std::optional<Database::Apurada> a = segura(
            ctx, form, [&ctx, &s] { return perguntaDe(ctx, s); }, s.nome, tipo, aparteDe(ctx, s), semArquivo);
        if (!a || *a == Database::Apurada::Incerta) {
            const QString texto = textoGravacaoRecusada(nomeNaTelaDe(registro), registro.tipo, s.nome, tipo);
            if (!a)
                fechaSemSaber(ctx, form, texto);
            return Resultado::falha(falhaIncerta(texto));
        }
        if (tiraSolta(ctx, s, true))
            dizDesfecho(ctx, s, *a == Database::Apurada::Gravada);
    }
    return std::nullopt;
}

// A save of a form whose screen is held while its outcome is not known: right after
// a commit whose answer was lost, the form takes nothing until the server tells.
// Stored, the commit succeeds and the form goes on as after any save; not stored, it
// fails saying so and the screen is as it was tried. The clerk may close the form
// instead: the workstation keeps the save and tells it when the server answers.
Resultado gravaSegurando(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const RegistroDaGravacao &registro)
{
    Database &db = ctx.database();
    QObject *form = formDe(dono);
    if (const std::optional<Resultado> r = seguraSoltas(ctx, form, registro))
        return *r;
    // A write of the program's own left not known: this save waits for it the same way.
    if (const quint64 n = db.gravacaoPendente(); n != 0) {
        const std::optional<Database::Apurada> a =
            segura(ctx, form, [&db, n] { return db.apuraGravacao(n); }, QString(), TipoGravacao::Gravacao,
                   aparteDe(ctx, n, {}));
        if (!a || *a == Database::Apurada::Incerta) {
            const QString texto = textoGravacaoRecusada(nomeNaTelaDe(registro), registro.tipo, QString(),
                                                        TipoGravacao::Gravacao);
            if (!a)
                fechaSemSaber(ctx, form, texto);
            return Resultado::falha(falhaIncerta(texto));
        }
    }
    const auto nome = [&registro] { return registro.nome.isEmpty() ? nomeNaTelaDe(registro) : registro.nome; };
    bool fechou = false;
    bool semSaber = false;
    QList<quint64> emCurso; // this save's commits left not known, put on the workstation's file
    QStringList emEspera;    // its commit whose answer is waited for, on the file meanwhile
    const auto tiraDaEspera = [&ctx, &emEspera] {
        const bool tirou = !emEspera.isEmpty() && tiraEmEspera(ctx, emEspera);
        emEspera.clear();
        return tirou;
    };
    Database::EsperaDoCommit antes = db.trocaEsperaDoCommit([&](quint64 n) {
        // On the workstation's file before the window shows: a program ended while held
        // tells it at its next start. In place of the entry of its wait, in one writing.
        tiraDaEspera();
        QString semArquivo;
        poeEmCurso(ctx, n, nome(), registro.tipo, registro.seguimento, false, &semArquivo);
        emCurso << n;
        const std::optional<Database::Apurada> a =
            segura(ctx, form, [&db, n] { return db.apuraGravacao(n); }, nome(), registro.tipo, aparteDe(ctx, n, {}),
                   semArquivo);
        fechou = !a;
        semSaber = !a || *a == Database::Apurada::Incerta;
        if (!semSaber)
            esqueceEmCurso(ctx, n);
        return a.value_or(Database::Apurada::Incerta);
    });
    // A late answer to the save's COMMIT is shown waited for, over the form.
    // A save run while another is held keeps the connection's own wait (the plain window).
    std::optional<Database::EsperaDaResposta> antesDaResposta;
    if (ctx.aguardaGravacao && !ctx.segurandoGravacao)
        antesDaResposta = db.trocaEsperaDaResposta(
            Database::EsperaDaResposta([&](const std::function<bool(int)> &chegou) {
                  // On the workstation's file before the window shows: a program ended
                  // while it waits tells the save at its next start.
                  bool mudou = tiraDaEspera();
                  QString semArquivo;
                  if (const QStringList guarda = db.guardaDoCommitEmEspera(); !guarda.isEmpty()) {
                      emEspera = guarda;
                      poeEmEspera(ctx, guarda, nome(), registro.tipo, registro.seguimento, &semArquivo);
                      mudou = false;
                  }
                  if (mudou)
                      guardaNaEstacao(ctx);
                  QString texto = EsperaGravacao::textoResposta(nomeNaTelaDe(registro), registro.tipo);
                  if (!semArquivo.isEmpty())
                      texto += u' ' + EsperaGravacao::textoSemArquivo(semArquivo);
                  const Segurando segurando(ctx);
                  ctx.aguardaGravacao->esperaResposta(chegou, form, texto);
              }));
    const Resultado r = grava();
    if (antesDaResposta)
        db.trocaEsperaDaResposta(std::move(*antesDaResposta));
    db.trocaEsperaDoCommit(std::move(antes));
    // Left not known (the clerk closed the form, or nothing could hold it): the
    // workstation keeps the save and tells it once the server answers, before anything
    // else is stored. Without a hold the form's own failure already said it is not known.
    const quint64 pendente = db.gravacaoPendente();
    std::optional<AppContext::GravacaoSolta> dela;
    // The answer waited for came (or the commit was settled at once): off the file.
    bool mudou = tiraDaEspera();
    for (const quint64 n : std::as_const(emCurso))
        if (auto s = tiraEmCurso(ctx, n)) {
            mudou = true;
            if (n == pendente)
                dela = s;
        }
    if (r.desfecho == Desfecho::Falhou && pendente != 0 && semSaber) {
        AppContext::GravacaoSolta s = dela.value_or(AppContext::GravacaoSolta{});
        s.numero = pendente;
        if (s.guarda.isEmpty())
            s.guarda = db.guardaDaGravacao(pendente);
        // As the try left them: the record's name, and what follows it.
        s.nome = nome();
        s.tipo = int(registro.tipo);
        s.seguimento = registro.seguimento ? *registro.seguimento : Seguimento{};
        ctx.gravacoesSoltas << s;
        QString semArquivo;
        const bool guardou = guardaNaEstacao(ctx, &semArquivo);
        mudou = false;
        if (fechou)
            fechaSemSaber(ctx, form,
                          guardou ? textoGravacaoGuardada(s.nome, registro.tipo)
                                  : textoGravacaoNaoGuardada(s.nome, registro.tipo, semArquivo));
    }
    if (mudou)
        guardaNaEstacao(ctx);
    return r;
}

// A save whose key names its record (a member's visit in a given minute, at the
// entrance terminal, which nobody watches): no screen is held. A commit of it left not
// known is kept on its owner; the next try of the same key is that record (stored: the
// outcome is Feito without saving again), any other key another record, told first.
Resultado gravaPelaChave(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado,
                         const RegistroDaGravacao &registro)
{
    Database &db = ctx.database();
    const QString chave = chaveDe(registro);
    // A save of a form closed since is told of first.
    if (const std::optional<Resultado> r = apuraSoltas(ctx, &registro))
        return *r;
    if (const quint64 n = dono->property(PropGravacaoIncerta).toULongLong(); n != 0) {
        const QString nome = dono->property(PropNome).toString();
        const auto tipo = TipoGravacao(dono->property(PropTipo).toInt());
        const bool mesmo = dono->property(PropChave).toString() == chave;
        DbStatus st;
        const Database::Apurada a = db.apuraGravacao(n, &st);
        if (a != Database::Apurada::Incerta)
            esqueceEmCurso(ctx, n);
        switch (a) {
        case Database::Apurada::Incerta:
            if (!mesmo && st.err()) {
                DbError e = *st.err();
                e.text = textoGravacaoRecusada(nomeNaTelaDe(registro), registro.tipo, nome, tipo);
                st = DbStatus(e);
            }
            return Resultado::falha(st);
        case Database::Apurada::Gravada: {
            const QVariant dela = dono->property(PropTentado);
            esquece(dono);
            if (mesmo) {
                tentado = dela;
                msg(ctx, 64, textoGravacaoConfirmada(nome, tipo), true);
                Resultado r;
                r.jaGravada = true;
                return r;
            }
            msg(ctx, 64, textoGravacaoAnteriorFeita(nome, tipo), true);
            break;
        }
        case Database::Apurada::NaoGravada:
            esquece(dono);
            if (!mesmo)
                msg(ctx, 48, textoGravacaoAnteriorNaoFeita(nome, tipo), true);
            break;
        }
    }
    // Only a commit of this save is its own (another's may be the one pending).
    const quint64 antes = db.gravacaoPendente();
    const Resultado r = grava();
    const quint64 depois = db.gravacaoPendente();
    if (r.desfecho == Desfecho::Falhou && depois != 0 && depois != antes) {
        dono->setProperty(PropGravacaoIncerta, depois);
        dono->setProperty(PropTentado, tentado);
        dono->setProperty(PropChave, chave);
        dono->setProperty(PropNome, registro.nome);
        dono->setProperty(PropTipo, int(registro.tipo));
        QString semArquivo;
        if (!poeEmCurso(ctx, depois, registro.nome, registro.tipo, registro.seguimento, false, &semArquivo))
            dono->setProperty(PropSemArquivo, semArquivo);
    }
    return r;
}

} // namespace

Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado,
                      const RegistroDaGravacao &registro)
{
    if (!dono)
        return grava(); // a save of no form: nothing is kept
    if (registro.chaveDoRegistro)
        return gravaPelaChave(ctx, dono, grava, tentado, registro);
    return gravaSegurando(ctx, dono, grava, registro);
}

Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                      const RegistroDaGravacao &registro)
{
    QVariant nada;
    return gravaDoDono(ctx, dono, grava, nada, registro);
}

std::optional<Resultado> gravaPropriaDoDono(AppContext &ctx, QObject *dono,
                                            const std::function<std::optional<DbStatus>()> &grava,
                                            const RegistroDaGravacao &registro)
{
    bool rodou = false;
    const Resultado r = gravaDoDono(
        ctx, dono,
        [&] {
            rodou = true;
            const std::optional<DbStatus> f = grava();
            return f ? Resultado::falha(*f) : Resultado{};
        },
        registro);
    if (rodou)
        return std::nullopt;
    return r;
}

QString gravacaoNaoGuardada(const QObject *form)
{
    for (QObject *o : donosDe(const_cast<QObject *>(form)))
        if (o->property(PropGravacaoIncerta).toULongLong() != 0)
            if (const QString motivo = o->property(PropSemArquivo).toString(); !motivo.isEmpty())
                return motivo;
    return QString();
}

bool temGravacaoIncerta(const QObject *form)
{
    for (QObject *o : donosDe(const_cast<QObject *>(form)))
        if (o->property(PropGravacaoIncerta).toULongLong() != 0)
            return true;
    return false;
}

void apuraGravacoesSoltas(AppContext &ctx)
{
    // Not while nothing can be said (a form closing after its save was kept): what
    // became of a save is told where the clerk sees it.
    if (!ctx.gravacoesSoltas.isEmpty() && ctx.silencio == 0 && !ctx.segurandoGravacao)
        apuraSoltas(ctx, nullptr);
}

void guardaGravacoesDe(AppContext &ctx, QObject *form)
{
    apuraGravacoesDe(ctx, form);
    for (QObject *dono : donosDe(form)) {
        const quint64 n = dono->property(PropGravacaoIncerta).toULongLong();
        if (n == 0)
            continue;
        AppContext::GravacaoSolta s = tiraEmCurso(ctx, n).value_or(AppContext::GravacaoSolta{});
        s.numero = n;
        s.tentado = dono->property(PropTentado);
        s.nome = dono->property(PropNome).toString();
        s.tipo = dono->property(PropTipo).toInt();
        esquece(dono);
        ctx.gravacoesSoltas << s;
        QString semArquivo;
        const bool guardou = guardaNaEstacao(ctx, &semArquivo);
        msg(ctx, 48,
            guardou ? textoGravacaoGuardada(s.nome, TipoGravacao(s.tipo))
                    : textoGravacaoNaoGuardada(s.nome, TipoGravacao(s.tipo), semArquivo),
            true);
    }
}

void apuraGravacoesDe(AppContext &ctx, QObject *form)
{
    apuraGravacoesSoltas(ctx);
    for (QObject *dono : donosDe(form)) {
        const quint64 n = dono->property(PropGravacaoIncerta).toULongLong();
        if (n == 0)
            continue;
        const QString nome = dono->property(PropNome).toString();
        const auto tipo = TipoGravacao(dono->property(PropTipo).toInt());
        const Database::Apurada a = ctx.database().apuraGravacao(n);
        if (a != Database::Apurada::Incerta)
            esqueceEmCurso(ctx, n);
        switch (a) {
        case Database::Apurada::Incerta:
            break; // the next save asks again
        case Database::Apurada::Gravada:
            esquece(dono);
            msg(ctx, 64, textoGravacaoAnteriorFeita(nome, tipo), true);
            break;
        case Database::Apurada::NaoGravada:
            esquece(dono);
            msg(ctx, 48, textoGravacaoAnteriorNaoFeita(nome, tipo), true);
            break;
        }
    }
}

Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo,
                         const RegistroDaGravacao &registro)
{
    return repeteGravacao([&] { return gravaDoDono(ctx, dono, grava, registro); }, tentaDeNovo);
}

EsperaGravacao::Aparte aparteDaGravacao(AppContext &ctx, quint64 numero) { return aparteDe(ctx, numero, {}); }

} // namespace kelmo
