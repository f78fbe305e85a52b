#pragma once
#include "data/Value.h"
#include <QString>

namespace kelmo {

// The shared variables of the system, one value each for the whole run. They keep
// the names the forms use; every form reads and writes them through the context.
struct AppState {
    // Message box protocol
    int MsgBotoes = 0;
    QString MsgTexto;
    QString MsgTitulo;
    int MsgResposta = 0;

    // User
    QString NomeUsuario;
    QString NivelUsuario;
    QString UsuarioSelecionado;
    QString SenhaGeralOk;
    // Whether a user has logged in during this run: from then on NomeUsuario keeps
    // the logged-in name (the audit fields record it) and the start-up no longer
    // fills it from Config.ini.
    bool logado = false;

    // Configuration
    QString NomeEmpresa;
    QString ArquivoLogo1, ArquivoLogo2, ArquivoLogo3, ArquivoLogo4;
    QString ArquivoFundo;
    QString DiretorioFotos;
    QString TaxaJuros;

    // Hand-back variables of lookups
    QString CodAluno, CodInstrutor, CodHorario, CodAparelho, CodObjetivo, CodCategoria, CodClassificacao,
        CodPlano, CodMedidaCorporal, CodPrograma, DataTCM, DataAntropometria, CodAutorizador, CodHistorico,
        CodPlanoConta, CodTipoDocumento, SiglaEstado, NomeCidade, NomeBairro, CodBanco, CodAgencia, CodConta,
        CodEmpresa, CodFornecedor, CodDocumento, CodRecibo, NumCheque, CodLocal, DataCalendario;
    // Hand-back variables of the job-title and department registers.
    QString CodCargo, CodDepartamento;
    // Set to "" only, or read by nothing; kept for the forms that touch them.
    QString CodGrupo, CodCliente, CodDestino, NotaSelecionada;

    // Caller mode
    QString Origem;

    // Rights flags (never assigned: every operation is allowed)
    QString PermiteGravar, PermiteAlterar, PermiteExcluir, PermiteBaixar;

    // Values handed between two forms
    int Carregando = 0;
    QString AvisoPrograma;
    QString DataInicialFicha, DataFinalFicha;
    Value ChaveLancamento;
    QString ErroEmail;
    int CodErroEmail = 0;

    // The level of whoever logged in: NivelUsuario returns to it when a manager
    // authorisation's operation is over.
    QString nivelLogin;
};

} // namespace kelmo
