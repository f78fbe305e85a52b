// The marks of the writes and the questions about commits whose answer was lost
// (PostgreSQL): each transaction that wrote stores its mark just before its COMMIT;
// a commit left not known is settled by reading that mark on a new session, once the
// old session's server process is gone.
#include "data/Database.h"
#include "data/VigiaResposta.h"
#include <QSqlError>
#include <QSqlQuery>

namespace kelmo {

DbStatus Database::gravaMarca(QString &marca)
{
    marca.clear();
    if (tabelaMarcas_ != 1) {
        // Asked once a session: a database the schema work has not brought up yet has
        // no marks table, and its writes go without a mark.
        auto ha = selectOne(QStringLiteral("SELECT pg_catalog.to_regclass(?) IS NOT NULL AS ha"),
                            {Value(QString::fromLatin1(TabelaMarcas).toLower())}, {{"ha", ColType::YesNo}});
        if (!ha.ok())
            return ha.status;
        tabelaMarcas_ = ha.value && ha.value->yes(QStringLiteral("ha")) ? 1 : 0;
        if (tabelaMarcas_ != 1)
            return DbStatus();
    }
    const QString numero = QString::number(++marcas_);
    // One row per connection, written over by each of its transactions; the row is
    // there only after the first commit, and gone once a lost one is settled.
    auto troca = exec(QStringLiteral("UPDATE GravacaoMarca SET Marca = ?, Quando = CURRENT_TIMESTAMP WHERE Estacao = ?"),
                      {Value(numero), Value(estacaoMarca_)});
    if (!troca.ok()) {
        tabelaMarcas_ = -1; // asked again by the next transaction (the table may be gone)
        return troca.status;
    }
    if (troca.value == 0) {
        auto nova = exec(QStringLiteral("INSERT INTO GravacaoMarca (Estacao, Marca, Quando) VALUES (?, ?, CURRENT_TIMESTAMP)"),
                         {Value(estacaoMarca_), Value(numero)});
        if (!nova.ok())
            return nova.status;
    }
    marcou_ = true;
    marca = numero;
    return DbStatus();
}

Database::SituacaoMarca Database::situacaoDaMarca(const Pendente &p, const QString &estacao, bool apaga)
{
    const QString chave = estacao.isEmpty() ? estacaoMarca_ : estacao;
    // The new session first ends the old one if the server still holds it open (a cut
    // it has not noticed yet): the transaction's outcome is final once it is gone. A
    // try that failed (the session ended again, the question not answered) is made
    // again here, not only as a new session opens.
    if (!garanteSessao().ok())
        return SituacaoMarca::Incerta;
    if (abandonada_ && !encerrando_) {
        encerrando_ = true;
        encerraSessaoAbandonada();
        encerrando_ = false;
    }
    if (abandonada_ || encerrada_)
        return SituacaoMarca::Incerta;
    // While the process that was sent the COMMIT is there, the commit may still be
    // under way; one that cannot be told from the others is taken as there.
    if (p.processo.pid <= 0 || p.processo.aberta.isEmpty())
        return SituacaoMarca::Incerta;
    Params deles;
    const QString ele = processoNoServidor(p.processo, deles);
    auto viva = selectOne(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_stat_activity WHERE %1) AS viva")
                              .arg(ele),
                          deles, {{"viva", ColType::YesNo}});
    if (!viva.ok() || !viva.value || viva.value->yes(QStringLiteral("viva")))
        return SituacaoMarca::Incerta;
    auto m = selectOne(QStringLiteral("SELECT Marca FROM GravacaoMarca WHERE Estacao = ?"), {Value(chave)},
                       {{"marca", ColType::Text}});
    // No marks table: the server holds none of what the transaction wrote (one brought
    // back from a copy made before the table was).
    if (!m.ok() && m.status.code() != DbCode::TableMissing)
        return SituacaoMarca::Incerta;
    const bool feita = m.ok() && m.value && m.value->text(QStringLiteral("marca")) == p.marca;
    // Settled: this connection's mark goes, whatever it holds (no transaction of this
    // connection is under way, and the next one that writes stores its own again).
    if (apaga && m.ok() && m.value)
        exec(QStringLiteral("DELETE FROM GravacaoMarca WHERE Estacao = ?"), {Value(chave)});
    return feita ? SituacaoMarca::Feita : SituacaoMarca::Desfeita;
}

DbStatus Database::desfechoDoCommit(Pendente p, const DbStatus &perdida)
{
    // The question needs a new session, which a server that takes connections and never
    // answers keeps waiting the connection's whole limit: where the program holds the
    // save, or asks apart, it asks once the commit is pending.
    const bool aparte = esperaDoCommit_ || perguntaDoCommit_;
    const SituacaoMarca s = aparte ? SituacaoMarca::Incerta : situacaoDaMarca(p);
    switch (s) {
    case SituacaoMarca::Feita:
        ++confirmados_;
        return DbStatus();
    case SituacaoMarca::Desfeita:
        return perdida;
    case SituacaoMarca::Incerta:
        break;
    }
    // Pending until the server answers: the next transaction asks first.
    static std::atomic<quint64> numeros{0};
    p.numero = ++numeros;
    pendente_ = p;
    if (esperaDoCommit_) {
        // Held where the program holds its saves (a copy: the wait may set another).
        const EsperaDoCommit espera = esperaDoCommit_;
        switch (espera(p.numero)) {
        case Apurada::Gravada:
            return DbStatus();
        case Apurada::NaoGravada:
            return DbStatus(DbError{.code = DbCode::Other,
                                    .native = perdida.err() ? perdida.err()->native : QString(),
                                    .text = textoGravacaoNaoFeita(p.motivo),
                                    .apuradaNaoFeita = true});
        case Apurada::Incerta:
            break;
        }
    } else {
        if (const PerguntaDoCommit pergunta = perguntaDoCommit_) {
            // Known, it was taken in there (apuraGravacao, notaApurada): nothing is kept.
            switch (pergunta(p.numero, false)) {
            case Apurada::Gravada:
                return DbStatus();
            case Apurada::NaoGravada:
                return perdida;
            case Apurada::Incerta:
                break;
            }
        }
        // Still not known: kept where the program keeps them, from now.
        if (pendente_ && pendente_->numero == p.numero)
            avisaPendente(p.numero, Apurada::Incerta);
    }
    return DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(p.motivo)});
}

QStringList Database::guardaDoCommitEmEspera() const
{
    if (!respostaPendente_ || !emEspera_ || emEspera_->marca.isEmpty())
        return {};
    const Pendente &p = *emEspera_;
    return {estacaoMarca_, p.marca, QString::number(p.processo.pid), p.processo.aberta, p.processo.servidor,
            p.motivo};
}

QStringList Database::guardaDaGravacao(quint64 numero) const
{
    if (!pendente_ || pendente_->numero != numero)
        return {};
    const Pendente &p = *pendente_;
    return {estacaoMarca_, p.marca, QString::number(p.processo.pid), p.processo.aberta, p.processo.servidor,
            p.motivo};
}

Database::Apurada Database::apuraGuardada(const QStringList &guarda, DbStatus *st, bool apaga)
{
    // A local file never loses a commit's answer: nothing of it can be pending.
    if (isSQLite() || guarda.size() < 5 || guarda.at(0).isEmpty())
        return Apurada::NaoGravada;
    Pendente p;
    p.marca = guarda.at(1);
    p.processo.pid = guarda.at(2).toInt();
    p.processo.aberta = guarda.at(3);
    p.processo.servidor = guarda.at(4);
    // The earlier run's server process, if the server still holds it, is ended first:
    // its transaction's outcome is final only once it is gone.
    if (DbStatus s = garanteSessao(); !s.ok()) {
        if (st)
            *st = s;
        return Apurada::Incerta;
    }
    if (!abandonada_ && p.processo.pid > 0 && !p.processo.aberta.isEmpty()) {
        abandonada_ = p.processo;
        encerrando_ = true;
        encerraSessaoAbandonada();
        encerrando_ = false;
    }
    switch (situacaoDaMarca(p, guarda.at(0), apaga)) {
    case SituacaoMarca::Feita:
        return Apurada::Gravada;
    case SituacaoMarca::Desfeita:
        return Apurada::NaoGravada;
    case SituacaoMarca::Incerta:
        break;
    }
    if (st)
        *st = DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(guarda.value(5))});
    return Apurada::Incerta;
}

DbStatus Database::apuraPendente()
{
    if (restaurada_)
        return DbStatus(*restaurada_);
    if (!pendente_ || apurando_)
        return DbStatus();
    apurando_ = true;
    const Pendente p = *pendente_;
    const SituacaoMarca s = situacaoDaMarca(p);
    apurando_ = false;
    if (s == SituacaoMarca::Incerta)
        return DbStatus(DbError{DbCode::Other, nativoGravacaoIncerta(), textoGravacaoIncerta(p.motivo)});
    if (s == SituacaoMarca::Feita)
        ++confirmados_;
    apuradas_.insert(p.numero, s == SituacaoMarca::Feita);
    pendente_.reset();
    avisaPendente(p.numero, s == SituacaoMarca::Feita ? Apurada::Gravada : Apurada::NaoGravada);
    return DbStatus();
}

Database::Apurada Database::notaApurada(quint64 numero, Apurada a)
{
    if (!pendente_ || pendente_->numero != numero) {
        if (const auto i = apuradas_.constFind(numero); i != apuradas_.constEnd())
            return *i ? Apurada::Gravada : Apurada::NaoGravada;
    }
    if (a == Apurada::Incerta)
        return a;
    calado_ = false;
    semTentarAte_ = 0;
    if (!pendente_ || pendente_->numero != numero)
        return a;
    if (a == Apurada::Gravada)
        ++confirmados_;
    apuradas_.insert(numero, a == Apurada::Gravada);
    pendente_.reset();
    avisaPendente(numero, a);
    return a;
}

Database::Apurada Database::apuraGravacao(quint64 numero, DbStatus *st)
{
    if (pendente_ && pendente_->numero == numero) {
        const DbStatus r = apuraPendente();
        if (!r.ok()) {
            if (st)
                *st = r;
            return Apurada::Incerta;
        }
    }
    const auto i = apuradas_.constFind(numero);
    if (i == apuradas_.constEnd())
        return Apurada::NaoGravada; // not one of this connection's
    return *i ? Apurada::Gravada : Apurada::NaoGravada;
}

} // namespace kelmo
