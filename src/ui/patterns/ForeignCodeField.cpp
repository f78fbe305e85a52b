/*
 * Runs the Enter key of a field that holds the key of another table's record. Enter on text seeks
 * that record, and Enter on an empty field opens the lookup. A key that is not found leads to a
 * question, and Yes opens the register. Both windows go through devolve, which is given a closure
 * that writes the key into the field and seeks it, and the outcome ends in volta. A record found
 * by either route reaches the label first and aoEncontrar after it.
 */
#include "ui/patterns/ForeignCodeField.h"
#include "core/AppContext.h"
#include "core/Codigo.h"
#include "core/Formatacao.h"
#include "core/Mensagens.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/FormBase.h"
#include "core/TableGateway.h"
#include <QLabel>
#include <QLineEdit>

namespace kelmo {

// The field is the QObject parent, so this object is deleted along with it.
ForeignCodeField::ForeignCodeField(FormBase *form, QLineEdit *campo, ForeignCodeSpec spec)
    : QObject(campo), form_(form), campo_(campo), spec_(std::move(spec))
{
    aoEnter(campo_, [this] {
        if (campo_->text().isEmpty())
            pesquisa();
        else
            confirma();
    });
}

DbResult<std::optional<Row>> ForeignCodeField::busca(const QString &codigo) const
{
    // With largura 4, a typed 7 is sought as 0007; a width of 0 or a text that is not a number
    // leaves the code unchanged.
    const QString chave = spec_.largura > 0 && ehNumero(codigo) ? formataCodigo(codigo, spec_.largura) : codigo;
    // Called afresh at each seek, so the leading keys may change between seeks; the field's own
    // key goes last.
    Params chaves = spec_.chaveAntes ? spec_.chaveAntes() : Params();
    chaves.append(chave);
    return kelmo::busca(form_->ctx(), spec_.tabela, spec_.indice, chaves);
}

void ForeignCodeField::mostraChaveGuardada(const Row &registro)
{
    // The field's own column comes after the keys that precede it in the index.
    const TableDef *t = Catalogue::instance().table(spec_.tabela);
    const IndexDef *i = t ? t->index(spec_.indice) : nullptr;
    // One leading key makes antes 1, so the field is given columns[1]; an unknown table or index,
    // or too few columns, leaves it alone.
    const qsizetype antes = spec_.chaveAntes ? spec_.chaveAntes().size() : 0;
    if (i && antes < i->columns.size())
        mostraGuardado(campo_, registro.text(i->columns[antes]));
}

void ForeignCodeField::descreveEm(QLabel *rotulo, const QString &coluna)
{
    rotulo_ = rotulo;
    colunaRotulo_ = coluna;
}

void ForeignCodeField::descreve(const Row &registro) const
{
    if (rotulo_)
        rotulo_->setText(registro.text(colunaRotulo_));
}

void ForeignCodeField::confirma()
{
    AppContext &ctx = form_->ctx();
    // busca pads only its own copy, so this is what puts the padded code in the field, even when
    // no record is found.
    if (spec_.preencheAntes && spec_.largura > 0 && ehNumero(campo_->text()))
        escreve(campo_, formataCodigo(campo_->text(), spec_.largura));
    auto r = busca(campo_->text());
    // A failed seek stops here, so it is not taken for a missing record and the question is not
    // asked.
    if (!r.ok()) {
        mostraErro(ctx, r.status);
        return;
    }
    if (r.value) {
        mostraChaveGuardada(*r.value);
        descreve(*r.value);
        if (aoEncontrar)
            aoEncontrar(*r.value, Origem::Digitado);
        return;
    }
    const bool sim = spec_.perguntaPendente ? form_->perguntaPendente(spec_.pergunta)
                                            : msg(ctx, 36, spec_.pergunta) == Resp::Yes;
    if (!sim) {
        if (aoRecusar)
            aoRecusar();
        return;
    }
    // Kept before the field is emptied, since presetDigitado hands it to the register.
    const QString digitado = campo_->text();
    escreve(campo_, QString());
    if (antesDoCadastro)
        antesDoCadastro();
    volta(Origem::Cadastro, devolve(ctx, devolucao(Origem::Cadastro, spec_.presetDigitado ? digitado : QString())));
}

void ForeignCodeField::pesquisa()
{
    if (antesDaPesquisa)
        antesDaPesquisa();
    volta(Origem::Pesquisa, devolve(form_->ctx(), devolucao(Origem::Pesquisa, QString())));
}

Devolucao ForeignCodeField::devolucao(Origem origem, const QString &inicial)
{
    const bool cadastro = origem == Origem::Cadastro;
    return {.formulario = cadastro ? spec_.cadastro : spec_.pesquisa,
            .variavel = spec_.devolucao,
            .inicial = inicial,
            // The field takes the key handed back, then what it shows is sought.
            .busca = [this](const QString &chave) {
                escreve(campo_, chave);
                return busca(campo_->text());
            },
            .apara = cadastro ? spec_.aparaCadastro : spec_.aparaPesquisa,
            .limpa = spec_.limpaDevolucao || (cadastro && spec_.limpaAposCadastro) ? Devolucao::Limpa::Sempre
                                                                                   : Devolucao::Limpa::Nunca};
}

void ForeignCodeField::volta(Origem origem, const Devolvido &r)
{
    switch (r.volta) {
    case Devolvido::Volta::Vazia:
        escreve(campo_, QString());
        if (aoVoltarVazio)
            aoVoltarVazio(origem);
        else
            campo_->setFocus();
        break;
    case Devolvido::Volta::Achou:
        // The record handed back was read again from its table: the label shows its
        // description as stored.
        descreve(r.registro);
        if (aoEncontrar)
            aoEncontrar(r.registro, origem);
        break;
    case Devolvido::Volta::NaoAchou:
    case Devolvido::Volta::Falhou: // reported by devolve
        break;
    }
}

} // namespace kelmo
