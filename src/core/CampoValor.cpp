/*
 * Converts between a stored value and the text of a form's box, with `tipo` choosing the rule in
 * each direction. `paraTela` fills the box, `formataAoSair` rewrites its text when it is left, and
 * `paraTabela` turns the text into the value to store. No state is kept between them, so the same
 * Conversao has to be passed to each.
 */
#include "core/CampoValor.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"

namespace kelmo {

QString paraTela(const Conversao &c, const Value &valor)
{
    switch (c.tipo) {
    case Conversao::Tipo::Texto:
    case Conversao::Tipo::Aparado:
        return valor.plainText();
    case Conversao::Tipo::Codigo:
        return formataCodigo(valor.plainText(), c.parametro);
    case Conversao::Tipo::Mascara:
        return FormataMascara(valor, c.parametro);
    case Conversao::Tipo::Data:
        return FormataMascara(valor, 6);
    case Conversao::Tipo::Dinheiro:
        // The empty test comes first, so that a missing amount shows as an empty box.
        return valor.isNullOrEmpty() ? QString() : FormataValor(valor, QStringLiteral("##,##0.00"));
    case Conversao::Tipo::Inteiro:
        return valor.isNullOrEmpty() ? QString() : QString::number(valor.toInt());
    case Conversao::Tipo::SimNao:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return valor.plainText();
}

Value paraTabela(const Conversao &c, const QString &texto)
{
    switch (c.tipo) {
    case Conversao::Tipo::Texto:
    case Conversao::Tipo::Codigo:
    case Conversao::Tipo::Mascara:
        return texto;
    case Conversao::Tipo::Aparado:
        return semEspacos(texto);
    case Conversao::Tipo::Data: {
        const Value v = TextoParaData(texto);
        // Either kind of empty result becomes Null, so the column receives a date or Null.
        return v.isNullOrEmpty() ? Value::null() : Value(v.toDate());
    }
    case Conversao::Tipo::Dinheiro:
        return TextoParaValor(texto, Value::null());
    case Conversao::Tipo::Inteiro: {
        bool ok = false;
        const qint64 n = semEspacos(texto).toLongLong(&ok);
        return ok ? Value(n) : Value::null();
    }
    case Conversao::Tipo::SimNao:
        // Only the exact text "1", as `paraTela` writes it, is Yes; "0" and "" are both No.
        return Value(texto == u"1");
    }
    return texto;
}

QString formataAoSair(const Conversao &c, const QString &texto)
{
    const char *formato = c.tipo == Conversao::Tipo::Dinheiro ? "##,##0.00"
                          : c.tipo == Conversao::Tipo::Inteiro ? "##,##0"
                                                               : nullptr;
    if (!formato)
        return texto;
    // Null as the fallback tells text without a number, which empties the box, from a typed zero,
    // which is still formatted.
    const Value v = TextoParaValor(texto, Value::null());
    return v.isNullOrEmpty() ? QString() : FormataValor(v, QString::fromLatin1(formato));
}

} // namespace kelmo
