#include "core/Mensagens.h"
#include "core/AppContext.h"

namespace kelmo {

int msg(AppContext &ctx, int style, const QString &text, bool beep)
{
    if (ctx.silencio > 0) {
        // Not shown: answered as the box's way of saying no would be.
        switch (style & 7) {
        case 0:
            return Resp::Ok;
        case 2:
            return Resp::Abort;
        case 4:
            return Resp::No;
        default:
            return Resp::Cancel;
        }
    }
    ctx.st.MsgBotoes = style;
    ctx.st.MsgTexto = text;
    if (beep)
        ctx.msgs().beep();
    ctx.st.MsgResposta = ctx.msgs().show(ctx.st.MsgTexto, ctx.st.MsgBotoes, ctx.st.MsgTitulo);
    return ctx.st.MsgResposta;
}

bool pergunta(AppContext &ctx, const QString &text, int style, bool beep)
{
    return msg(ctx, style, text, beep) == Resp::Yes;
}

QString textoErro(int code)
{
    switch (code) {
    case 3022:
    case 3218:
        return QStringLiteral("Atenção!!! Não foi possivel executar esta operação. Verifique!!!");
    case 3078:
        return QStringLiteral("Atenção!!! Este banco de dados está desatualizado para esta versão do programa.");
    case 3167:
        return QStringLiteral("Atenção!!! Este registro já foi deletado por outro usuário. VERIFIQUE!!!");
    case 3260:
        return QStringLiteral("Atenção!!! Este registro está bloqueado por outro usuário, tente executar esta operação novamente.");
    case 3262:
        return QStringLiteral("Atenção!!! Outro usuário está com esta tabela aberta, tente entrar novamente.");
    default:
        return QString();
    }
}

bool TrataErro(AppContext &ctx, int code)
{
    ctx.st.MsgBotoes = 48;
    ctx.st.MsgTexto = textoErro(code);
    if (ctx.st.MsgTexto.isEmpty())
        return false;
    if (ctx.st.MsgTitulo.isEmpty())
        ctx.st.MsgTitulo = QString::fromUtf8(TituloPadrao);
    ctx.msgs().beep();
    ctx.st.MsgResposta = ctx.msgs().show(ctx.st.MsgTexto, 48, ctx.st.MsgTitulo);
    return true;
}

void mostraErro(AppContext &ctx, const DbStatus &st)
{
    // A write whose outcome is not known is no error of the database: said as such.
    if (gravacaoIncerta(st)) {
        avisaSemNovaTentativa(ctx, QString(), st);
        return;
    }
    if (st.ok() || TrataErro(ctx, st))
        return;
    msg(ctx, 16, QStringLiteral("Atenção!!! Ocorreu um erro no banco de dados:") + u'\r' + motivoFalha(st), true);
}

void mostraFalhaLeitura(AppContext &ctx, const DbStatus &st)
{
    if (st.ok() || TrataErro(ctx, st))
        return;
    msg(ctx, 16, QStringLiteral("Atenção!!! Não foi possível ler os dados do banco de dados:") + u'\r' + motivoFalha(st),
        true);
}

bool avisaSemNovaTentativa(AppContext &ctx, const QString &aviso, const DbStatus &st)
{
    int estilo;
    if (gravacaoIncerta(st))
        estilo = 48;
    else if (st.definitiva())
        estilo = 16;
    else
        return false;
    msg(ctx, estilo, aviso.trimmed().isEmpty() ? motivoFalha(st) : aviso + QStringLiteral("\r\r") + motivoFalha(st), true);
    return true;
}

bool PerguntaTentarNovamente(AppContext &ctx, const QString &descricaoErro)
{
    ctx.st.MsgBotoes = 49;
    ctx.st.MsgTexto = QStringLiteral("Atenção!!! Não foi possível abrir alguma tabela em seu banco de dados.\r\r")
        + motivoFalha(descricaoErro) + QStringLiteral("\r\rDeseja tentar novamente?");
    ctx.st.MsgResposta = ctx.msgs().show(ctx.st.MsgTexto, 49, ctx.st.MsgTitulo);
    return ctx.st.MsgResposta == Resp::Ok;
}

bool ChecaPermissao(AppContext &ctx, const QString &flag)
{
    if (flag != u"N")
        return true;
    msg(ctx, 64, QStringLiteral("ACESSO NEGADO!!! VOCÊ NÃO TEM PERMISSÃO PARA ESTE TIPO DE OPERAÇÃO."), true);
    return false;
}

} // namespace kelmo
