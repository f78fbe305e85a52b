/*
 * Holds the rules for supplier records: giving out codes, checking tax documents, saving, changing
 * and deleting, and turning rows into screen values or lookup lines. A Fornecedor becomes a Row
 * through linha(), and copiaParaTela makes the way back as an ordered list of writes to named
 * controls; both walk the same two column tables, so a text column added there reaches storage and
 * screen together. Saving and changing both search by corporate name first, and refuse a name that
 * belongs to another supplier. Lookup lines have fixed widths, on which codigoDaLinha depends.
 */
#include "finance/fornecedores/FornecedorRegras.h"
#include "core/AppContext.h"
#include "core/CadastroSimples.h"
#include "core/Codigo.h"
#include "core/CpfCnpj.h"
#include "data/Schema.h"
#include "data/TextCompare.h"
#include <algorithm>

namespace kelmo::fornecedores {

namespace {

const QString kTabela = QStringLiteral("Fornecedores");
const QString kCodigo = QStringLiteral("codigo");

// The supplier of a code: found and deleted as in every register of one key.
const CadastroSimples &porCodigo()
{
    // Built at the first call rather than at program start, so the table and column names it
    // copies from the globals above are ready by then.
    static const CadastroSimples c{.tabela = kTabela,
                                   .campoChave = kCodigo,
                                   .campoDescricao = {},
                                   .indiceChave = QStringLiteral("fornecedor1"),
                                   .indiceDescricao = {}};
    return c;
}

} // namespace

// ---------------------------------------------------------------- codes

const GeradorCodigo &codigos()
{
    // Codes are five wide and follow from the last key of the index fornecedor1. The width must
    // agree with the five characters that linhaFornecedor writes and codigoDaLinha cuts out.
    static const GeradorCodigo g{.tabela = kTabela,
                                 .coluna = kCodigo,
                                 .indice = QStringLiteral("fornecedor1"),
                                 .largura = 5,
                                 .estrategia = ProximoPor::UltimaChave,
                                 .tentativas = 3,
                                 .naoNumero = SeNaoNumero::Um};
    return g;
}

DbResult<qint64> buscaCodigo(AppContext &ctx)
{
    return codigos().proximo(ctx.database());
}

DbResult<QString> proximoCodigo(AppContext &ctx)
{
    // Gives the next code as text, where buscaCodigo gives it as a number.
    return codigos().proposta(ctx.database());
}

// ---------------------------------------------------------------- tax identity

const TipoDocumento &tipo(Documento d)
{
    // The last two values are the index used to find a duplicate and the column that stores the
    // number; buscaPorDocumento and linha() read them from here, so each pair has to match its
    // kind of document.
    static const TipoDocumento cnpj{
        "##.###.###/####-##", CnpjVazio, 2415,
        QStringLiteral("( CNPJ Informado não está Correto ) Você deseja passar o CNPJ mesmo assim?"),
        QStringLiteral("Atenção!!! Já existe um fornecedor com este C.N.P.J. VERIFIQUE!!!"),
        QStringLiteral("fornecedor4"), QStringLiteral("cgc")};
    static const TipoDocumento cpf{
        "###.###.###-##", CpfVazio, 1900,
        QStringLiteral("( Cpf Informado não está Correto ) Você deseja passar o CPF mesmo assim?\""),
        QStringLiteral("Atenção!!! Já existe um fornecedor com este C.P.F. VERIFIQUE!!!"),
        QStringLiteral("fornecedor5"), QStringLiteral("cpf")};
    return d == Documento::Cnpj ? cnpj : cpf;
}

// Picks the digits by position alone and does not look at the separators, so the text must carry
// its punctuation: 123.456.789-09 gives 12345678909. The same CPF typed without punctuation would
// give 123567909, two digits short. Positions past the end add nothing.
QString digitosDocumento(const QString &texto, Documento d)
{
    // (position, count), counted from 1.
    static const QList<std::pair<int, int>> cnpj{{1, 2}, {4, 3}, {8, 3}, {12, 4}, {17, 2}};
    static const QList<std::pair<int, int>> cpf{{1, 3}, {5, 3}, {9, 3}, {13, 2}};
    QString out;
    for (const auto &[pos, n] : d == Documento::Cnpj ? cnpj : cpf)
        out += texto.mid(pos - 1, n);
    return out;
}

bool documentoValido(const QString &texto, Documento d)
{
    // Only the digits are judged, so wrong separators in the right places do not matter, but
    // shifted digits do.
    return ValidaCpfCnpj(digitosDocumento(texto, d));
}

// ---------------------------------------------------------------- record

namespace {

// A text column of the record, the box that shows it and the field that holds it.
struct CampoTexto {
    QString coluna, controle;
    // A pointer to the member lets linha() read the field in a loop, without naming each one.
    QString Fornecedor::*membro;
};

// The text columns in the order of the table and of the screen: those between the
// corporate name and the document, and those after the document.
const QList<CampoTexto> &camposAntesDoDocumento()
{
    // The order is also the order in which copiaParaTela emits its writes, so moving an entry
    // changes the sequence in which the screen is filled.
    static const QList<CampoTexto> c{
        {QStringLiteral("fantasia"), QStringLiteral("TxtFantasia"), &Fornecedor::fantasia},
        {QStringLiteral("endereco"), QStringLiteral("TxtEndereco"), &Fornecedor::endereco},
        {QStringLiteral("bairro"), QStringLiteral("TxtBairro"), &Fornecedor::bairro},
        {QStringLiteral("cidade"), QStringLiteral("Txtcidade"), &Fornecedor::cidade},
        {QStringLiteral("uf"), QStringLiteral("LblEstado"), &Fornecedor::uf},
        {QStringLiteral("cep"), QStringLiteral("txtCep"), &Fornecedor::cep}};
    return c;
}

const QList<CampoTexto> &camposDepoisDoDocumento()
{
    static const QList<CampoTexto> c{
        {QStringLiteral("inscricao"), QStringLiteral("TxtInscricao"), &Fornecedor::inscricao},
        {QStringLiteral("telefone"), QStringLiteral("TxtTelefone"), &Fornecedor::telefone},
        {QStringLiteral("fax"), QStringLiteral("TxtFax"), &Fornecedor::fax},
        {QStringLiteral("contato"), QStringLiteral("TxtContato"), &Fornecedor::contato},
        {QStringLiteral("email"), QStringLiteral("TxtEmail"), &Fornecedor::email},
        {QStringLiteral("telefoneT1"), QStringLiteral("TxtTelefoneT1"), &Fornecedor::telefoneT1},
        {QStringLiteral("telefonet2"), QStringLiteral("TxtTelefoneT2"), &Fornecedor::telefonet2},
        {QStringLiteral("telefonet3"), QStringLiteral("TxtTelefoneT3"), &Fornecedor::telefonet3}};
    return c;
}

} // namespace

Row Fornecedor::linha() const
{
    Row r;
    // An empty box is stored as the empty text, never as Null.
    const auto set = [&r](const QString &coluna, const QString &texto) {
        r.set(coluna, texto.isNull() ? QStringLiteral("") : texto);
    };
    set(kCodigo, codigo);
    set(QStringLiteral("fornecedor"), fornecedor);
    // Each field is reached through its member pointer, so the column and the value come from the
    // same table entry.
    for (const CampoTexto &c : camposAntesDoDocumento())
        set(c.coluna, this->*c.membro);
    // The flag and the number go together: the number is stored under cgc or cpf according to the
    // kind, and the column of the other kind is left out of the row altogether.
    r.set(QStringLiteral("optcnpj"), Value(documento == Documento::Cnpj));
    set(tipo(documento).campo, numeroDocumento);
    for (const CampoTexto &c : camposDepoisDoDocumento())
        set(c.coluna, this->*c.membro);
    return r;
}

DbResult<std::optional<Row>> buscaPorCodigo(AppContext &ctx, const QString &codigo)
{
    return porCodigo().buscaChave(ctx, codigo);
}

DbResult<std::optional<Row>> buscaPorNome(AppContext &ctx, const QString &nome)
{
    // An empty name counts as not found, with a good status and no query. For gravaFornecedor this
    // means that an empty corporate name is never refused as a duplicate.
    if (nome.isEmpty())
        return {std::nullopt, {}};
    return busca(ctx, kTabela, QStringLiteral("fornecedor2"), {searchKey(KeyKind::Folded, nome)});
}

DbResult<std::optional<Row>> buscaPorDocumento(AppContext &ctx, const QString &texto, Documento d)
{
    // The text is sought as given, punctuation included, so it must have the form in which
    // numeroDocumento was stored.
    return busca(ctx, kTabela, tipo(d).indice, {texto});
}

Resultado gravaFornecedor(AppContext &ctx, const Fornecedor &f, QString &codigo)
{
    codigo.clear(); // always the next free code
    const Row linha = f.linha();
    // The work is passed as a function of the code, so that it can be run again with another
    // candidate. The name is checked inside it, right before the insert, and a name already
    // present ends in Recusado with nothing inserted.
    return codigos().grava(ctx.database(), codigo, [&](const QString &c) {
        auto mesmoNome = buscaPorNome(ctx, f.fornecedor);
        if (!mesmoNome.ok())
            return Resultado::falha(mesmoNome.status);
        if (mesmoNome.value)
            return Resultado{Desfecho::Recusado, {}};
        // A fresh copy takes the candidate code, replacing the one from the form, and the prepared
        // row stays unchanged for a further run.
        Row r = linha;
        r.set(kCodigo, c);
        const auto ins = ctx.database().table(kTabela).insert(r);
        return ins.ok() ? Resultado{} : Resultado::falha(ins.status);
    });
}

Resultado alteraFornecedor(AppContext &ctx, const Fornecedor &f)
{
    // Search and edit share one transaction, and each early return below leaves before the commit.
    Transaction tx(ctx.database());
    if (!tx.ok())
        return Resultado::falha(tx.status());
    auto porNome = buscaPorNome(ctx, f.fornecedor);
    if (!porNome.ok())
        return Resultado::falha(porNome.status);
    std::optional<Row> alvo;
    if (porNome.value) {
        // The name is held by another code: giving supplier 00007 a name that 00012 already has is
        // refused. When the codes agree, the name was not changed and the row found is the one to
        // edit.
        if (porNome.value->text(kCodigo) != f.codigo)
            return {Desfecho::Recusado, {}};
        alvo = porNome.value;
    } else {
        // The corporate name was changed: the supplier of the code.
        auto porCodigo = buscaPorCodigo(ctx, f.codigo);
        if (!porCodigo.ok())
            return Resultado::falha(porCodigo.status);
        // Neither the name nor the code exists, for instance because the supplier was deleted in
        // the meantime; nothing is inserted in its place.
        if (!porCodigo.value)
            return {Desfecho::NaoEncontrado, {}};
        alvo = porCodigo.value;
    }
    // Whichever search found the row, its code equals f.codigo, so writing the whole record does
    // not change the key.
    const DbStatus st = editaRegistro(ctx, kTabela, alvo->regId(), f.linha());
    if (!st.ok())
        return Resultado::falha(st);
    const DbStatus fim = tx.commit();
    return fim.ok() ? Resultado{} : Resultado::falha(fim);
}

Resultado excluiFornecedor(AppContext &ctx, const QString &codigo)
{
    return porCodigo().exclui(ctx, codigo);
}

// ---------------------------------------------------------------- showing

QList<Escrita> copiaParaTela(const Row &r, Caminho c)
{
    QList<Escrita> out;
    // A column written only when it holds a value.
    auto soComValor = [&](const QString &coluna) {
        // Columns that produce no write when empty, by path: cpf, inscricao and telefone for
        // PesquisaNome, and only cpf for BotaoPesquisa. On the other paths an empty text is
        // written and so blanks the control.
        return (c == Caminho::PesquisaNome
                && (coluna == u"cpf" || coluna == u"inscricao" || coluna == u"telefone"))
            || (c == Caminho::BotaoPesquisa && coluna == u"cpf");
    };
    // A Null column is never written; an empty one not where the path skips it.
    auto escreve = [&](const QString &controle, const QString &coluna) {
        const Value v = r.value(coluna);
        if (v.isNullOrEmpty() || (soComValor(coluna) && v.plainText().isEmpty()))
            return;
        out << Escrita{controle, v.plainText()};
    };
    // Duplicado yields both the code and the name, EnterNome the code without the name, and the
    // remaining paths the name without the code.
    if (c == Caminho::Duplicado)
        out << Escrita{QStringLiteral("TxtCodigo"), r.text(kCodigo)};
    if (c == Caminho::EnterNome)
        out << Escrita{QStringLiteral("TxtCodigo"), r.text(kCodigo)};
    else
        escreve(QStringLiteral("TxtFornecedor"), QStringLiteral("fornecedor"));
    for (const CampoTexto &campo : camposAntesDoDocumento())
        escreve(campo.controle, campo.coluna);
    // On the Duplicado path neither the kind of document nor its number is passed on.
    if (c != Caminho::Duplicado) {
        const Value opt = r.value(QStringLiteral("optcnpj"));
        if (!opt.isNullOrEmpty()) {
            const bool cnpj = opt.toBool();
            const QString coluna = cnpj ? QStringLiteral("cgc") : QStringLiteral("cpf");
            const Value v = r.value(coluna);
            // An empty cpf on the two search paths drops the option as well as the number. An
            // empty cgc is never skipped, so OptCnpj is still emitted.
            if (!(soComValor(coluna) && v.plainText().isEmpty())) {
                // The option comes before the number, and its text is empty because the control's
                // name says it all. Both kinds put their number in TxtCnpj; a Null number leaves
                // just the option.
                out << Escrita{cnpj ? QStringLiteral("OptCnpj") : QStringLiteral("OptCpf"), QString()};
                if (!v.isNullOrEmpty())
                    out << Escrita{QStringLiteral("TxtCnpj"), v.plainText()};
            }
        }
    }
    for (const CampoTexto &campo : camposDepoisDoDocumento())
        escreve(campo.controle, campo.coluna);
    return out;
}

// ---------------------------------------------------------------- lookup

static QString coluna40(const QString &s)
{
    // Cuts longer names and pads shorter ones, so the result is exactly 40 characters; justifying
    // alone would let a long name push the code out of place.
    return s.left(40).leftJustified(40, u' ');
}

QString linhaFornecedor(const Row &r, bool razaoPrimeiro)
{
    const QString fantasia = r.text(QStringLiteral("fantasia"));
    const QString razao = r.text(QStringLiteral("fornecedor"));
    const QString sep = QStringLiteral(" | ");
    // The order of the two names changes with the flag but the widths do not, so the code starts
    // at the same place in both layouts.
    return coluna40(razaoPrimeiro ? razao : fantasia) + sep + coluna40(razaoPrimeiro ? fantasia : razao) + sep
        + formataCodigo(r.text(kCodigo), 5);
}

QString codigoDaLinha(const QString &linha)
{
    // Counted from 0, the code follows 40 + 3 + 40 + 3 = 86 characters: two names and two
    // separators. A change in the line's layout has to be made here too.
    return linha.mid(86, 5);
}

DbResult<QStringList> linhasFornecedores(AppContext &ctx, bool razaoPrimeiro)
{
    auto rows = ctx.database().select(
        QStringLiteral("SELECT codigo, fornecedor, fantasia FROM Fornecedores"), {},
        {{QStringLiteral("codigo"), ColType::Text}, {QStringLiteral("fornecedor"), ColType::Text},
         {QStringLiteral("fantasia"), ColType::Text}});
    DbResult<QStringList> out;
    // The status travels with the lines, so the caller must check it: after a failed read the list
    // may simply be empty.
    out.status = rows.status;
    for (const Row &r : std::as_const(rows.value))
        out.value << linhaFornecedor(r, razaoPrimeiro);
    // Whole lines are compared, so the name placed first decides, then the other name, then the
    // code. Lines that compare equal keep the order in which the database returned them.
    std::stable_sort(out.value.begin(), out.value.end(),
                     [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
    return out;
}

} // namespace kelmo::fornecedores
