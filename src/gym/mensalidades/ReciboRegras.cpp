// The fee receipt ticket and the bell after it.
#include "gym/mensalidades/ReciboRegras.h"
#include "core/AppContext.h"
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include "core/Inicializacao.h"
#include "data/Money.h"
#include "gym/mensalidades/ListaMensalidadesRegras.h"
#include "platform/Cp1252.h"
#include "platform/TextDevices.h"
#include <QLocale>
#include <algorithm>
#include <initializer_list>

namespace kelmo::mensalidades {

namespace {

constexpr int ESC = 27, SO = 14, DC4 = 20, BEL = 7;

// num / den (den > 0) rounded to the nearest whole number, a half to the even one.
qint64 arredondaPar(qint64 num, qint64 den)
{
    // C++ division truncates toward zero and the remainder takes the sign of num, so -7 / 2 starts
    // as q = -3, r = -1. The step below turns that into q = -4, r = 1, and r then lies in 0 to den
    // - 1 for the tie test.
    qint64 q = num / den, r = num % den;
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    // Doubling r compares it with half of den without leaving whole numbers. On a tie only an odd
    // q moves up: 7 / 2 gives 3 rest 1 and becomes 4, while 5 / 2 gives 2 rest 1 and stays 2.
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

// Each of these numbers goes out as a single byte. Unclamped, a negative skip or a value above 255
// would wrap into an unrelated one when cut down to char.
int byteLimitado(qint64 n) { return int(std::clamp<qint64>(n, 0, 255)); }

QString maiusculas(const QString &texto)
{
    // A fixed locale keeps the capitals the same whatever language the system is set to; static
    // builds it once.
    static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return brasil.toUpper(texto);
}

// The columns a text takes on the printer: one per byte it goes out as.
qsizetype colunas(const QString &texto) { return cp1252::encode(texto).size(); }

// Control bytes as they go out.
QByteArray codigos(std::initializer_list<int> b)
{
    QByteArray out;
    // Appending char by char keeps the zero bytes that several sequences carry; built from a C
    // string, they would end at the first zero.
    for (int c : b)
        out += char(c);
    return out;
}

// k must already lie within 0 to 255, as both skip functions below guarantee.
QByteArray salto(int k) { return codigos({ESC, 'f', 0, k}); }

// Holds the job by reference and neither opens nor closes it, so the job must outlive the ticket
// and its owner finishes it. The calls go to the device in the order they are made.
class Ticket {
public:
    explicit Ticket(ImpressaoTexto &job) : job_(job) {}
    void bytes(const QByteArray &b) { job_.escreveBytes(b); }
    void linha(const QString &texto = QString()) { job_.imprime(texto); }
    void centrada(const QString &texto)
    {
        // Measured on the text exactly as it will be printed, so callers capitalise first. The 35
        // dashes of the signature line get (45 - 35) / 2 = 5.
        bytes(salto(saltoCentrado(colunas(texto))));
        linha(texto);
    }
    // SO widens this line only; the DC4 after the line end stands at the start of the next.
    void expandida(const QString &texto)
    {
        // The skip goes out before SO, ahead of the double width. "RECIBO Nº 000123" has 16
        // characters: (4500 - 3168) / 200 = 6.66, so 7 columns.
        bytes(salto(saltoExpandido(colunas(texto))) + char(SO));
        linha(texto);
        bytes(codigos({DC4}));
    }
    void sobreposta(const QString &texto)
    {
        // The carriage return without a line feed brings the head back to the start, and the
        // second pass strikes the same letters again, which darkens them.
        job_.escreve(texto + u'\r');
        linha(texto);
    }
private:
    ImpressaoTexto &job_;
};

} // namespace

int saltoCentrado(qsizetype caracteres)
{
    // A text wider than 45 columns makes the numerator negative and ends at 0, the left edge.
    return byteLimitado(arredondaPar(ColunasRecibo - qint64(caracteres), 2));
}

int saltoExpandido(qsizetype caracteres)
{
    // (45 - 1.98 L) / 2 in hundredths, exact.
    return byteLimitado(arredondaPar(ColunasRecibo * 100 - 198 * qint64(caracteres), 200));
}

int byteDeConfig(const QString &texto)
{
    // Parsed as a fixed-point number, so the rounding works on whole units of Money::Scale and has
    // no floating-point error at a half.
    const std::optional<Money> m = Money::parse(texto.trimmed());
    if (!m)
        return 0;
    return byteLimitado(arredondaPar(m->raw(), Money::Scale));
}

QStringList extensoEmLinhas(const Value &valor)
{
    // The words are made from the amount already formatted to two decimals, the same format the
    // ticket prints after "R$", so figure and words cannot differ by a rounding.
    const QString extenso = maiusculas(EscreveExtenso(Value(FormataValor(valor, QStringLiteral("##,##0.00"))), true));
    QStringList out;
    // A text of 100 characters gives pieces of 45, 45 and 10; an empty one never enters the loop.
    for (qsizetype i = 0; i < extenso.size(); i += ColunasRecibo)
        out << extenso.mid(i, ColunasRecibo);
    return out;
}

DbResult<std::optional<DadosRecibo>> dadosRecibo(AppContext &ctx, const QString &codigo, QString *semEmpresa)
{
    Database &db = *ctx.db;
    const auto fee = db.selectOne(QStringLiteral("SELECT Codigo, Aluno, Valor, Vencimento FROM Mensalidade WHERE Codigo = ?"),
                                  {Value(codigo)},
                                  {{QStringLiteral("valor"), ColType::Money}, {QStringLiteral("vencimento"), ColType::Date}});
    if (!fee.ok())
        return {std::nullopt, fee.status};
    // An empty result with a good status means no such fee. semEmpresa stays untouched here, which
    // lets a caller tell this case from the missing company.
    if (!fee.value)
        return {std::nullopt, {}};
    const DbResult<QString> padrao = empresaPadrao(ctx);
    if (!padrao.ok())
        return {std::nullopt, padrao.status};
    const auto empresa = db.selectOne(
        QStringLiteral("SELECT abreviacao, endereco, telefone, cidade, uf, Empresa, cgc FROM Empresa WHERE Codigo = ?"),
        {Value(padrao.value)});
    if (!empresa.ok())
        return {std::nullopt, empresa.status};
    if (!empresa.value) {
        if (semEmpresa)
            *semEmpresa = textoSemEmpresaPadrao(padrao.value);
        return {std::nullopt, {}};
    }
    // Padded to six digits for the lookup, so a stored 123 is searched as "000123".
    const QString aluno = FormataValor(fee.value->value(QStringLiteral("Aluno")), QStringLiteral("000000"));
    const auto membro = db.selectOne(QStringLiteral("SELECT Nome FROM Aluno WHERE Codigo = ?"), {Value(aluno)});
    if (!membro.ok())
        return {std::nullopt, membro.status};

    DadosRecibo d;
    d.codigo = FormataValor(fee.value->value(QStringLiteral("Codigo")), QStringLiteral("000000"));
    d.valor = fee.value->value(QStringLiteral("Valor"));
    d.vencimento = fee.value->date(QStringLiteral("Vencimento"));
    const Row &e = *empresa.value;
    d.abreviacao = e.text(QStringLiteral("abreviacao"));
    d.endereco = e.text(QStringLiteral("endereco"));
    d.telefone = e.text(QStringLiteral("telefone"));
    d.cidade = e.text(QStringLiteral("cidade"));
    d.uf = e.text(QStringLiteral("uf"));
    d.razaoSocial = e.text(QStringLiteral("Empresa"));
    d.cgc = e.text(QStringLiteral("cgc"));
    d.aluno = membro.value ? membro.value->text(QStringLiteral("Nome")) : QString();
    d.desvio = byteDeConfig(LeConfig(ctx, QStringLiteral("Programa"), QStringLiteral("Desvio"), QStringLiteral("0")));
    d.ejecao = byteDeConfig(LeConfig(ctx, QStringLiteral("Programa"), QStringLiteral("Ejecao"), QStringLiteral("0")));
    // The clock is read once, so the date beside the city and the moment at the foot of the ticket
    // agree even around midnight.
    d.agora = ctx.now();
    return {d, {}};
}

void escreveRecibo(ImpressaoTexto &job, const DadosRecibo &d)
{
    Ticket t(job);
    const QString asteriscos(ColunasRecibo, u'*'), tracos(ColunasRecibo, u'-');
    // Character table 25/0 (BRASCII) into slot 0, slot 0 selected: the text goes
    // out in the code page as it is.
    t.bytes(codigos({ESC, '(', 't', 3, 0, 0, 25, 0}));
    t.bytes(codigos({ESC, 't', 0}));
    // The margin is set before the first printed line, so the whole ticket is shifted alike.
    t.bytes(codigos({ESC, 'l', d.desvio}));
    t.bytes(codigos({ESC, 'F'})); // bold off
    t.linha();
    t.linha(asteriscos);
    t.expandida(maiusculas(d.abreviacao));
    t.centrada(maiusculas(d.endereco));
    t.centrada(maiusculas(QStringLiteral("Fone: ") + d.telefone + QStringLiteral("  ") + d.cidade + u'-' + d.uf));
    t.linha(asteriscos);
    t.expandida(maiusculas(QStringLiteral("RECIBO Nº ") + d.codigo));
    t.linha(tracos);
    t.expandida(maiusculas(QStringLiteral("R$ ") + FormataValor(d.valor, QStringLiteral("##,##0.00"))));
    t.linha(asteriscos);
    t.linha();
    t.linha(QStringLiteral("Recebi(emos) de:"));
    t.sobreposta(maiusculas(d.aluno));
    t.linha();
    t.linha(QStringLiteral("A quantia de:"));
    for (const QString &pedaco : extensoEmLinhas(d.valor))
        t.sobreposta(pedaco);
    t.linha();
    t.linha(QStringLiteral("Proveniente de Pagamento de Mensalidade."));
    t.sobreposta(QStringLiteral("Referente ao mês de ") + mesReferencia(d.vencimento) + u'.');
    t.linha();
    t.linha(QStringLiteral("Para maior clareza firmamos o presente."));
    t.linha();
    t.linha(d.cidade + u'-' + d.uf + QStringLiteral(", ") + d.agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    for (int i = 0; i < 4; ++i)
        t.linha();
    t.centrada(QString(35, u'-'));
    t.centrada(maiusculas(d.razaoSocial));
    t.centrada(maiusculas(d.endereco));
    t.centrada(maiusculas(QStringLiteral("CNPJ: ") + d.cgc));
    t.linha();
    t.linha(tracos);
    t.centrada(d.agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The 1 after 'f' makes this skip vertical, where salto sends 0 for a horizontal one.
    t.bytes(codigos({ESC, 'f', 1, d.ejecao})); // feed
}

// ---------------------------------------------------------------- bell

Campainha::Campainha(PlatformContext &ctx, QString dispositivo, std::shared_ptr<Temporizador> temporizador, int vezes,
                     int intervaloMs, QObject *parent)
    : QObject(parent), ctx_(ctx), dispositivo_(std::move(dispositivo)), temporizador_(std::move(temporizador)),
      vezes_(vezes), intervaloMs_(intervaloMs)
{
    if (!temporizador_)
        temporizador_ = std::make_shared<TemporizadorQt>();
}

// The timer is shared and may outlive the bell, while its callback holds a bare this; it has to be
// stopped here.
Campainha::~Campainha() { temporizador_->para(); }

void Campainha::inicia()
{
    tocadas_ = 0;
    // With no bells to ring, or a first one refused, the end is signalled from inside this call
    // and the timer never starts. Connect to terminou before calling inicia.
    if (vezes_ <= 0 || !toca())
        return termina();
    temporizador_->inicia(intervaloMs_, [this] { passo(); });
}

void Campainha::passo()
{
    // With 10 bells 300 ms apart, the first rings at 0 and the last at 2700 ms; the tick at 3000
    // ms finds the count full and ends.
    if (tocadas_ >= vezes_ || !toca())
        termina();
}

bool Campainha::toca()
{
    ImpressaoTexto job(ctx_, dispositivo_);
    job.escreveBytes(codigos({BEL}));
    // Closing the job tells whether the device took the byte, so a refused bell is not counted.
    if (!job.fecha())
        return false;
    ++tocadas_;
    return true;
}

void Campainha::termina()
{
    // Stopped before the signal, so a slot that calls inicia again keeps its newly started timer.
    temporizador_->para();
    emit terminou();
}

} // namespace kelmo::mensalidades
