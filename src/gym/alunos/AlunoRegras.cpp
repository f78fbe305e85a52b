/*
 * Carries the rules of the gym's member records: the blocking state, the conversion between Aluno
 * and its table row, the lookups, the next code, the checks, the photo file, saving and deleting.
 * A record starts from LimpaCampos or one of the lookups, ChecaCampos tests the typed boxes, and
 * GravaDados repeats grava until the save is stored or given up. grava writes the row and copies
 * the photo inside one transaction, and puts the photo folder back when the row is not stored. A
 * finished save leaves the member's code in ctx.st.CodAluno.
 */
#include "gym/alunos/AlunoRegras.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "core/Validacoes.h"
#include "data/Schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelmo::alunos {

static const QString kAluno = QStringLiteral("Aluno");

// ---------------------------------------------------------------- status

Estado estado(const Situacao &s)
{
    // Anything but "B" counts as normal, empty text included, whatever the kind of block says. A
    // "B" whose kind is neither "M" nor "A" ends as plain Bloqueado.
    if (s.situacao != u"B")
        return Estado::Normal;
    if (s.bloqueio == u"M")
        return Estado::BloqueioManual;
    if (s.bloqueio == u"A")
        return Estado::BloqueioAutomatico;
    return Estado::Bloqueado;
}

ExibicaoSituacao MostraSituacao(const Situacao &s)
{
    ExibicaoSituacao e;
    // The normal state returns from inside the switch. The three blocked states break out of it
    // and share the red colour and the unblock button, differing only in their caption.
    switch (estado(s)) {
    case Estado::Normal:
        e.legenda = QStringLiteral("Normal");
        e.corQB = 9;
        e.cor = QColor(0, 0, 255);
        e.botao = QStringLiteral("&Bloquear");
        return e;
    case Estado::BloqueioManual: e.legenda = QStringLiteral("Bloqueio Manual"); break;
    case Estado::BloqueioAutomatico: e.legenda = QStringLiteral("Bloqueio Automático"); break;
    case Estado::Bloqueado: break;
    }
    e.corQB = 12;
    e.cor = QColor(255, 0, 0);
    e.botao = QStringLiteral("Des&bloquear");
    return e;
}

QString textoBloqueioAutomatico()
{
    return QStringLiteral("Este aluno foi bloqueado automaticamente devido ao atrazo de mensalidade, portanto, ele não "
                          "pode ser desbloqueado.");
}

// A returned text is a refusal, and `s` is then untouched; no text means that `s` now holds the
// new state. Only the caller's copy changes, so the new state still has to be saved.
std::optional<QString> alternaBloqueio(Situacao &s)
{
    switch (estado(s)) {
    case Estado::Normal:
        s = {QStringLiteral("B"), QStringLiteral("M")};
        return std::nullopt;
    case Estado::BloqueioAutomatico:
        return textoBloqueioAutomatico();
    case Estado::BloqueioManual:
    case Estado::Bloqueado:
        // The kind is emptied along with the state, so that no "M" stays behind on a member who is
        // no longer blocked.
        s = {QStringLiteral("N"), QString()};
        return std::nullopt;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- the record

EnderecoPadrao enderecoPadrao(AppContext &ctx)
{
    const QString secao = QStringLiteral("Alunos");
    const IniFile ini = ctx.config.leArquivoConfig();
    // The city and the state go into the member's fields, kept within their widths.
    const auto limitado = [&](const QString &chave, const QString &coluna) {
        QString recusa;
        const QString v = Config::valorLimitado(ini, secao, chave, QString(),
                                                Catalogue::instance().textSize(QStringLiteral("Aluno"), coluna), recusa);
        // The notice is only shown; the value that came back with it is still used.
        if (!recusa.isEmpty())
            msg(ctx, 48, recusa, true);
        return v;
    };
    EnderecoPadrao e;
    e.cidade = limitado(QStringLiteral("Cidade"), QStringLiteral("Cidade"));
    e.uf = limitado(QStringLiteral("Estado"), QStringLiteral("Uf"));
    const QString cep = Config::valorConfig(ini, secao, QStringLiteral("Cep"), QString());
    // Kept in the mask "###.###-###"; the eight digits of a CEP get the leading 0.
    QString digitos;
    // Only the digits count, so the setting may be written with or without punctuation:
    // "01310-100" gives 01310100, which becomes 001310100 with the leading 0.
    for (QChar c : cep)
        if (c.isDigit())
            digitos += c;
    if (digitos.size() == 8)
        digitos.prepend(u'0');
    // Any other number of digits, none included, falls back to the blank mask with its first 0 in
    // place. "1310-100" has seven digits and ends there.
    e.cep = digitos.size() == 9 ? FormataMascara(Value(digitos), 5) : QStringLiteral("0__.___-___");
    return e;
}

// The configuration is read again on each call, so a changed default city or CEP shows in the next
// blank record. Fields not set here keep the initial values of Aluno.
Aluno LimpaCampos(AppContext &ctx)
{
    Aluno a;
    const EnderecoPadrao e = enderecoPadrao(ctx);
    a.cpf = mascaraVazia(1);
    a.cidade = e.cidade;
    a.uf = e.uf;
    a.cep = e.cep;
    a.telefone = a.celular = mascaraVazia(2);
    return a;
}

static Value data(const std::optional<QDate> &d)
{
    return d ? Value(*d) : Value::null();
}

// The counterpart of doRegistro: a column added to one has to be added to the other, or it would
// be lost when a member is read and saved again. An insert writes this row with the code replaced,
// and an alteration may drop the status columns from it.
Row PreencheRegistro(const Aluno &a)
{
    return Row{{"Codigo", a.codigo},
               {"Nome", a.nome},
               {"Cpf", a.cpf},
               {"Endereco", a.endereco},
               {"Cidade", a.cidade},
               {"Uf", a.uf},
               {"Bairro", a.bairro},
               {"Cep", a.cep},
               {"Telefone", a.telefone},
               {"Celular", a.celular},
               {"Email", a.email},
               {"DataCadastro", data(a.dataCadastro)},
               {"DataNasc", data(a.dataNasc)},
               {"Horario", a.horario},
               {"Categoria", a.categoria},
               {"Classificacao", a.classificacao},
               {"Foto", a.foto},
               {"Valor", a.valor ? Value(*a.valor) : Value::null()},
               {"DiaVencimento", a.diaVencimento ? Value(*a.diaVencimento) : Value::null()},
               {"Restricoes", a.restricoes},
               {"Observacoes", a.observacoes},
               {"Pai", a.pai},
               {"Mae", a.mae},
               {"Situacao", a.situacao.situacao},
               {"Bloqueio", a.situacao.bloqueio},
               {"imprimir", a.imprimir}};
}

Aluno doRegistro(const Row &r)
{
    Aluno a;
    a.codigo = formataCodigo(r.text("Codigo"), 6);
    a.nome = r.text("Nome");
    a.cpf = r.text("Cpf");
    a.endereco = r.text("Endereco");
    a.cidade = r.text("Cidade");
    a.uf = r.text("Uf");
    a.bairro = r.text("Bairro");
    a.cep = r.text("Cep");
    a.telefone = r.text("Telefone");
    a.celular = r.text("Celular");
    a.email = r.text("Email");
    // An invalid date leaves the optional empty. Stored as it is, it would count as present, and
    // data() would send it back to the table as a value instead of null.
    for (auto [campo, destino] : {std::pair{"DataCadastro", &a.dataCadastro}, std::pair{"DataNasc", &a.dataNasc}}) {
        const QDate d = r.value(QString::fromLatin1(campo)).toDate();
        if (d.isValid())
            *destino = d;
    }
    a.horario = formataCodigo(r.text("Horario"), 6);
    a.categoria = formataCodigo(r.text("Categoria"), 3);
    a.classificacao = formataCodigo(r.text("Classificacao"), 3);
    a.foto = r.text("Foto");
    // An empty column leaves the optional unset, which keeps "no fee given" apart from a fee of 0;
    // the due day below follows the same rule.
    if (const Value v = r.value("Valor"); !v.isNullOrEmpty())
        a.valor = v.toMoney();
    if (const Value v = r.value("DiaVencimento"); !v.isNullOrEmpty())
        a.diaVencimento = int(v.toInt());
    a.restricoes = r.text("Restricoes");
    a.observacoes = r.text("Observacoes");
    a.pai = r.text("Pai");
    a.mae = r.text("Mae");
    a.situacao = {r.text("Situacao"), r.text("Bloqueio")};
    a.imprimir = r.yes("imprimir");
    return a;
}

// ---------------------------------------------------------------- reading

QStringList tabelasDoCadastro()
{
    return {kAluno, QStringLiteral("Cidade"), QStringLiteral("Bairro"), QStringLiteral("Horario"),
            QStringLiteral("Categoria"), QStringLiteral("Classificacao")};
}

// Keeps three outcomes apart: a failed status, an ok status without a value when nobody was found,
// and an ok status with the member.
static DbResult<std::optional<Aluno>> comoAluno(const DbResult<std::optional<Row>> &r)
{
    DbResult<std::optional<Aluno>> a;
    a.status = r.status;
    if (r.ok() && r.value)
        a.value = doRegistro(*r.value);
    return a;
}

DbResult<std::optional<Aluno>> buscaAluno(AppContext &ctx, const QString &codigo)
{
    return comoAluno(busca(ctx, kAluno, QStringLiteral("Aluno1"), {codigo}));
}

// At most one member comes back, and the result does not tell whether others have the same name.
DbResult<std::optional<Aluno>> buscaPorNome(AppContext &ctx, const QString &nome)
{
    return comoAluno(busca(ctx, kAluno, QStringLiteral("Aluno2"), {nome}));
}

DbResult<std::optional<Aluno>> buscaPorCpf(AppContext &ctx, const QString &cpf)
{
    return comoAluno(busca(ctx, kAluno, QStringLiteral("Aluno3"), {cpf}));
}

static QString descricao(AppContext &ctx, const QString &tabela, const QString &campo, const QString &codigo)
{
    if (codigo.isEmpty())
        return QString();
    // The index is named after its table with a 1 added, as in "Horario1", so this works only for
    // tables that follow that pattern.
    auto r = busca(ctx, tabela, tabela + u'1', {codigo});
    // A failed query and a missing record both give empty text: a description is only shown beside
    // its code, and its absence stops nothing.
    return r.ok() && r.value ? r.value->text(campo) : QString();
}

Descricoes descricoes(AppContext &ctx, const Aluno &a)
{
    return {descricao(ctx, QStringLiteral("Horario"), QStringLiteral("Nome"), a.horario),
            descricao(ctx, QStringLiteral("Categoria"), QStringLiteral("Descricao"), a.categoria),
            descricao(ctx, QStringLiteral("Classificacao"), QStringLiteral("Descricao"), a.classificacao)};
}

// ---------------------------------------------------------------- code

GeradorCodigo geradorCodigo()
{
    // The single definition behind the code proposed on the form, the one corrected by codigoLivre
    // and the one stored by grava. Changing it here keeps the three in step.
    GeradorCodigo g;
    g.tabela = kAluno;
    g.coluna = QStringLiteral("Codigo");
    g.indice = QStringLiteral("Aluno1");
    g.largura = 6;
    g.estrategia = ProximoPor::Maximo;
    g.tentativas = 3;
    return g;
}

DbResult<qint64> BuscaCodigo(AppContext &ctx)
{
    return geradorCodigo().proximo(ctx.database());
}

DbResult<QString> proximoCodigo(AppContext &ctx)
{
    return geradorCodigo().proposta(ctx.database());
}

DbResult<QString> codigoLivre(AppContext &ctx, const QString &digitado)
{
    const GeradorCodigo g = geradorCodigo();
    auto p = g.proximo(ctx.database());
    if (!p.ok())
        return {QString(), p.status};
    bool ok = false;
    const qint64 n = digitado.trimmed().toLongLong(&ok);
    // A typed number is kept when it is not beyond the next one in sequence. With 120 as the next,
    // 57 stays 57, while 500, or text that is no number, becomes 120.
    if (ok && n <= p.value)
        return {g.formata(digitado), {}};
    // An empty text with an ok status means that the next number does not fit the code's width, so
    // the caller has to test for it.
    return {g.cabe(p.value) ? g.formata(p.value) : QString(), {}};
}

// ---------------------------------------------------------------- checks

DataDaCaixa dataDaCaixa(const QString &texto)
{
    // An empty box, or one holding only the mask, gives the default result. ChecaCampos lets an
    // empty birth date pass on the strength of it, so that default has to count as valid.
    if (texto.isEmpty() || texto == QLatin1String(DataVazia))
        return {};
    const auto d = dataInteira(texto);
    return {d, d.has_value()};
}

// Stops at the first problem and names the control it belongs to, so the order of the tests is the
// order in which the user meets them.
std::optional<Recusa> ChecaCampos(const CaixasChecadas &c)
{
    if (c.codigo.isEmpty())
        return Recusa{QStringLiteral("TxtCodigo"), QStringLiteral("O campo do código do aluno não deve ficar vazio.")};
    if (c.nome.isEmpty())
        return Recusa{QStringLiteral("TxtNome"),
                      QStringLiteral("O campo referente ao nome do aluno não deve ficar vazio.")};
    // The registration date is mandatory, and this has to be tested apart because dataDaCaixa does
    // not tell a missing date from a good one. The loop below then only catches dates that were
    // typed wrong.
    if (c.dataCadastro.isEmpty() || c.dataCadastro == QLatin1String(DataVazia))
        return Recusa{QStringLiteral("TxtDataCadastro"),
                      QStringLiteral("O campo referente à data de cadastramento do aluno não deve ficar vazio.")};
    for (auto [campo, texto] : {std::pair{"TxtDataCadastro", &c.dataCadastro}, std::pair{"TxtDataNasc", &c.dataNasc}})
        if (!dataDaCaixa(*texto).valida)
            return Recusa{QString::fromLatin1(campo),
                          AvisoDataInvalida, 16, true};
    return std::nullopt;
}

// ---------------------------------------------------------------- photo

QString nomeFoto(const QString &codigo, const QString &arquivoEscolhido)
{
    // The file is named after the member's code, so a later picture with the same extension takes
    // the place of the former one. The folders are cut off first, so that a dot in a folder's name
    // is not taken for the start of the extension.
    return codigo + BuscaExtensao(QFileInfo(arquivoEscolhido).fileName());
}

QString pastaFotos(AppContext &ctx)
{
    const QString pasta = ctx.st.DiretorioFotos;
    // A relative folder is resolved against the program's directory and not the current one, which
    // may differ from one start to the next.
    if (QDir::isAbsolutePath(pasta))
        return QDir::cleanPath(pasta);
    return QDir::cleanPath(QDir(ctx.config.programDir()).filePath(pasta));
}

QString caminhoFoto(AppContext &ctx, const QString &nome)
{
    // Without this test an empty name would give the path of the folder itself.
    return nome.isEmpty() ? QString() : QDir(pastaFotos(ctx)).filePath(nome);
}

QString textoFalhaFoto(const FalhaFoto &f)
{
    if (f.numero == 75)
        return QStringLiteral("Você não direitos de gravação na pasta de fotos.");
    return QStringLiteral("Ocorreu uma falha (%1):").arg(f.numero) + u'\r' + u'\r' + f.descricao;
}

namespace {

// The chosen picture copied into the photo folder, undone unless confirmed: a file
// the copy replaced is kept aside until then and put back when undone.
class CopiaFoto {
public:
    CopiaFoto() = default;
    // Two copies of this object would both undo the same files, so copying is ruled out.
    CopiaFoto(const CopiaFoto &) = delete;
    CopiaFoto &operator=(const CopiaFoto &) = delete;
    // Leaving the scope without confirma() puts the folder back, which covers each early return in
    // grava.
    ~CopiaFoto() { desfaz(); }

    // No value means success, including the case where there was nothing to copy; on a failure the
    // folder is left with the picture it had.
    std::optional<FalhaFoto> copia(const QString &origem, const QString &pasta, const QString &nome)
    {
        // The object remembers a single copy, so an earlier one still pending is undone before the
        // new one starts.
        desfaz();
        const QFileInfo fonte(origem);
        if (!fonte.isFile())
            return FalhaFoto{53, QStringLiteral("Arquivo não encontrado: %1").arg(origem)};
        const QFileInfo dir(pasta);
        if (!dir.isDir())
            return FalhaFoto{76, QStringLiteral("Caminho não encontrado: %1").arg(pasta)};
        if (!dir.isWritable())
            return FalhaFoto{75, QStringLiteral("Sem permissão de gravação: %1").arg(pasta)};
        const QString destino = QDir(pasta).filePath(nome);
        const QFileInfo alvo(destino);
        // Canonical paths see through links and "..", so the same file is recognised however it
        // was reached. Without this return the picture would be moved aside as its own
        // predecessor, and the copy would find no source. destino_ stays empty, so a later undo
        // does not delete the user's file.
        if (alvo.exists() && alvo.canonicalFilePath() == fonte.canonicalFilePath())
            return std::nullopt; // chosen from the folder under its own name: nothing to copy
        if (alvo.exists() && !alvo.isFile())
            return FalhaFoto{57, QStringLiteral("Não é um arquivo: %1").arg(destino)};
        QString reserva;
        if (alvo.exists()) {
            reserva = destino + QStringLiteral(".anterior");
            // QFile::rename does not overwrite, so a reserve left by an earlier run would block
            // this one. The same holds for QFile::copy, which is why the old picture has to be
            // moved out of the way at all.
            QFile::remove(reserva);
            QFile antigo(destino);
            if (!antigo.rename(reserva))
                return falhaDeArquivo(antigo);
        }
        QFile f(origem);
        if (!f.copy(destino)) {
            const FalhaFoto falha = falhaDeArquivo(f);
            // The members are not set yet, so the destructor would not repair this; the old
            // picture goes back here. The failure was taken down first, before another file
            // operation.
            if (!reserva.isEmpty())
                QFile::rename(reserva, destino);
            return falha;
        }
        // Set only once the copy is complete, because a filled destino_ is what tells desfaz that
        // there is something to undo.
        destino_ = destino;
        reserva_ = reserva;
        return std::nullopt;
    }

    // The copy stays; the replaced file goes.
    void confirma()
    {
        if (!reserva_.isEmpty())
            QFile::remove(reserva_);
        // With both names empty, the destructor finds nothing to undo and the new picture stays.
        destino_.clear();
        reserva_.clear();
    }

    // The folder as it was before the copy.
    void desfaz()
    {
        if (destino_.isEmpty())
            return;
        // The copy has to go first: the rename below would fail while a file still holds the name.
        QFile::remove(destino_);
        if (!reserva_.isEmpty())
            QFile::rename(reserva_, destino_);
        destino_.clear();
        reserva_.clear();
    }

private:
    static FalhaFoto falhaDeArquivo(const QFileDevice &f)
    {
        // Only a permission error gets 75, the number textoFalhaFoto turns into its own message;
        // the rest share 57 and show the system's text.
        return {f.error() == QFileDevice::PermissionsError ? 75 : 57, f.errorString()};
    }
    // An empty destino_ means that no copy is pending. An empty reserva_ with a filled destino_
    // means that the copy replaced nothing, so undoing it only deletes.
    QString destino_, reserva_;
};

// The columns an alteration writes: every one, except the status when the user did
// not change it on the form (the overdue blocking may have changed it meanwhile).
Row colunasDaAlteracao(const Aluno &a, const Gravacao &g)
{
    Row r = PreencheRegistro(a);
    if (a.situacao == g.mostrada) {
        r.remove(QStringLiteral("Situacao"));
        r.remove(QStringLiteral("Bloqueio"));
    }
    return r;
}

} // namespace

Gravado grava(AppContext &ctx, Aluno &a, const Gravacao &g)
{
    Database &db = ctx.database();
    Gravado out;
    // Declared before the transaction and therefore destroyed after it: on an early return the row
    // is rolled back first and the folder is restored next.
    CopiaFoto copia;
    QString foto = a.foto;
    std::optional<FalhaFoto> falhaFoto;

    // After the row is written under `codigo`: the chosen picture copied under that
    // code and its name stored in the row.
    auto poeFoto = [&](const QString &codigo, const std::function<DbStatus(const Row &)> &escreve) -> DbStatus {
        // Starts afresh each time, because the code generator can call this again with another
        // code. A file copied under the code that was refused must not stay in the folder.
        foto = a.foto;
        falhaFoto.reset();
        copia.desfaz();
        if (g.fotoEscolhida.isEmpty())
            return DbStatus();
        const QString nome = nomeFoto(codigo, g.fotoEscolhida);
        falhaFoto = copia.copia(g.fotoEscolhida, pastaFotos(ctx), nome);
        if (falhaFoto)
            return DbStatus(); // the member is stored with the photo it had
        // When the row already carries this name, replacing the file was enough and no second
        // write is needed. The name is written after the copy, so the row does not point to a
        // picture that could not be stored.
        if (nome != a.foto) {
            const DbStatus st = escreve(Row{{"Foto", nome}});
            if (!st.ok())
                return st;
        }
        foto = nome;
        return DbStatus();
    };

    Transaction tx(db);
    if (!tx.ok())
        return {Resultado::falha(tx.status()), {}};
    auto achado = db.table(kAluno).seek(QStringLiteral("Aluno1"), {a.codigo});
    if (!achado.ok())
        return {Resultado::falha(achado.status), {}};

    QString codigo = a.codigo;
    if (g.novo || !achado.value) {
        // A new member, or one deleted meanwhile that is added again: every column.
        const Row linha = PreencheRegistro(a);
        // Each try takes a fresh copy of the prepared row and puts in the code it was given.
        // `codigo` is read further down as the code the row was stored under, which may not be the
        // one the form showed.
        out.resultado = geradorCodigo().grava(db, codigo, [&](const QString &c) {
            Row r = linha;
            r.set(QStringLiteral("Codigo"), c);
            auto ins = db.table(kAluno).insert(r);
            if (!ins.ok())
                return Resultado::falha(ins.status);
            const qint64 id = ins.value.regId();
            const DbStatus st = poeFoto(c, [&](const Row &campos) { return db.table(kAluno).update(id, campos); });
            // A photo that cannot be copied does not fail the save, but a failed write of its name
            // does, and the inserted row goes with it.
            return st.ok() ? Resultado{} : Resultado::falha(st);
        });
    } else {
        // The row is addressed by its record id, and both the alteration and the photo's name go
        // to that same row.
        const qint64 id = achado.value->regId();
        DbStatus st = editaRegistro(ctx, kAluno, id, colunasDaAlteracao(a, g));
        if (st.ok())
            st = poeFoto(codigo, [&](const Row &campos) { return db.table(kAluno).update(id, campos); });
        out.resultado = st.ok() ? Resultado{} : Resultado::falha(st);
    }
    // Commits only when each step worked; otherwise the transaction ends without a commit and `a`
    // keeps what the caller passed in.
    if (out.resultado.feito()) {
        const DbStatus st = tx.commit();
        if (!st.ok())
            out.resultado = Resultado::falha(st);
        // A commit whose outcome is not known may have stored the row naming the
        // copy: the copy stays, and the member is as that row would be. Found not
        // stored, the form saves again and copies it again.
        if (gravacaoIncerta(st)) {
            copia.confirma();
            a.codigo = codigo;
            a.foto = foto;
        }
    }
    if (!out.resultado.feito())
        return out; // rolled back; the copy is undone with it
    // Confirmed only after the commit, since this deletes the replaced picture for good. The
    // caller's record takes its new code and photo at the same point.
    copia.confirma();
    a.codigo = codigo;
    a.foto = foto;
    // Travels beside a successful result: the member is stored, and the caller decides how to tell
    // the user about the picture.
    out.falhaFoto = falhaFoto;
    ctx.st.CodAluno = codigo;
    return out;
}

bool GravaDados(AppContext &ctx, Aluno &a, const Gravacao &g)
{
    Gravado feito;
    // The member as the try stored it: a save found stored goes on with the one that
    // earlier save stored (its code may have moved on to the next free one).
    Aluno tentativa = a;
    const Resultado r = repeteGravacao(
        ctx, g.dono,
        [&] {
            // Each try starts again from the user's record, so that a code or photo name set by an
            // uncertain try is not carried into the next one.
            tentativa = a;
            feito = grava(ctx, tentativa, g);
            return feito.resultado;
        },
        tentativa, [&](const DbStatus &st) { return tentaSalvarDeNovo(ctx, st); },
        {.nome = QStringLiteral("aluno %1, %2").arg(a.codigo, a.nome),
         .chave = {},
         .tipo = g.novo ? TipoGravacao::Gravacao : TipoGravacao::Alteracao});
    // `a` has not been touched, so the form still holds what the user typed.
    if (!r.feito())
        return false;
    a = tentativa;
    // Set here as well, because grava leaves it alone when the outcome of the commit was
    // uncertain, and a save found stored later also ends at this point.
    ctx.st.CodAluno = a.codigo;
    // Shown once the save is over, so the message does not hold the transaction open while it
    // waits for an answer.
    if (feito.falhaFoto)
        msg(ctx, 48, textoFalhaFoto(*feito.falhaFoto));
    return true;
}

// ---------------------------------------------------------------- delete

DbResult<bool> temMensalidades(AppContext &ctx, const QString &codigo)
{
    DbResult<bool> out;
    auto r = ctx.database().selectOne(QStringLiteral("SELECT Aluno FROM Mensalidade WHERE Aluno = ?"), {Value(codigo)});
    out.status = r.status;
    // False on a failed query too, so the status has to be read before the value.
    out.value = r.ok() && r.value.has_value();
    return out;
}

QString textoExclusaoComMensalidades()
{
    return QStringLiteral("Este aluno não pode ser excluído, pois exitem mensalidades em seu nome.");
}

Resultado excluiAluno(AppContext &ctx, const QString &codigo)
{
    // The test for fees is part of the delete itself, so there is no gap between a check and the
    // deletion in which a fee could be entered.
    auto apagados = ctx.database().exec(
        QStringLiteral("DELETE FROM Aluno WHERE Codigo = ? AND NOT EXISTS (SELECT 1 FROM Mensalidade WHERE Aluno = ?)"),
        {Value(codigo), Value(codigo)});
    if (!apagados.ok())
        return Resultado::falha(apagados.status);
    if (apagados.value > 0)
        return {};
    // Nothing deleted: the fees stood in the way, or the member is gone.
    auto fees = temMensalidades(ctx, codigo);
    if (!fees.ok())
        return Resultado::falha(fees.status);
    // Both outcomes deleted nothing: with fees the request is refused, without them there was no
    // member under that code.
    return {fees.value ? Desfecho::Recusado : Desfecho::NaoEncontrado, {}};
}

// ---------------------------------------------------------------- lookup

QString linhaPesquisa(const QString &nome, const QString &codigo)
{
    // Builds a line of fixed width: 40 characters of name, 3 of separator and 6 of code. Longer
    // names are cut and shorter ones padded, because chavePesquisa finds the code by position
    // alone.
    return nome.left(40).leftJustified(40, u' ') + QStringLiteral(" | ")
           + formataCodigo(codigo, 6).left(6).leftJustified(6, u' ');
}

QString chavePesquisa(const QString &linha)
{
    // The code starts at 43, which is 40 for the name plus 3 for " | ". A change to the layout in
    // linhaPesquisa has to be followed here.
    return linha.mid(43, 6);
}

// Database engines differ in where they sort nulls, so the CASE settles it: 0 for a missing name,
// 1 for the rest. Members with the same name come in no set order.
DbResult<QList<Row>> membrosPorNome(AppContext &ctx)
{
    // Members without a name first, on either engine.
    return ctx.database().select(
        QStringLiteral("SELECT Codigo, Nome FROM Aluno ORDER BY CASE WHEN Nome IS NULL THEN 0 ELSE 1 END, Nome"));
}

} // namespace kelmo::alunos
