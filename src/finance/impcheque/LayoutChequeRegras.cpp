/*
 * Turns the values of a cheque into texts with positions in millimetres and draws them on a page.
 * A print record is built from the form's values, completed from a table of bank layouts, and then
 * read by the drawing of the cheque and of the copy, so those steps must run in that order. The
 * completing step rewrites the record's own texts and line lengths in place, and the drawing takes
 * them as they stand. The back of the cheque needs only the note, and positions become twips just
 * before each text is printed.
 */
#include "finance/impcheque/LayoutChequeRegras.h"
#include "core/Extenso.h"
#include "core/Formatacao.h"
#include "platform/ImpressaoPagina.h"
#include <QStringList>
#include <cmath>

namespace kelmo::impcheque {

namespace {

// The positions of the table are those the base point (2, 143) gives; each is
// kept as its offset from that point.
constexpr int bx = BaseXPadrao, by = BaseYPadrao;
// With the base at (2, 143), o(128, 140) is kept as (126, -3); adding the same base later gives
// 128 and 140 again, and another base moves the whole form.
constexpr LayoutBanco::Ponto o(int x, int y) { return {x - bx, y - by}; }

// bank: amount, words 1, words 2, payee, city, day, month, year, post-date mark; line lengths
const LayoutBanco Layouts[] = {
    {"001", o(128, 140), o(26, 147), o(4, 154), o(7, 160), o(67, 167), o(107, 167), o(122, 167), o(154, 167), o(107, 191), 57, 66},
    {"237", o(125, 142), o(21, 149), o(3, 156), o(6, 162), o(71, 169), o(112, 169), o(123, 169), o(159, 169), o(107, 191), 63, 71},
    {"341", o(123, 138), o(31, 146), o(6, 153), o(10, 160), o(63, 167), o(108, 168), o(120, 168), o(155, 168), o(107, 191), 57, 66},
    {"399", o(123, 141), o(25, 149), o(4, 155), o(7, 162), o(74, 168), o(115, 168), o(126, 168), o(158, 168), o(107, 189), 62, 68},
    {"031", o(136, 143), o(22, 151), o(4, 157), o(7, 164), o(74, 170), o(120, 170), o(132, 170), o(166, 170), o(107, 191), 62, 68},
    {"104", o(127, 138), o(34, 146), o(3, 154), o(4, 162), o(71, 168), o(117, 168), o(128, 168), o(160, 168), o(107, 191), 55, 67},
    {"748", o(130, 138), o(23, 147), o(6, 153), o(8, 159), o(71, 165), o(110, 165), o(122, 165), o(159, 165), o(107, 186), 62, 63},
    {"756", o(130, 138), o(23, 147), o(6, 153), o(8, 159), o(71, 165), o(110, 165), o(122, 165), o(159, 165), o(107, 191), 62, 63},
    {"003", o(129, 138), o(25, 151), o(4, 157), o(7, 160), o(76, 166), o(117, 166), o(128, 166), o(160, 166), o(107, 191), 62, 68},
};

const QString Fonte = QStringLiteral("Courier New");

// A position of the layout: the base point plus the offset, to a whole millimetre
// (half to even).
qint32 posicao(qint16 base, int deslocamento)
{
    return qint32(std::nearbyint(double(base) + deslocamento));
}

void posiciona(ImpressaoPagina &p, int x, int y)
{
    p.CurrentX = twips(x);
    p.CurrentY = twips(y);
}

void imprimeCampo(ImpressaoPagina &p, const CampoCheque &c)
{
    posiciona(p, c.X, c.Y);
    p.imprime(c.Texto);
}

// x of a text that ends `folga` millimetres before 180 mm, measured in the current font.
int alinhaDireita(const ImpressaoPagina &p, const QString &texto, int folga)
{
    // TextWidth is divided by 56.7 to get millimetres. A text 40 mm wide with `folga` 4 starts at
    // 180 - 40 - 4 = 136.
    const double largura = p.TextWidth(texto) / 56.7;
    return int(std::nearbyint(180.0 - largura - folga));
}

// Characters `inicio` (1-based) to `fim` of a text; empty past its end.
QString trecho(const QString &t, int inicio, int fim)
{
    // Piece 61 to 132 becomes mid(60, 72): the start is shifted to count from 0 and both ends are
    // included.
    return t.mid(inicio - 1, fim - inicio + 1);
}

} // namespace

const LayoutBanco *layoutDoBanco(const QString &banco)
{
    // The code must match in full: "1" finds nothing where "001" does.
    for (const LayoutBanco &l : Layouts)
        if (banco == QLatin1String(l.banco))
            return &l;
    return nullptr;
}

QStringList bancosComLayout()
{
    QStringList r;
    for (const LayoutBanco &l : Layouts)
        r << QLatin1String(l.banco);
    return r;
}

double twips(double milimetros)
{
    return double(float(milimetros * 56.7));
}

QString nomeMes(int mes)
{
    static const char16_t *const Meses[12] = {u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho",
        u"Julho", u"Agosto", u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(Meses[mes - 1]) : QString();
}

void DivideExtenso(QString &texto, qint16 &tamanho1, qint16 &tamanho2, QString &linha1, QString &linha2)
{
    auto corta1 = [&] {
        linha1 = texto.left(std::max<int>(0, tamanho1));
        linha2 = texto.mid(std::max<int>(0, tamanho1), 300);
    };
    corta1();
    if (texto.isEmpty())
        return;
    // Back to the last blank at or before the length; that blank stays on line 1.
    while (tamanho1 >= 1 && tamanho1 <= linha1.size() && linha1.at(tamanho1 - 1) != u' ') {
        --tamanho1;
        corta1();
    }
    texto = linha2;
    if (texto.isEmpty())
        return;
    while (tamanho2 >= 1 && tamanho2 <= linha2.size() && linha2.at(tamanho2 - 1) != u' ') {
        --tamanho2;
        linha2 = texto.left(tamanho2);
    }
}

Preparo PosicoesBanco(DadosCheque &d)
{
    Preparo r;
    // A bank without a layout still goes through the text steps. With both lengths at 0, as a new
    // record has them, all the words end up in `sobra`, so extensoCabe is false.
    if (const LayoutBanco *l = layoutDoBanco(d.Banco)) {
        r.temLayout = true;
        auto poe = [&](CampoCheque &c, LayoutBanco::Ponto pt) {
            c.X = posicao(d.BaseX, pt.x);
            c.Y = posicao(d.BaseY, pt.y);
        };
        poe(d.Valor, l->valor);
        poe(d.Extenso1, l->extenso1);
        poe(d.Extenso2, l->extenso2);
        poe(d.Nominal, l->nominal);
        poe(d.Cidade, l->cidade);
        poe(d.Dia, l->dia);
        poe(d.Mes, l->mes);
        poe(d.Ano, l->ano);
        poe(d.BomPara, l->bomPara);
        d.TamanhoLinha1 = l->linha1;
        d.TamanhoLinha2 = l->linha2;
    }
    d.Cidade.Texto = d.Cidade.Texto.left(17);
    // The words are written from the bare amount, so this must come before the parentheses are
    // added. For the same reason a record is completed once, not twice.
    QString extenso = EscreveExtenso(Value(d.Valor.Texto)).toUpper();
    r.extensoVazio = extenso.isEmpty();
    d.Valor.Texto = u'(' + d.Valor.Texto + u')';
    DivideExtenso(extenso, d.TamanhoLinha1, d.TamanhoLinha2, r.linhaExtenso1, r.linhaExtenso2);
    r.sobra = extenso.mid(std::max<int>(0, d.TamanhoLinha2));
    d.Extenso1.Texto = r.linhaExtenso1.toUpper();
    d.Extenso2.Texto = r.linhaExtenso2.toUpper();
    // The free end of the last line used is filled with a blank and "X".
    if (d.Extenso2.Texto.isEmpty()) {
        // 40 characters on a line of 57 get a blank and 17 "X".
        const int antes = int(d.Extenso1.Texto.size());
        d.Extenso1.Texto += u' ' + QString(std::max(0, d.TamanhoLinha1 - antes), u'X');
    }
    // An empty second line of 66 gets a blank and 66 "X". After a cut, the length equals the
    // characters used, so just the blank is added.
    const int antes2 = int(d.Extenso2.Texto.size());
    d.Extenso2.Texto += u' ' + QString(std::max(0, d.TamanhoLinha2 - antes2), u'X');
    d.Nominal.Texto = d.Nominal.Texto.toUpper();
    d.Cidade.Texto = d.Cidade.Texto.toUpper();
    d.Mes.Texto = d.Mes.Texto.toUpper();
    return r;
}

bool preDatado(const ChequeImpresso &c)
{
    // Equal dates do not count as post-dated, nor does a cheque with either date invalid.
    return c.processamento.isValid() && c.vencimento.isValid() && c.processamento < c.vencimento;
}

DadosCheque novoDadosCheque(const ChequeImpresso &c, bool comNominal, bool comBomPara)
{
    DadosCheque d;
    d.Banco = c.banco;
    d.Valor.Texto = FormataValor(Value(c.valor), QStringLiteral("###,##0.00"));
    if (comNominal)
        d.Nominal.Texto = c.nominal;
    d.Cidade.Texto = c.cidadeAgencia;
    // Without a valid issue date the day, month and year stay empty.
    if (c.processamento.isValid()) {
        d.Dia.Texto = c.processamento.toString(QStringLiteral("dd"));
        d.Mes.Texto = nomeMes(c.processamento.month());
        d.Ano.Texto = c.processamento.toString(QStringLiteral("yy"));
    }
    if (comBomPara && preDatado(c))
        d.BomPara.Texto = QStringLiteral("Bom P/ ") + c.vencimento.toString(QStringLiteral("dd/MM/yy"));
    d.BaseX = BaseXPadrao;
    d.BaseY = BaseYPadrao;
    return d;
}

void desenhaCheque(ImpressaoPagina &p, const DadosCheque &d)
{
    p.setPaisagem(true);
    p.setFonteTamanho(11);
    p.imprime();
    p.setFonte(Fonte, 13, true);
    p.imprime();
    imprimeCampo(p, d.Valor);
    p.setFonte(Fonte, 11, false);
    for (const CampoCheque *c : {&d.Extenso1, &d.Extenso2, &d.Nominal, &d.Cidade, &d.Dia, &d.Mes, &d.Ano})
        imprimeCampo(p, *c);
    p.setFonte(Fonte, 14, true);
    imprimeCampo(p, d.BomPara);
    p.setFonte(Fonte, 11, false);
}

void desenhaVerso(ImpressaoPagina &p, const QString &observacao)
{
    p.setPaisagem(true);
    // The back is printed in the cheque's last font.
    p.setFonte(Fonte, 11, false);
    p.imprime();
    const QString notas = observacao.toUpper();
    for (int i = 0; i < 5; ++i) {
        // Slice i starts at character i * 60, so the five lines cover 300 characters; mid gives an
        // empty text past the end of a shorter note.
        posiciona(p, VersoX, VersoY[i]);
        p.imprime(notas.mid(i * 60, 60));
    }
}

QString localEData(const DadosCheque &d, const QString &cidadeAgencia)
{
    // The city comes from the form, not from the record, so it is cut to 17 characters again here.
    return (cidadeAgencia.left(17) + QStringLiteral(", ") + d.Dia.Texto + QStringLiteral(" de ") + d.Mes.Texto
            + QStringLiteral(" de ") + d.Ano.Texto)
        .toUpper();
}

QStringList notasCopia(const QString &observacao)
{
    const QString n = observacao.toUpper();
    // The first piece is shorter (60 against 72) because its line starts at x 34 mm instead of 5.
    // Characters after 204 are not printed.
    return {trecho(n, 1, 60), trecho(n, 61, 132), trecho(n, 133, 204)};
}

void desenhaCopia(ImpressaoPagina &p, const DadosCheque &d, const ChequeImpresso &c)
{
    auto linha = [&](int x, int y, const QString &texto) {
        posiciona(p, x, y);
        p.imprime(texto);
    };
    // The font is set before alinhaDireita measures the text; measured in another font, the amount
    // would not end at 176 mm.
    p.setFonte(Fonte, 13, true);
    linha(alinhaDireita(p, d.Valor.Texto, 4), 21, d.Valor.Texto);
    p.setFonte(Fonte, 11, false);
    linha(3, 27, d.Extenso1.Texto);
    linha(3, 34, d.Extenso2.Texto);
    linha(3, 41, d.Nominal.Texto);
    const QString lugar = localEData(d, c.cidadeAgencia);
    linha(alinhaDireita(p, lugar, 7), 54, lugar);
    p.setFonte(Fonte, 14, true);
    linha(100, 63, d.BomPara.Texto);
    p.setFonte(Fonte, 11, false);
    linha(78, 87, c.numero);
    linha(34, 96, c.nomeBanco.toUpper());
    linha(94, 96, c.conta);
    const QStringList notas = notasCopia(c.observacao);
    linha(34, 103, notas[0]);
    linha(5, 110, notas[1]);
    linha(5, 117, notas[2]);
    linha(131, 138, c.autorizador.toUpper().left(19));
}

} // namespace kelmo::impcheque
