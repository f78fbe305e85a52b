/*
 * Gathers one training programme from the database, lays it out as a 45-column byte stream and
 * sends that to the ticket printer. Imprimir drives the work: it runs its queries, settles the
 * question about a blocked member, checks the settings, fills a DadosTicket and passes it to
 * MontaTicket, which touches neither database nor device. Until the final write every way out
 * leaves the printer untouched, so a refusal or bad setting never yields half a ticket. Layout is
 * done on encoded bytes, where one byte is one column. The object at the end registers the
 * printing with the member area.
 */
#include "gym/programas/TicketProgramaRegras.h"
#include "core/Abicomp.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "core/Mensagens.h"
#include "data/Money.h"
#include "platform/Cp1252.h"
#include "platform/TextDevices.h"
#include "sistema/Usuarios.h"
#include <cfenv>
#include <cmath>

namespace kelmo::programas {

using alunos::ImpressaoPrograma;

namespace {

constexpr int Colunas = 45;
const QByteArray Expandido("\x0E");
const QByteArray FimExpandido("\x14");

QByteArray cp(const QString &s) { return cp1252::encode(s); }
QByteArray conv(const QByteArray &b) { return ConverteAbicomp(b); }
// Upper-cased, then converted.
QByteArray maiusConv(const QString &s) { return conv(maiusculas(cp(s))); }
// Converted, then upper-cased: a letter the conversion replaced keeps its case.
QByteArray convMaius(const QString &s) { return maiusculas(conv(cp(s))); }
QByteArray brancos(int n) { return QByteArray(n, ' '); }
QByteArray centrado(const QByteArray &texto) { return brancos(recuo(texto.size())) + texto; }
// Series, repetitions and load: "##,#0", nothing for a blank value.
QByteArray numero(const Value &v)
{
    // A blank value gives no bytes while the text around it still prints, so 3 series without
    // repetitions read "3 X ".
    return v.isNullOrEmpty() ? QByteArray() : cp(FormataValor(v, QStringLiteral("##,##0")));
}

// A whole number of the Config.ini section Programa (default "0"), rounded, within
// the range of a 16-bit integer.
std::optional<int> inteiroConfig(AppContext &ctx, const QString &chave, QString &erro)
{
    const QString texto = LeConfig(ctx, QStringLiteral("Programa"), chave, QStringLiteral("0"));
    const std::optional<Money> m = Money::parse(texto);
    // Halves go to the even neighbour, so two and a half becomes 2 and three and a half becomes 4.
    // Unparsable text leaves `r` empty and ends in the error below.
    std::optional<Money> r = m ? m->rounded(0, Rounding::HalfToEven) : std::nullopt;
    if (r) {
        // The raw amount is scaled by Money::Scale; after rounding to 0 decimals the division
        // leaves no remainder.
        const qint64 n = r->raw() / Money::Scale;
        if (n >= -32768 && n <= 32767)
            return int(n);
    }
    // `erro` is written only on this path, so the caller may read it only when the result is
    // empty.
    erro = QStringLiteral("O valor \"%1\" de %2 na seção Programa do Config.ini não é válido.").arg(texto, chave);
    return std::nullopt;
}

} // namespace

int recuo(double largura)
{
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then put back for the rest of the program.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // A width of 19 gives 13, 20 gives 12.5 and so 12, and 10 gives 17.5 and so 18.
    const double r = std::nearbyint((Colunas - largura) / 2.0);
    std::fesetround(modo);
    // Text wider than the line starts at column 0; it is not cut here.
    return r < 0 ? 0 : int(r);
}

QByteArray maiusculas(const QByteArray &b)
{
    QByteArray out = b;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and miss the
        // range tests below.
        const unsigned char c = static_cast<unsigned char>(out[i]);
        unsigned char u = c;
        // Lower-case Latin-1 letters sit 32 above their capitals, so 0xE7 (ç) becomes 0xC7. The
        // pairs in 0x80..0x9F are 16 apart, and ÿ has its capital outside both patterns. Bytes
        // 161..223 match no branch, which is what lets convMaius run after the conversion.
        if (c >= 'a' && c <= 'z')
            u = c - 32;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ, not ÷
            u = c - 32;
        else if (c == 0x9A || c == 0x9C || c == 0x9E) // š œ ž
            u = c - 16;
        else if (c == 0xFF) // ÿ
            u = 0x9F;
        out[i] = char(u);
    }
    return out;
}

QByteArray MontaTicket(const DadosTicket &d)
{
    QByteArray out;
    // Called without an argument it adds an empty line.
    const auto linha = [&out](const QByteArray &b = QByteArray()) { out += b + "\r\n"; };
    const QByteArray asteriscos(Colunas, '*');
    const QByteArray tracos(Colunas, '-');

    // The company's heading.
    linha(asteriscos);
    const QByteArray abreviacao = convMaius(d.abreviacao);
    // The blanks come before the wide mode starts, so they are counted in normal columns: a
    // 10-character name measures 19.8 and is moved 13 to the right.
    linha(brancos(recuo(1.98 * double(abreviacao.size()))) + Expandido + abreviacao);
    // Wide mode is ended at the start of this line, ahead of the centring blanks, which would
    // otherwise be printed wide too.
    linha(FimExpandido + centrado(maiusculas(cp(d.endereco))));
    linha(centrado(maiusculas(cp(QStringLiteral("Fone: ") + d.telefone + QStringLiteral("  ") + d.cidade
                                 + QStringLiteral("-") + d.uf))));
    linha(asteriscos);
    linha();

    // The member, the plan and the last load test.
    linha(centrado(convMaius(d.nome)));
    linha("PLANO: " + convMaius(d.descPlano + QStringLiteral(" (") + d.sequencia + QStringLiteral(")")));
    linha();
    // An invalid date leaves the label standing alone.
    linha(maiusConv(QStringLiteral("ÚLTIMO TCM: "))
          + (d.ultimoTcm.isValid() ? cp(d.ultimoTcm.toString(QStringLiteral("dd/MM/yyyy"))) : QByteArray()));
    linha();
    linha("INTERVALOS");
    linha("    " + conv(cp(QStringLiteral("ENTRE SÉRIES: "))) + maiusConv(d.interSerie));
    linha("    " + conv(cp(QStringLiteral("ENTRE EXERCÍCIOS: "))) + maiusConv(d.interAparelho));
    linha(tracos);
    const QByteArray obs = maiusConv(d.observacao);
    // Cut by width, not at words: 60 characters give a line of 45 and one of 15. Empty notes add
    // no line, so the two dashed rules follow each other.
    for (qsizetype i = 0; i < obs.size(); i += Colunas)
        linha(obs.mid(i, Colunas));
    linha(tracos);

    // The exercises in sheet order.
    for (const DadosTicket::Exercicio &e : d.exercicios) {
        const QByteArray descricao = maiusConv(e.descricao);
        // Trimmed first, so a time or note holding only blanks counts as absent when the layout is
        // chosen below.
        const QByteArray tempo = maiusConv(e.tempo.trimmed());
        const QByteArray nota = maiusConv(e.observacao.trimmed());
        // The series decide first: when they are present the time is not printed, even if filled
        // in. Series 3, repetitions 12, load 40 and note "lento" give "... - 3 X 12", then "Carga:
        // 40Kg - LENTO", then a blank line.
        if (!e.serie.isNullOrEmpty()) {
            linha(descricao + " - " + numero(e.serie) + " X " + numero(e.repeticao));
            linha("Carga: " + numero(e.carga) + "Kg" + (nota.isEmpty() ? QByteArray() : " - " + nota));
            linha();
        } else if (!tempo.isEmpty()) {
            linha(descricao + " - " + tempo);
            if (!nota.isEmpty())
                linha(nota);
            linha();
        } else if (!nota.isEmpty()) {
            linha(descricao + " " + nota);
            linha();
        } else {
            // With nothing but a description no blank line follows, so such exercises stand
            // directly under one another.
            linha(descricao + " ");
        }
    }

    // The due day and the moment of printing.
    if (!d.diaVencimento.isNullOrEmpty()) {
        linha(tracos);
        linha("Suas mensalidades vencem no dia " + Expandido + cp(d.diaVencimento.plainText()) + FimExpandido + ".");
    }
    linha(tracos);
    const QByteArray momento = cp(d.momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // The offset travels as the last byte of the command instead of as blanks: the 19-character
    // stamp gives (45 - 19) / 2 = 13. The zero byte is appended as a char because a C string would
    // end at it.
    linha(QByteArray("\x1B\x66", 2) + char(0) + char(recuo(momento.size())) + momento);
    if (d.ejecao > 0)
        out += QByteArray(d.ejecao, '\n');
    return out;
}

ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg)
{
    Database &db = ctx.database();
    const auto falha = [](const DbStatus &st) { return ImpressaoPrograma::falha(motivoFalha(st)); };

    auto programa = db.selectOne(QStringLiteral("SELECT * FROM Programa WHERE Codigo = ?"), {codigo});
    if (!programa.ok())
        return falha(programa.status);
    // An unknown programme is reported as not printed, whereas a missing company or member further
    // down is a failure with a text.
    if (!programa.value)
        return ImpressaoPrograma::naoImpresso();
    const Row &p = *programa.value;

    // The LEFT JOIN keeps an exercise whose equipment is no longer registered; an inner join would
    // drop it from the ticket silently.
    auto itens = db.select(
        QStringLiteral("SELECT Aparelho.Descricao AS DescAparelho, ProgramaItens.Serie, ProgramaItens.Repeticao, "
                       "ProgramaItens.Carga, ProgramaItens.Tempo, ProgramaItens.Observacao FROM ProgramaItens "
                       "LEFT JOIN Aparelho ON Aparelho.Codigo = ProgramaItens.Aparelho "
                       "WHERE ProgramaItens.Codigo = ? ORDER BY ProgramaItens.Item"),
        {codigo},
        {{QStringLiteral("serie"), ColType::Money}, {QStringLiteral("repeticao"), ColType::Money},
         {QStringLiteral("carga"), ColType::Money}});
    if (!itens.ok())
        return falha(itens.status);

    const DbResult<QString> padrao = empresaPadrao(ctx);
    if (!padrao.ok())
        return falha(padrao.status);
    auto empresa = db.selectOne(QStringLiteral("SELECT * FROM Empresa WHERE Codigo = ?"), {padrao.value});
    if (!empresa.ok())
        return falha(empresa.status);
    // The ticket's header is the default company's: without it nothing prints, and
    // the reason is given (where to register it).
    if (!empresa.value)
        return ImpressaoPrograma::falha(textoSemEmpresaPadrao(padrao.value));

    const QString codAluno = formataCodigo(p.text(QStringLiteral("Aluno")), 6);
    auto aluno = db.selectOne(QStringLiteral("SELECT Codigo, Nome, Situacao, DiaVencimento FROM Aluno WHERE Codigo = ?"),
                              {codAluno});
    if (!aluno.ok())
        return falha(aluno.status);
    if (!aluno.value)
        return ImpressaoPrograma::falha(
            QStringLiteral("O aluno %1 do programa %2 não está cadastrado.").arg(codAluno, codigo));
    const Row &a = *aluno.value;

    auto plano = db.selectOne(QStringLiteral("SELECT Descricao FROM Plano WHERE Codigo = ?"),
                              {formataCodigo(p.text(QStringLiteral("Plano")), 3)});
    if (!plano.ok())
        return falha(plano.status);

    // The member's latest load test by its date.
    auto tcm = db.selectOne(QStringLiteral("SELECT MAX(Data) AS Retorno FROM TCM WHERE Aluno = ?"), {codAluno},
                            {{QStringLiteral("retorno"), ColType::Date}});
    if (!tcm.ok())
        return falha(tcm.status);

    // A blocked member's ticket, asked for by a user, needs a level-1 manager's
    // password; the level it raises falls back when this print is over.
    std::optional<AutorizacaoGerencial> autorizacao;
    // Any status other than "N" counts as blocked, a blank one included.
    if (verMsg && a.text(QStringLiteral("Situacao")).toUpper() != u"N") {
        const int resposta = msg(ctx, 276,
                                 QStringLiteral("Atenção!!! Este aluno encontra-se bloqueado.\r\rPara imprimir seu "
                                                "programa, é necessário a senha gerencial.\rDeseja imprimir o seu "
                                                "programa mesmo assim?"));
        if (resposta != Resp::Yes)
            return ImpressaoPrograma::naoImpresso();
        // The optional is declared outside this block so that the authorisation lasts until the
        // function returns; declared in here, it would end before the ticket is written.
        autorizacao.emplace(ctx);
        if (!autorizacao->concedida())
            return ImpressaoPrograma::naoImpresso();
        if (autorizacao->nivel() != u"1") {
            msg(ctx, 64, QStringLiteral("Atenção!!! Não é permitido para este nível de usuário."));
            return ImpressaoPrograma::naoImpresso();
        }
    }

    QString erro;
    // The value is discarded, but an invalid one still stops the print.
    if (!inteiroConfig(ctx, QStringLiteral("Desvio"), erro)) // read as the receipt reads it; not used here
        return ImpressaoPrograma::falha(erro);
    const std::optional<int> ejecao = inteiroConfig(ctx, QStringLiteral("Ejecao"), erro);
    if (!ejecao)
        return ImpressaoPrograma::falha(erro);

    const Row &e = *empresa.value;
    DadosTicket d;
    d.abreviacao = e.text(QStringLiteral("abreviacao"));
    d.endereco = e.text(QStringLiteral("endereco"));
    d.telefone = e.text(QStringLiteral("telefone"));
    d.cidade = e.text(QStringLiteral("cidade"));
    d.uf = e.text(QStringLiteral("uf"));
    d.nome = a.text(QStringLiteral("Nome"));
    // A plan that is not found does not stop the print; its description is left empty.
    d.descPlano = plano.value ? plano.value->text(QStringLiteral("Descricao")) : QString();
    d.sequencia = p.text(QStringLiteral("Sequencia"));
    // MAX returns a row even for a member without tests, holding Null, so the date's validity is
    // what tells the two cases apart.
    d.ultimoTcm = tcm.value ? tcm.value->date(QStringLiteral("Retorno")) : QDate();
    d.interSerie = p.text(QStringLiteral("InterSerie"));
    d.interAparelho = p.text(QStringLiteral("InterAparelho"));
    d.observacao = p.text(QStringLiteral("Observacao"));
    for (const Row &i : std::as_const(itens.value))
        d.exercicios.append({i.text(QStringLiteral("DescAparelho")), i.value(QStringLiteral("Serie")),
                             i.value(QStringLiteral("Repeticao")), i.value(QStringLiteral("Carga")),
                             i.text(QStringLiteral("Tempo")), i.text(QStringLiteral("Observacao"))});
    d.diaVencimento = a.value(QStringLiteral("DiaVencimento"));
    // Taken after the question and the password, so time spent waiting on the user does not make
    // the stamp old.
    d.momento = ctx.now();
    d.ejecao = *ejecao;

    // The whole ticket goes to the device as one job, which the device layer closes
    // whatever happens; a failure comes back with its text.
    TextDevices &dev = textDevices(ctx);
    const QString com1 = QStringLiteral("COM1");
    if (!dev.write(com1, MontaTicket(d), &erro))
        return ImpressaoPrograma::falha(textoFalhaImpressao(dev, com1, erro));
    return ImpressaoPrograma::impresso();
}

namespace {
// The member area prints its programme tickets through this one.
class TicketPrograma : public alunos::ImpressoraPrograma {
public:
    ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg) override
    {
        // The qualification is needed: a plain Imprimir would find this method itself and recurse
        // without end.
        return programas::Imprimir(ctx, codigo, verMsg);
    }
};
// Constructing this object at program start does the registration, so no call is needed. The
// factory ignores its context and makes a new printer each time; the context to print with arrives
// in Imprimir.
const alunos::RegistroImpressoraPrograma registro([](AppContext &) { return std::make_unique<TicketPrograma>(); });
} // namespace

} // namespace kelmo::programas
