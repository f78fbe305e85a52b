#include "core/EsperaGravacao.h"

namespace kelmo {

EsperaGravacao::EsperaGravacao(const Clock &relogio, Pergunta pergunta, const QString &nome, TipoGravacao tipo)
    : relogio_(relogio), pergunta_(std::move(pergunta)), nome_(nome), tipo_(tipo)
{
}

Database::Apurada EsperaGravacao::passo()
{
    if (estado_ != Database::Apurada::Incerta)
        return estado_;
    ++perguntas_;
    estado_ = pergunta_();
    ultima_ = relogio_.now();
    return estado_;
}

QString EsperaGravacao::mensagem() const
{
    const QString oQue = tipo_ == TipoGravacao::Alteracao ? QStringLiteral("a alteração")
        : tipo_ == TipoGravacao::Exclusao                ? QStringLiteral("a exclusão")
                                                         : QStringLiteral("a gravação");
    const QString nome = nome_.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nome_);
    return QStringLiteral("Atenção!!! A ligação com o servidor do banco de dados caiu e não foi possível saber se "
                          "%1%2 foi feita; o programa está perguntando ao servidor…")
        .arg(oQue, nome);
}

QString EsperaGravacao::ultimaPergunta() const
{
    if (!ultima_.isValid())
        return QStringLiteral("Perguntando ao servidor…");
    return QStringLiteral("Última pergunta ao servidor: %1, sem resposta.")
        .arg(ultima_.time().toString(QStringLiteral("HH:mm:ss")));
}

QString EsperaGravacao::textoFechar() { return QStringLiteral("Fechar a janela"); }

QString EsperaGravacao::textoSaida()
{
    return QStringLiteral("Fechar a janela não grava nada agora: o programa dirá o que aconteceu com essa gravação "
                          "assim que o servidor responder.");
}

} // namespace kelmo
