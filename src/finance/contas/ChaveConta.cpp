/*
 * Passes keys to and from modal forms through the shared AppState: the caller's bank and agency go
 * in, the chosen code comes out. Each call empties the field it will return before the form opens,
 * so a form that writes nothing yields an empty code. The input keys are emptied afterwards, so
 * that they do not reach the next form that reads them.
 */
#include "finance/contas/ChaveConta.h"
#include "core/AppContext.h"
#include "core/Formatacao.h"
#include "core/Navigator.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/MarcadorCadastro.h"
#include <QLabel>
#include <QLineEdit>

namespace kelmo::contas {

QString pesquisaBanco(AppContext &ctx)
{
    AppState &st = ctx.st;
    st.CodBanco.clear();
    ctx.nav().showModal(QStringLiteral("PesquisaBanco"));
    // The code is copied first because the shared field is emptied before the return.
    const QString codigo = st.CodBanco;
    st.CodBanco.clear();
    return codigo;
}

namespace {

// Opens `formulario` (the agency lookup or register) for `banco`; the agency it
// handed back.
QString agenciaDe(AppContext &ctx, const QString &banco, const QString &formulario)
{
    AppState &st = ctx.st;
    st.CodAgencia.clear();
    st.CodBanco = banco;
    ctx.nav().showModal(formulario);
    // The bank may be emptied only once the form has closed, since it is the form's input.
    st.CodBanco.clear();
    return st.CodAgencia;
}

} // namespace

QString pesquisaAgencia(AppContext &ctx, const QString &banco)
{
    return agenciaDe(ctx, banco, QStringLiteral("PesquisaAgencia"));
}

QString cadastraBanco(AppContext &ctx)
{
    ctx.st.CodBanco.clear();
    ctx.nav().showModal(QStringLiteral("FrmBanco"));
    return ctx.st.CodBanco;
}

QString cadastraAgencia(AppContext &ctx, const QString &banco)
{
    return agenciaDe(ctx, banco, QStringLiteral("FrmAgencia"));
}

QString pesquisaConta(AppContext &ctx, const QString &banco, const QString &agencia)
{
    AppState &st = ctx.st;
    st.CodConta.clear();
    st.CodBanco = banco;
    st.CodAgencia = agencia;
    ctx.nav().showModal(QStringLiteral("PesquisaConta"));
    st.CodBanco.clear();
    st.CodAgencia.clear();
    return st.CodConta;
}

ChaveConta pesquisaContaCorrente(AppContext &ctx)
{
    AppState &st = ctx.st;
    st.CodBanco.clear();
    st.CodAgencia.clear();
    st.CodConta.clear();
    ctx.nav().showModal(QStringLiteral("PesquisaContaCorrente"));
    return {semEspacos(st.CodBanco), semEspacos(st.CodAgencia), semEspacos(st.CodConta)};
}

void respondeCadastro(bool sim, QLineEdit *caixa, QLabel *descricao, MarcadorCadastro &marca,
                      const QString &cadastro, const std::function<void()> &prepara)
{
    // The box is emptied before prepara runs, so a prepara that needs the typed code must have
    // captured it beforehand and cannot read it from the box.
    escreve(caixa, QString());
    descricao->clear();
    if (!sim)
        return caixa->setFocus();
    prepara();
    marca.abreCadastro(cadastro);
}

} // namespace kelmo::contas
