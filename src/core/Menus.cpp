#include "core/Menus.h"
#include "core/AppContext.h"

namespace kelmo {

namespace {
using Acao = ComandoMenu::Acao;
using S = AppState;

ComandoMenu abre(const char *controle, const char *legenda, const char *form, QList<VariavelEstado> limpa = {})
{
    ComandoMenu c;
    c.controle = QString::fromUtf8(controle);
    c.legenda = QString::fromUtf8(legenda);
    c.form = QString::fromUtf8(form);
    c.limpa = std::move(limpa);
    return c;
}

ComandoMenu sep(const char *controle)
{
    ComandoMenu c;
    c.acao = Acao::Separador;
    c.controle = QString::fromUtf8(controle);
    return c;
}

ComandoMenu sub(const char *controle, const char *legenda, QList<ComandoMenu> itens)
{
    ComandoMenu c;
    c.acao = Acao::Submenu;
    c.controle = QString::fromUtf8(controle);
    c.legenda = QString::fromUtf8(legenda);
    c.itens = std::move(itens);
    return c;
}

ComandoMenu sair(const char *controle, const char *atalho = "")
{
    ComandoMenu c;
    c.acao = Acao::Sair;
    c.controle = QString::fromUtf8(controle);
    c.legenda = QStringLiteral("Sair");
    c.atalho = QString::fromUtf8(atalho);
    return c;
}

ComandoMenu consultaAlunos()
{
    ComandoMenu c = abre("CmdConsultaAlunos", "Consulta Alunos", "ConsultaAluno");
    c.acao = Acao::ConsultaAluno;
    return c;
}

BotaoMenu botao(ComandoMenu c, int left, int top, int width, double pontos = 0)
{
    return BotaoMenu{std::move(c), left, top, width, pontos};
}

QList<DefinicaoMenu> monta()
{
    // Commands that more than one menu carries.
    const ComandoMenu estado = abre("MnuCadEstado", "Estado", "FrmEstado", {&S::SiglaEstado});
    const ComandoMenu cidade = abre("MnuCadCidade", "Cidade", "FrmCidade", {&S::NomeCidade});
    const ComandoMenu bairro = abre("MnuCadBairro", "Bairro", "FrmBairro", {&S::NomeBairro});
    const ComandoMenu banco = abre("MnuCadBanco", "Banco", "FrmBanco", {&S::CodBanco});
    const ComandoMenu agencia = abre("MnuCadAgencia", "Agência", "FrmAgencia", {&S::CodBanco, &S::CodAgencia});
    const ComandoMenu conta = abre("MnuCadContaCorrente", "Conta Corrente", "FrmContaCorrente",
                                   {&S::CodBanco, &S::CodAgencia, &S::CodConta});
    const ComandoMenu cargo = abre("MnuCadCargo", "Cargo", "FrmCargo", {&S::CodCargo});
    const ComandoMenu autorizador = abre("MnuCadAutorizador", "Autorizador", "FrmAutorizadores", {&S::CodAutorizador});
    const ComandoMenu depto = abre("MnuCadDepto", "Departamento", "FrmDepartamento", {&S::CodDepartamento});
    const ComandoMenu aluno = abre("MnuCadAluno", "Aluno", "FrmAluno");
    const ComandoMenu instrutor = abre("MnuCadInstrutor", "Instrutor", "FrmInstrutor");
    const ComandoMenu empresa = abre("MnuCadEmpresa", "Empresa", "FrmEmpresa", {&S::CodEmpresa});
    const ComandoMenu fornecedor = abre("MnuCadFornecedor", "Fornecedor", "FrmFornecedor", {&S::CodFornecedor});
    const ComandoMenu aparelho = abre("MnuCadAparelho", "Aparelho", "FrmAparelho");
    const ComandoMenu objetivo = abre("MnuCadObjetivo", "Objetivo", "FrmObjetivo");
    const ComandoMenu categoria = abre("MnuCadCategoria", "Categoria", "FrmCategoria");
    const ComandoMenu classificacao = abre("MnuCadClassificacao", "Classificação", "FrmClassificacao");
    const ComandoMenu plano = abre("MnuCadPlano", "Plano", "FrmPlano");
    const ComandoMenu horario = abre("MnuCadHorario", "Horários", "FrmHorario");
    const ComandoMenu parametros = abre("MnuCadParametros", "Parâmetros", "FrmParametros");
    const ComandoMenu usuario = abre("MnuCadUsuario", "Usuário", "frmUsuario");
    const ComandoMenu tcm = abre("MnuMovTCM", "TCM", "FrmTCM", {&S::CodAluno, &S::DataTCM});
    const ComandoMenu programa = abre("MnuMovPrograma", "Programa", "FrmPrograma", {&S::CodAluno, &S::CodPrograma});
    const QList<VariavelEstado> limpaAntropometria = {&S::DataAntropometria, &S::CodAluno};

    const ComandoMenu listagens = sub("MnuListagem", "&Listagens", {
        abre("MnuListAlunoAn", "Aniversariantes", "LstAlunoAn"),
        abre("MnuListAlunoCla", "Alunos por Classificação", "LstAlunoCla"),
        abre("MnuListAlunoSit", "Alunos por Situação", "LstAlunoSit"),
        abre("MnuListAlunoCart", "Carteirinhas", "LstCarteira"),
    });
    const ComandoMenu relMensal = sub("MnuRelMensal", "Mensalidades", {
        sub("MnuRelMensalAberto", "Em Aberto", {
            abre("MnuRelMensalA", "Por Vencimento", "RelMensalA"),
            abre("MnuRelMensalAM", "Por Modalidade", "RelMensalAM"),
            abre("MnuRelMensalAF", "Com Frequência", "RelMensalAF"),
        }),
        sub("MnuRelMensalBaixadas", "Baixadas", {
            abre("MnuRelMensalB", "Por Data de Pagamento", "RelMensalB"),
            abre("MnuRelMensalBM", "Por Modalidade", "RelMensalBM"),
        }),
        sub("MnuRelMensalGeral", "Geral", {
            abre("MnuRelMensalG", "Por Vencimento", "RelMensalG"),
            abre("MnuRelMensalGM", "Por Modalidade", "RelMensalGM"),
        }),
    });
    const ComandoMenu relPonto = sub("MnuRelPontoEntrada", "Ponto de Entrada", {
        abre("MnuRelLiberacao", "Liberações de Entrada", "RelLiberacao"),
        abre("MnuRelPonto", "Ponto de Instrutores", "RelPonto"),
    });
    const ComandoMenu relFrequencia = abre("MnuRelFrequenciaM", "Frequência", "RelFrequenciaM");
    const ComandoMenu calendario = abre("MnuUtCal", "Calendário", "FrmCalen");
    const ComandoMenu calculadora = abre("mnuCalc", "Calculadora", "FrmCalc");
    const ComandoMenu sobre = abre("mnuSobre", "Sobre...", "FrmSobre");
    const ComandoMenu utilitariosComBackUp = sub("MnuUlt", "&Utilitários", {
        sub("MnuBackUp", "BackUp", {
            abre("MnuBackFazer", "Fazer", "FrmBackUp"),
            abre("MnuBackRestaurar", "Restaurar", "FrmBackUp2"),
        }),
        calendario, calculadora, sep("MnuUtlStep1"), sobre,
    });
    const ComandoMenu sairMenu = sair("MnuSair", "Ctrl+S");

    ComandoMenu programas = programa;
    programas.controle = QStringLiteral("CmdProgramas");
    programas.legenda = QStringLiteral("Programas");
    auto comoBotao = [](ComandoMenu c, const char *controle, const char *legenda) {
        c.controle = QString::fromUtf8(controle);
        c.legenda = QString::fromUtf8(legenda);
        return c;
    };

    QList<DefinicaoMenu> out;

    // Level 1: everything.
    DefinicaoMenu m1;
    m1.form = QStringLiteral("FrmMenu");
    m1.largura = 15270;
    m1.altura = 10290;
    m1.faixaLargura = 15195;
    m1.menus = {
        sub("MnuCad", "&Cadastros", {
            estado, cidade, bairro, sep("MnuCadStep1"),
            banco, agencia, conta,
            abre("MnuCadHistorico", "Historicos", "FrmHistorico"),
            abre("MnuCadPC", "Plano Contas", "FrmPlanoConta"),
            abre("MnuCadTP", "Tipo Documento", "FrmTipoDocumento"),
            sep("MnuCadStep2"),
            cargo, autorizador, depto, sep("MnuCadStep3"),
            aluno, instrutor, empresa, fornecedor, sep("MnuCadStep5"),
            aparelho, objetivo, categoria, classificacao,
            abre("MnuCadMedidaCorporal", "Medida Corporal", "FrmMedidaCorporal"),
            plano, sep("MnuCadStep7"),
            horario, parametros, usuario, sep("MnuCadStep0"),
            sairMenu,
        }),
        sub("MnuMov", "&Movimentações", {
            abre("MnuMovCP", "Contas a Pagar", "FrmLancCPagar"),
            abre("MnuMovCC", "Contas Corrente", "FrmLancCCorrente"),
            sub("MnuMovCR", "Contas a Receber", {
                sub("MnuMovCheques", "Cheques", {
                    abre("MnuMovCRCHCad", "Cadastro", "FrmCadastroCheque"),
                    abre("MnuMovCRCHBaixa", "Baixa", "FrmBaixaCheque"),
                    abre("MnuMovCRCHEstorno", "Extorno Cheque", "FrmExtornoCheque"),
                }),
            }),
            sep("MnuSepM1"),
            abre("MnuMovGeracaoMensal", "Geração de Mensalidades", "FrmGeracaoMensal"),
            sep("MnuMovStep1"),
            abre("MnuMovAntropometria", "Antropometria", "FrmAntropometria", limpaAntropometria),
            tcm, programa,
            sep("MnuSepM2"),
            abre("MnuMovLanC", "Lançamentos Caixa", "FrmLancCaixa"),
            abre("MnuMovFC", "Fechamento Caixa", "FrmFechaCaixa"),
        }),
        sub("MnuMnuImp", "&Impressos", {
            abre("MnuImpCheq", "Cheques", "FrmImpChequeA"),
            abre("MnuImpRec", "Recibos", "FrmRecibo"),
        }),
        listagens,
        sub("MnuRel", "&Relatórios", {
            relMensal, relPonto, relFrequencia,
            sub("MnuRelCP", "Contas a Pagar", {
                sub("MnuRelCPAb", "Títulos Em Aberto", {
                    abre("MnuRelCPAED", "Entradas Do Dia", "RelCPPA"),
                    abre("MnuRelCPAV", "Por Vencimento", "RelCPVA"),
                    abre("MnuRelCPAF", "Por Fornecedor", "RelCPFA"),
                    abre("MnuRelCPACO", "Por Conta Orçamentária", "RelCPPCA"),
                    abre("MnuRelCPAE", "Por Empresa", "RelCPEA"),
                }),
                sub("MnuRelCPB", "Títulos Baixados", {
                    abre("MnuRelCPBDP", "Por Data de Pagamento", "RelCPPB"),
                    abre("MnuRelCPBF", "Por Fornecedor", "RelCPFB"),
                    abre("MnuCPBCO", "Por Conta Orçamentária", "RelCPPCB"),
                    abre("MnuCPBE", "Por Empresa", "RelCPEB"),
                    abre("MnuRelCPBFMP", "Fornecedores que mais pagamos", "RelCPFmP"),
                }),
            }),
            sub("MnuRelCC", "Contas Corrente", {
                sub("MnuRelCCE", "Extrato", {
                    abre("MnuRelCCEAC", "A Conciliar", "RelExtratoAConciliar"),
                    abre("MnuRelCCEC", "Conciliado", "RelExtratoConciliado"),
                    abre("MnuRelCCEG", "Geral", "RelExtratoGeral"),
                }),
                abre("MnuRelCCB", "Balancete de Empresa", "RelBalanco"),
            }),
            sub("MnuRelCR", "Contas a Receber", {
                sub("MnuRelCRCH", "Cheques", {
                    sub("MnuRelCRCHAB", "Em Aberto", {
                        abre("MnuRelCRCHABCL", "Por Cliente", "RelChequeCA"),
                        abre("MnuRelCRCHABV", "Por Vencimento", "RelChequeA"),
                    }),
                    sub("MnuRelCRCHB", "Baixados", {
                        abre("RelCHBCL", "Por Cliente", "RelChequeCB"),
                        abre("RelCHBDB", "Por Data de Baixa", "RelChequePB"),
                        abre("RelCRCHBLD", "Por Local Destino", "RelChequeDB"),
                        abre("MnuRelCRCHBVe", "Por Vencimento", "RelChequeB"),
                    }),
                }),
            }),
        }),
        utilitariosComBackUp,
    };
    m1.botoes = {
        botao(abre("SSCommand2", "Ponto Entrada", "FrmPontoEntrada"), 7680, 7800, 1695, 9),
        botao(abre("CmdFichaForn", "Ficha Fornecedor", "FrmFichaFornecedor"), 9600, 7800, 1695, 9),
        botao(abre("CmdBaixa", "Baixa Cheque", "FrmBaixaCheque"), 11520, 7800, 1695),
        botao(abre("CmdPagar", "C. Pagar", "FrmLancCPagar"), 240, 8880, 1695),
        botao(abre("CmdContaCorrente", "C. Corrente", "FrmLancCCorrente"), 2160, 8880, 1575),
        botao(comoBotao(aluno, "CmdAluno", "Alunos"), 3960, 8880, 1635),
        botao(comoBotao(instrutor, "CmdInstrutor", "Instrutores"), 5760, 8880, 1695),
        botao(comoBotao(aparelho, "CmdAparelho", "Aparelhos"), 7680, 8880, 1695),
        botao(consultaAlunos(), 9600, 8880, 1695),
        botao(programas, 11520, 8880, 1695),
        botao(sair("CmdSair"), 13440, 8880, 1695),
    };
    m1.shpLeft = 120;
    m1.shpTop = 8760;
    m1.shpWidth = 15075;
    m1.fonteBotao = QStringLiteral("Tahoma");
    m1.statusTop = 9900;
    m1.statusWidth = 7455;
    m1.mensagemLeft = 7740;
    m1.mensagemWidth = 7455;
    m1.letreiroBase = QStringLiteral("   Kelmo  -   Menu Principal  -  Controle de Acessos   -  Controle Financeiros   ");
    out.append(m1);

    // Levels 2 and 3 share the frame.
    DefinicaoMenu base;
    base.largura = 11910;
    base.altura = 7935;
    base.faixaLargura = 11835;
    base.shpTop = 6360;
    base.fonteBotao = QStringLiteral("Verdana");
    base.statusTop = 7560;
    base.statusWidth = 4935;
    base.mensagemLeft = 5160;
    base.mensagemWidth = 6615;
    base.letreiroBase = QStringLiteral("   Kelmo - Menu Principal - Frente de Caixa -   ");
    base.usaArquivoFundo = true;

    DefinicaoMenu m2 = base;
    m2.form = QStringLiteral("FrmMenu2");
    m2.menus = {
        sub("MnuCad", "&Cadastros", {
            estado, cidade, bairro, sep("MnuCadStep1"),
            banco, agencia, conta, sep("MnuCadStep2"),
            cargo, autorizador, depto, sep("MnuCadStep3"),
            aluno, instrutor, empresa, fornecedor, sep("MnuCadStep5"),
            aparelho, objetivo, categoria, classificacao, plano, sep("MnuCadStep7"),
            horario, parametros, usuario, sep("MnuCadStep0"),
            sairMenu,
        }),
        listagens,
        sub("MnuRel", "&Relatórios", {relMensal, relPonto, relFrequencia}),
        utilitariosComBackUp,
    };
    m2.botoes = {
        botao(comoBotao(aluno, "CmdAluno", "Alunos"), 300, 6480, 1275),
        botao(comoBotao(instrutor, "CmdInstrutor", "Instrutores"), 1680, 6480, 1455),
        botao(comoBotao(aparelho, "CmdAparelho", "Aparelhos"), 3240, 6480, 1395),
        botao(consultaAlunos(), 4740, 6480, 1935),
        botao(programas, 6840, 6480, 1455),
        botao(sair("CmdSair"), 10440, 6480, 1095),
    };
    m2.shpLeft = 180;
    m2.shpWidth = 11535;
    out.append(m2);

    DefinicaoMenu m3 = base;
    m3.form = QStringLiteral("FrmMenu3");
    m3.menus = {
        sub("MnuCad", "&Cadastros", {
            aparelho, objetivo, categoria, classificacao,
            abre("MnuCadMedCorp", "Medidas Corporais", "FrmMedidaCorporal"),
            plano, sep("MnuCadStep7"),
            sairMenu,
        }),
        sub("MnuMov", "&Movimentações", {
            tcm, programa,
            abre("MnuCadMed", "Antropometria", "FrmAntropometria", limpaAntropometria),
        }),
        sub("MnuUlt", "&Utilitários", {calendario, calculadora, sep("MnuUtlStep1"), sobre}),
    };
    m3.botoes = {
        botao(comoBotao(aparelho, "CmdAparelho", "Aparelhos"), 3780, 6480, 1395),
        botao(programas, 5340, 6480, 1455),
        botao(sair("CmdSair"), 6960, 6480, 1095),
    };
    m3.shpLeft = 3600;
    m3.shpWidth = 4635;
    out.append(m3);
    return out;
}

void junta(const ComandoMenu &c, QList<const ComandoMenu *> &out)
{
    if (c.acao == Acao::Submenu) {
        for (const ComandoMenu &i : c.itens)
            junta(i, out);
    } else if (c.acao != Acao::Separador) {
        out.append(&c);
    }
}
} // namespace

const QList<DefinicaoMenu> &definicoesMenu()
{
    static const QList<DefinicaoMenu> defs = monta();
    return defs;
}

const DefinicaoMenu *definicaoMenu(const QString &form)
{
    for (const DefinicaoMenu &d : definicoesMenu())
        if (d.form.compare(form, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QList<const ComandoMenu *> comandosMenu(const DefinicaoMenu &d)
{
    QList<const ComandoMenu *> out;
    for (const ComandoMenu &m : d.menus)
        junta(m, out);
    for (const BotaoMenu &b : d.botoes)
        out.append(&b.cmd);
    return out;
}

const ComandoMenu *comandoMenu(const DefinicaoMenu &d, const QString &controle)
{
    for (const ComandoMenu *c : comandosMenu(d))
        if (c->controle == controle)
            return c;
    return nullptr;
}

void executaComando(AppContext &ctx, const ComandoMenu &c)
{
    for (VariavelEstado v : c.limpa)
        ctx.st.*v = QString();
    switch (c.acao) {
    case Acao::Abre:
        ctx.nav().showModal(c.form);
        break;
    case Acao::ConsultaAluno:
        if (!ctx.nav().isVisible(c.form))
            ctx.nav().showModal(c.form);
        break;
    case Acao::Sair:
        ctx.nav().quit();
        break;
    default:
        break;
    }
}

QString dataPorExtenso(const QDate &d)
{
    static const char *dias[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    static const char *meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                  "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[d.dayOfWeek() % 7]))
        .arg(d.day())
        .arg(QString::fromUtf8(meses[d.month() - 1]))
        .arg(d.year(), 4, 10, QChar(u'0'));
}

QString textoLetreiro(const QString &base, const QString &empresa)
{
    return base + empresa + QStringLiteral("   -");
}

QString giraLetreiro(const QString &texto)
{
    if (texto.size() < 2)
        return texto;
    return texto.right(texto.size() - 1) + texto.left(1);
}

QString textoHora(const QTime &t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString textoStatus(const QString &nomeUsuario)
{
    return QStringLiteral(" Usuário: ") + nomeUsuario;
}

} // namespace kelmo
