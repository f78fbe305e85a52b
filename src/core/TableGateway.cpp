#include "core/TableGateway.h"
#include "core/GravacaoDoDono.h"
#include "core/AppContext.h"
#include "core/Mensagens.h"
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

// The number of the owner's save left not known (0: none), kept on the owner so that
// it goes with it.
constexpr const char *PropGravacaoIncerta = "kelmoGravacaoIncerta";
// What that save hands back, as its try left it.
constexpr const char *PropTentado = "kelmoGravacaoIncertaTentado";
// The record it was for: what tells it from another, and its name.
constexpr const char *PropChave = "kelmoGravacaoIncertaChave";
constexpr const char *PropNome = "kelmoGravacaoIncertaNome";
constexpr const char *PropTipo = "kelmoGravacaoIncertaTipo";
// What the form's boxes held when it was tried.
constexpr const char *PropTela = "kelmoGravacaoIncertaTela";

// The boxes the user types in, found by their class names (this layer knows no
// widget): one-line boxes that can be written, lists, check and option boxes,
// text areas, spin and date boxes.
QString valorDigitavel(const QObject *o)
{
    if (o->inherits("QLineEdit")) {
        // A password box is never kept: what tells a record apart is in its other boxes.
        if (o->property("readOnly").toBool() || o->property("echoMode").toInt() != 0)
            return QString();
        const QString texto = o->property("text").toString();
        // A code the form proposed, untouched (see propoe), is not what tells one
        // record from another: it is worked out again at each save.
        if (const QVariant p = o->property("kelmoPropostaDoPrograma"); p.isValid() && p.toString() == texto)
            return QStringLiteral("\x1d");
        return texto;
    }
    if (o->inherits("QComboBox"))
        return o->property("currentText").toString();
    if (o->inherits("QAbstractButton"))
        return o->property("checkable").toBool() ? (o->property("checked").toBool() ? QStringLiteral("1")
                                                                                      : QStringLiteral("0"))
                                                   : QString();
    if (o->inherits("QPlainTextEdit") || o->inherits("QTextEdit"))
        return o->property("readOnly").toBool() ? QString() : o->property("plainText").toString();
    if (o->inherits("QAbstractSpinBox"))
        return o->property("text").toString();
    return QString();
}

// What the boxes of the form `dono` belongs to hold, as one text.
QString retratoDaTela(QObject *dono)
{
    QObject *form = dono;
    while (form && !form->isWidgetType())
        form = form->parent();
    if (!form)
        return QString();
    QString r;
    const QList<QObject *> filhos = form->findChildren<QObject *>();
    for (const QObject *o : filhos) {
        if (!o->isWidgetType())
            continue;
        const QString v = valorDigitavel(o);
        if (v.isEmpty())
            continue;
        r += o->objectName() + u'=' + v + u'\x1f';
    }
    return r;
}

QString chaveDe(QObject *dono, const RegistroDaGravacao &registro)
{
    return registro.nome + u'\x1e' + QString::number(int(registro.tipo)) + u'\x1e'
        + (registro.chave.isEmpty() ? retratoDaTela(dono) : registro.chave);
}

QString entreParenteses(const QString &nome)
{
    return nome.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome);
}

void esquece(QObject *dono)
{
    for (const char *p : {PropGravacaoIncerta, PropTentado, PropChave, PropNome, PropTipo, PropTela})
        dono->setProperty(p, QVariant());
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

Resultado gravaDoDono(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava, QVariant &tentado,
                      const RegistroDaGravacao &registro)
{
    if (!dono)
        return grava(); // a save of no form: nothing is kept
    Database &db = ctx.database();
    // The record on screen, as typed, before the save may write the form.
    const QString chave = chaveDe(dono, registro);
    if (const quint64 n = dono->property(PropGravacaoIncerta).toULongLong(); n != 0) {
        const bool mesmo = dono->property(PropChave).toString() == chave;
        const QString nome = dono->property(PropNome).toString();
        const auto tipo = TipoGravacao(dono->property(PropTipo).toInt());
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
        dono->setProperty(PropTela, retratoDaTela(dono));
    }
    return r;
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

void apuraGravacoesDe(AppContext &ctx, QObject *form, bool soDeOutraTela)
{
    for (QObject *dono : donosDe(form)) {
        const quint64 n = dono->property(PropGravacaoIncerta).toULongLong();
        if (n == 0)
            continue;
        // The screen as it was tried: the same record, left for its own next save.
        if (soDeOutraTela && dono->property(PropTela).toString() == retratoDaTela(dono))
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

QObject *donoDe(QObject *form, const QString &chave)
{
    if (!form)
        return nullptr;
    const QString nome = QStringLiteral("kelmoDono:") + chave;
    if (QObject *o = form->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly))
        return o;
    auto *o = new QObject(form);
    o->setObjectName(nome);
    return o;
}

Resultado repeteGravacao(AppContext &ctx, QObject *dono, const std::function<Resultado()> &grava,
                         const std::function<bool(const DbStatus &)> &tentaDeNovo,
                         const RegistroDaGravacao &registro)
{
    return repeteGravacao([&] { return gravaDoDono(ctx, dono, grava, registro); }, tentaDeNovo);
}

} // namespace kelmo
