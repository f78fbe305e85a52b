#include "core/TableGateway.h"
#include "core/GravacaoDoDono.h"
#include "core/AppContext.h"
#include "core/EsperaGravacao.h"
#include "core/Mensagens.h"
#include <QFile>
#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QObject>
#include <QVariant>

namespace kelmo {

bool abreTabelas(AppContext &ctx, const QStringList &tabelas, int tentativas)
{
    DbStatus st;
    for (int n = 0; n < tentativas; ++n) {
        st = DbStatus();
        for (const QString &t : tabelas) {
            auto r = ctx.database().table(t).first(QString());
            if (!r.ok()) {
                st = r.status;
                break;
            }
        }
        if (st.ok())
            return true;
        TrataErro(ctx, st);
    }
    msg(ctx, 16,
        QStringLiteral("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.") + u'\r' + u'\r'
            + motivoFalha(st),
        true);
    return false;
}

DbResult<std::optional<Row>> busca(AppContext &ctx, const QString &tabela, const QString &indice, const Params &chaves)
{
    return ctx.database().table(tabela).seek(indice, chaves);
}

DbStatus editaRegistro(AppContext &ctx, const QString &tabela, qint64 regId, const Row &campos)
{
    Database &db = ctx.database();
    Table t = db.table(tabela);
    if (!t.exists())
        return DbStatus::error(DbCode::TableMissing, QStringLiteral("no such table: %1").arg(tabela));
    Transaction tx(db);
    if (!tx.ok())
        return tx.status();
    auto atual = t.lockAndRead(regId);
    if (!atual.ok())
        return atual.status;
    if (!atual.value)
        return DbStatus::error(DbCode::RecordDeleted, QStringLiteral("record not found"));
    DbStatus st = t.update(regId, campos);
    if (!st.ok())
        return st;
    return tx.commit();
}

bool tentaGravarDeNovo(AppContext &ctx, const DbStatus &st)
{
    const QString aviso = QStringLiteral("Atenção!!! Ocorreu um erro na gravação deste registro.");
    if (avisaSemNovaTentativa(ctx, aviso, st) || TrataErro(ctx, st))
        return false;
    const QString crlf = QStringLiteral("\r\n");
    return msg(ctx, 20, aviso + crlf + u'\'' + motivoFalha(st) + u'\'' + crlf + QStringLiteral("Deseja tentar a gravação novamento?"))
        == Resp::Yes;
}

bool tentaSalvarDeNovo(AppContext &ctx, const DbStatus &st, const QString &aviso)
{
    const QString cr(u'\r');
    const QString primeira =
        aviso.isEmpty() ? QStringLiteral("Atenção!!! Ocorreu um problema no salvamento deste registro.") : aviso;
    if (avisaSemNovaTentativa(ctx, primeira, st))
        return false;
    return msg(ctx, 52, primeira + cr + cr + motivoFalha(st) + cr + cr + QStringLiteral("Deseja tentar novamente?"))
        == Resp::Yes;
}

Resultado repeteGravacao(const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo)
{
    for (;;) {
        const Resultado r = grava();
        if (r.desfecho != Desfecho::Falhou || !tentaDeNovo(r.status))
            return r;
    }
}

namespace {

// Writes the workstation's file of the saves it keeps for a later run; false, with
// `motivo`, when it could not be written whole.
bool guardaNaEstacao(AppContext &ctx, QString *motivo = nullptr);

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

QString entreParenteses(const QString &nome)
{
    return nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome);
}

void esquece(QObject *dono)
{
    for (const char *p : {PropGravacaoIncerta, PropTentado, PropChave, PropNome, PropTipo})
        dono->setProperty(p, QVariant());
}

QString oQueDe(TipoGravacao tipo)
{
    return tipo == TipoGravacao::Alteracao ? QStringLiteral("a alteração")
        : tipo == TipoGravacao::Exclusao   ? QStringLiteral("a exclusão")
                                           : QStringLiteral("a gravação");
}

QString nomeNaTelaDe(const RegistroDaGravacao &r) { return r.nomeNaTela.isEmpty() ? r.nome : r.nomeNaTela; }

// What became of a save the workstation keeps, asked of the server once.
Database::Apurada perguntaDe(AppContext &ctx, const AppContext::GravacaoSolta &s, DbStatus *st = nullptr)
{
    Database &db = ctx.database();
    return s.numero != 0 ? db.apuraGravacao(s.numero, st) : db.apuraGuardada(s.guarda, st);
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
                    if (ctx.db)
                        ctx.database().notaApurada(numero, a);
                }};
    };
}

EsperaGravacao::Aparte aparteDe(AppContext &ctx, const AppContext::GravacaoSolta &s)
{
    return aparteDe(ctx, s.numero, s.guarda);
}

// Tells what became of the save `s`, known now; one of an earlier run leaves the
// workstation's file.
void dizDesfecho(AppContext &ctx, const AppContext::GravacaoSolta &s, bool gravada)
{
    if (!s.guarda.isEmpty())
        guardaNaEstacao(ctx);
    const auto tipo = TipoGravacao(s.tipo);
    msg(ctx, gravada ? 64 : 48,
        gravada ? textoGravacaoAnteriorFeita(s.nome, tipo) : textoGravacaoAnteriorNaoFeita(s.nome, tipo), true);
}

// The saves of forms closed since, settled first: each one the server can now tell
// of is said, once (it leaves the list before its message shows: a call the message's
// event loop runs finds it gone). Still not known, at a save (`registro`): the failure
// to give instead of storing anything.
std::optional<Resultado> apuraSoltas(AppContext &ctx, const RegistroDaGravacao *registro)
{
    QList<AppContext::GravacaoSolta> incertas;
    std::optional<Resultado> falha;
    // After the server's silence a question here may keep the screen waiting the
    // connection's whole limit: they stay not known until a save asks apart, or the
    // server answers the program again.
    const bool calado = ctx.database().calado();
    while (!ctx.gravacoesSoltas.isEmpty()) {
        const AppContext::GravacaoSolta s = ctx.gravacoesSoltas.takeFirst();
        DbStatus st = calado ? DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), QString()}) : DbStatus();
        const Database::Apurada a = calado ? Database::Apurada::Incerta : perguntaDe(ctx, s, &st);
        if (a == Database::Apurada::Incerta) {
            incertas << s;
            if (registro && !falha) {
                if (st.err()) {
                    DbError e = *st.err();
                    e.text = textoGravacaoAnteriorIncerta(s.nome, TipoGravacao(s.tipo));
                    st = DbStatus(e);
                }
                falha = Resultado::falha(st);
            }
            continue;
        }
        dizDesfecho(ctx, s, a == Database::Apurada::Gravada);
    }
    ctx.gravacoesSoltas = incertas + ctx.gravacoesSoltas;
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
                              "ele já está alterado.")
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
        return QStringLiteral("Atenção!!! A alteração anterior%1, que não pôde ser confirmada, foi feita: esse registro "
                              "está gravado como foi alterado.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Atenção!!! A exclusão anterior%1, que não pôde ser confirmada, foi feita: esse registro "
                              "não está mais gravado.")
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
        return QStringLiteral("Atenção!!! A alteração anterior%1, que não pôde ser confirmada, não foi feita: esse "
                              "registro continua como estava. Altere-o novamente.")
            .arg(entreParenteses(nome));
    case TipoGravacao::Exclusao:
        return QStringLiteral("Atenção!!! A exclusão anterior%1, que não pôde ser confirmada, não foi feita: esse "
                              "registro continua gravado. Exclua-o novamente.")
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
    const QString oQue = tipo == TipoGravacao::Alteracao ? QStringLiteral("a alteração anterior")
        : tipo == TipoGravacao::Exclusao                 ? QStringLiteral("a exclusão anterior")
                                                         : QStringLiteral("a gravação anterior");
    return QStringLiteral("Ainda não foi possível saber se %1%2 foi feita: o servidor do "
                          "banco de dados não responde. Nada foi gravado agora, e o que está na tela continua nela. "
                          "Tente novamente quando o servidor voltar.")
        .arg(oQue, entreParenteses(nome));
}

QString textoGravacaoGuardada(const QString &nome, TipoGravacao tipo)
{
    return QStringLiteral("Atenção!!! Ainda não foi possível saber se %1%2 foi feita: o servidor do banco de dados "
                          "não responde. Assim que ele responder, o programa dirá o que aconteceu com ela.")
        .arg(oQueDe(tipo), entreParenteses(nome));
}

namespace {

constexpr const char *ArquivoGravacoes = "GravacoesPendentes.json";

// The address of the database, as the saves kept for a later run are filed under.
QString bancoDe(AppContext &ctx) { return ctx.config.lePathDataBase(); }

QJsonArray leArquivoGravacoes(AppContext &ctx)
{
    QFile f(ctx.config.fileInProgramDir(QString::fromLatin1(ArquivoGravacoes)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("gravacoes")).toArray();
}

bool guardaNaEstacao(AppContext &ctx, QString *motivo)
{
    const QString banco = bancoDe(ctx);
    QJsonArray todas;
    // Those of another database stay as they are.
    for (const QJsonValue &v : leArquivoGravacoes(ctx))
        if (v.toObject().value(QStringLiteral("banco")).toString() != banco)
            todas << v;
    for (const AppContext::GravacaoSolta &s : std::as_const(ctx.gravacoesSoltas)) {
        if (s.guarda.isEmpty())
            continue;
        todas << QJsonObject{{QStringLiteral("banco"), banco},
                             {QStringLiteral("nome"), s.nome},
                             {QStringLiteral("tipo"), s.tipo},
                             {QStringLiteral("guarda"), QJsonArray::fromStringList(s.guarda)}};
    }
    const QString nome = ctx.config.fileInProgramDir(QString::fromLatin1(ArquivoGravacoes));
    if (todas.isEmpty()) {
        if (!QFile::exists(nome) || QFile::remove(nome))
            return true;
        if (motivo)
            *motivo = QStringLiteral("não foi possível apagar o arquivo %1").arg(nome);
        return false;
    }
    QSaveFile f(nome);
    const QByteArray dados = QJsonDocument(QJsonObject{{QStringLiteral("gravacoes"), todas}}).toJson();
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) {
        if (motivo)
            *motivo = QStringLiteral("%1 (%2)").arg(nome, f.errorString());
        return false;
    }
    return true;
}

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
std::optional<Database::Apurada> segura(AppContext &ctx, QObject *form, const EsperaGravacao::Pergunta &pergunta,
                                        const QString &nome, TipoGravacao tipo, EsperaGravacao::Aparte aparte)
{
    EsperaGravacao espera(ctx.clk(), pergunta, nome, tipo, std::move(aparte));
    // Asked once first, unless the server fell silent (a question here would keep the
    // screen waiting): a server that answers at once needs no window.
    if (!ctx.database().calado())
        espera.passo();
    if (espera.estado() != Database::Apurada::Incerta || !ctx.aguardaGravacao || ctx.segurandoGravacao)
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
// the form leaves it kept. The answer: the failure to give instead of saving.
std::optional<Resultado> seguraSoltas(AppContext &ctx, QObject *form)
{
    while (!ctx.gravacoesSoltas.isEmpty()) {
        const AppContext::GravacaoSolta s = ctx.gravacoesSoltas.takeFirst();
        const auto tipo = TipoGravacao(s.tipo);
        const std::optional<Database::Apurada> a =
            segura(ctx, form, [&ctx, &s] { return perguntaDe(ctx, s); }, s.nome, tipo, aparteDe(ctx, s));
        if (!a || *a == Database::Apurada::Incerta) {
            ctx.gravacoesSoltas.prepend(s);
            const QString texto = textoGravacaoAnteriorIncerta(s.nome, tipo);
            if (!a)
                fechaSemSaber(ctx, form, texto);
            return Resultado::falha(falhaIncerta(texto));
        }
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
    if (const std::optional<Resultado> r = seguraSoltas(ctx, form))
        return *r;
    // A write of the program's own left not known: this save waits for it the same way.
    if (const quint64 n = db.gravacaoPendente(); n != 0) {
        const std::optional<Database::Apurada> a =
            segura(ctx, form, [&db, n] { return db.apuraGravacao(n); }, QString(), TipoGravacao::Gravacao,
                   aparteDe(ctx, n, {}));
        if (!a || *a == Database::Apurada::Incerta) {
            const QString texto = textoGravacaoAnteriorIncerta(QString(), TipoGravacao::Gravacao);
            if (!a)
                fechaSemSaber(ctx, form, texto);
            return Resultado::falha(falhaIncerta(texto));
        }
    }
    const auto nome = [&registro] { return registro.nome.isEmpty() ? nomeNaTelaDe(registro) : registro.nome; };
    bool fechou = false;
    bool semSaber = false;
    Database::EsperaDoCommit antes = db.trocaEsperaDoCommit([&](quint64 n) {
        const std::optional<Database::Apurada> a =
            segura(ctx, form, [&db, n] { return db.apuraGravacao(n); }, nome(), registro.tipo, aparteDe(ctx, n, {}));
        fechou = !a;
        semSaber = !a || *a == Database::Apurada::Incerta;
        return a.value_or(Database::Apurada::Incerta);
    });
    // A late answer to the save's COMMIT is shown waited for, over the form.
    Database::EsperaDaResposta antesDaResposta = db.trocaEsperaDaResposta(
        ctx.aguardaGravacao && !ctx.segurandoGravacao
            ? Database::EsperaDaResposta([&](const std::function<bool(int)> &chegou) {
                  const Segurando segurando(ctx);
                  ctx.aguardaGravacao->esperaResposta(chegou, form,
                                                      EsperaGravacao::textoResposta(nomeNaTelaDe(registro),
                                                                                    registro.tipo));
              })
            : Database::EsperaDaResposta());
    const Resultado r = grava();
    db.trocaEsperaDaResposta(std::move(antesDaResposta));
    db.trocaEsperaDoCommit(std::move(antes));
    // Left not known (the clerk closed the form, or nothing could hold it): the
    // workstation keeps the save and tells it once the server answers, before anything
    // else is stored. Without a hold the form's own failure already said it is not known.
    const quint64 pendente = db.gravacaoPendente();
    if (r.desfecho == Desfecho::Falhou && pendente != 0 && semSaber) {
        AppContext::GravacaoSolta s;
        s.numero = pendente;
        s.nome = nome();
        s.tipo = int(registro.tipo);
        ctx.gravacoesSoltas << s;
        if (fechou)
            fechaSemSaber(ctx, form, textoGravacaoGuardada(s.nome, registro.tipo));
    }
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
        switch (db.apuraGravacao(n, &st)) {
        case Database::Apurada::Incerta:
            if (!mesmo && st.err()) {
                DbError e = *st.err();
                e.text = textoGravacaoAnteriorIncerta(nome, tipo);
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
    if (!ctx.gravacoesSoltas.isEmpty() && ctx.silencio == 0)
        apuraSoltas(ctx, nullptr);
}

QString textoGravacaoAteProximoInicio(const QString &nome, TipoGravacao tipo)
{
    return QStringLiteral("Atenção!!! Ainda não foi possível saber se %1%2 foi feita: o servidor do banco de dados "
                          "não responde. O programa dirá o que aconteceu com ela na próxima vez que for iniciado nesta "
                          "estação.")
        .arg(oQueDe(tipo), entreParenteses(nome));
}

void terminaGravacoes(AppContext &ctx)
{
    if (!ctx.db)
        return;
    ctx.silencio = 0; // what is said now is the last word of the run
    Database &db = ctx.database();
    // A write of the program's own left not known is kept as well, unnamed.
    if (const quint64 n = db.gravacaoPendente(); n != 0
        && std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(),
                        [n](const AppContext::GravacaoSolta &s) { return s.numero == n; })) {
        AppContext::GravacaoSolta s;
        s.numero = n;
        ctx.gravacoesSoltas << s;
    }
    QList<AppContext::GravacaoSolta> ficam;
    while (!ctx.gravacoesSoltas.isEmpty()) {
        AppContext::GravacaoSolta s = ctx.gravacoesSoltas.takeFirst();
        Database::Apurada a;
        if (ctx.aguardaGravacao) {
            // Asked apart, the window showing it: the screen never waits on a silent server.
            EsperaGravacao espera(ctx.clk(), [&ctx, &s] { return perguntaDe(ctx, s); }, s.nome, TipoGravacao(s.tipo),
                                  aparteDe(ctx, s));
            a = ctx.aguardaGravacao->pergunta(espera);
        } else {
            a = perguntaDe(ctx, s);
        }
        if (a != Database::Apurada::Incerta) {
            const auto tipo = TipoGravacao(s.tipo);
            const bool gravada = a == Database::Apurada::Gravada;
            msg(ctx, gravada ? 64 : 48,
                gravada ? textoGravacaoAnteriorFeita(s.nome, tipo) : textoGravacaoAnteriorNaoFeita(s.nome, tipo), true);
            continue;
        }
        if (s.numero != 0) {
            s.guarda = db.guardaDaGravacao(s.numero);
            s.numero = 0;
        }
        if (!s.guarda.isEmpty())
            ficam << s;
    }
    ctx.gravacoesSoltas = ficam;
    QString motivo;
    const bool guardou = guardaNaEstacao(ctx, &motivo);
    for (const AppContext::GravacaoSolta &s : std::as_const(ficam)) {
        const auto tipo = TipoGravacao(s.tipo);
        msg(ctx, 48,
            guardou ? textoGravacaoAteProximoInicio(s.nome, tipo)
                    : textoGravacaoGuardada(s.nome, tipo).section(QStringLiteral(" Assim que"), 0, 0)
                    + QStringLiteral(" Não foi possível guardar nesta estação o que é preciso para saber depois: ")
                    + motivo + QStringLiteral(". Verifique se o que foi feito está gravado antes de fazê-lo de novo."),
            true);
    }
}

void retomaGravacoes(AppContext &ctx)
{
    const QString banco = bancoDe(ctx);
    for (const QJsonValue &v : leArquivoGravacoes(ctx)) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("banco")).toString() != banco)
            continue;
        AppContext::GravacaoSolta s;
        s.nome = o.value(QStringLiteral("nome")).toString();
        s.tipo = o.value(QStringLiteral("tipo")).toInt();
        for (const QJsonValue &g : o.value(QStringLiteral("guarda")).toArray())
            s.guarda << g.toString();
        if (!s.guarda.isEmpty()
            && std::none_of(ctx.gravacoesSoltas.cbegin(), ctx.gravacoesSoltas.cend(),
                            [&s](const AppContext::GravacaoSolta &k) { return k.guarda == s.guarda; }))
            ctx.gravacoesSoltas << s;
    }
    apuraGravacoesSoltas(ctx);
}

void guardaGravacoesDe(AppContext &ctx, QObject *form)
{
    apuraGravacoesDe(ctx, form);
    for (QObject *dono : donosDe(form)) {
        const quint64 n = dono->property(PropGravacaoIncerta).toULongLong();
        if (n == 0)
            continue;
        AppContext::GravacaoSolta s;
        s.numero = n;
        s.tentado = dono->property(PropTentado);
        s.nome = dono->property(PropNome).toString();
        s.tipo = dono->property(PropTipo).toInt();
        esquece(dono);
        ctx.gravacoesSoltas << s;
        msg(ctx, 48, textoGravacaoGuardada(s.nome, TipoGravacao(s.tipo)), true);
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
        switch (ctx.database().apuraGravacao(n)) {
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

} // namespace kelmo

