// Every transaction that the forms and their rules commit, found by reading the
// source tree. Each one is a save that takes the pending-save path (a save whose
// commit answer was lost is settled, record by record, before the clerk saves
// again: gravaDoDono, repeteGravacao(ctx, …), gravaPropriaDoDono and their thin
// wrappers), or is listed below as something else, with why. A new transaction that
// is in no list fails this test: put it on the path, or list it with its reason.
// A listed function that no longer commits fails too, so the lists stay the code's.
//
// The reading is plain text: a place commits when a line constructs a Transaction,
// calls .commit() or begins a transaction on the database; its function is the
// last line at the left margin with a bracket before it (the tree writes function
// definitions there), its body runs to the next "}" at the left margin.
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// ---------------------------------------------------------------- the lists

// A save on the path: `funcao` of `arquivo` commits; either its own body takes
// the path (no wrapper given) or it runs inside `envolve` of `arquivoEnvolve`, a
// function whose body calls it and takes the path (or is itself a save of this
// list). `envolve` may be a chain "a > b": a calls it, b calls a and takes the
// path. `tela` is the form the clerk saves from.
struct Gravacao {
    const char *arquivo, *funcao;
    const char *arquivoEnvolve, *envolve;
    const char *tela;
};

const Gravacao kGravacoes[] = {
    // file                                       commits              wrapped by (file, function)                                        form
    {"finance/bancos/AgenciaRegras.cpp",          "gravaAgencia",          "finance/bancos/FrmAgencia.cpp", "FrmAgencia::grava",                "FrmAgencia"},
    {"finance/recibos/ReciboRegras.cpp",          "gravaRecibo",           "finance/recibos/FrmRecibo.cpp", "FrmRecibo::grava",                 "FrmRecibo"},
    {"finance/contas/ContaCorrenteRegras.cpp",    "gravaConta",            "finance/contas/FrmContaCorrente.cpp", "FrmContaCorrente::grava",    "FrmContaCorrente"},
    {"finance/cheques/ChequeRegras.cpp",          "grava",                 "finance/cheques/FrmCadastroCheque.cpp", "FrmCadastroCheque::grava", "FrmCadastroCheque"},
    {"finance/cheques/BaixaChequeRegras.cpp",     "baixa",                 "finance/cheques/FrmBaixaCheque.cpp", "FrmBaixaCheque::baixar",    "FrmBaixaCheque (settlement of the chosen cheques)"},
    {"finance/cheques/BaixaChequeRegras.cpp",     "estorna",               "finance/cheques/FrmExtornoCheque.cpp", "FrmExtornoCheque::extorna", "FrmExtornoCheque (reversal of a settled cheque)"},
    {"finance/caixa/LancCaixaRegras.cpp",         "gravaLancamento",       "finance/caixa/FrmLancCaixa.cpp", "FrmLancCaixa::grava",             "FrmLancCaixa"},
    {"finance/caixa/LancCaixaRegras.cpp",         "gravaLancamentoComo",   "finance/caixa/LancCaixaRegras.cpp", "gravaLancamento",              "FrmLancCaixa"},
    {"finance/contabil/PlanoContaRegras.cpp",     "gravaConta",            "finance/contabil/FrmPlanoConta.cpp", "FrmPlanoConta::GravaRegistro", "FrmPlanoConta"},
    {"finance/emissao/EmissaoRegras.cpp",         "gravaCheque",           "finance/emissao/EmissaoRegras.cpp", "gravaChequePerguntando",       "FrmImpChequeA (cheque issue)"},
    {"finance/payables/TituloRegras.cpp",         "gravaTitulo",           "finance/payables/TituloRegras.cpp", "gravaTituloPerguntando",       "FrmLancCPagar (title)"},
    {"finance/payables/ParcelasRegras.cpp",       "geraParcelas",          "finance/payables/ParcelasRegras.cpp", "geraParcelasPerguntando",    "FrmParcelasCP (instalment plan)"},
    {"finance/payables/BaixaRegras.cpp",          "efetuaBaixa",           "finance/payables/BaixaRegras.cpp", "efetuaBaixaPerguntando",        "FrmLancCPagar (payment)"},
    {"finance/payables/ExtornoRegras.cpp",        "efetuaExtorno",         "finance/payables/ExtornoRegras.cpp", "efetuaExtornoPerguntando",    "FrmLancCPagar (reversal of a payment)"},
    {"finance/diretos/BaixaDepCRegras.cpp",       "LancamentoDireto::grava", "finance/diretos/FrmBaixaDepC.cpp", "FrmBaixaDepC::grava",         "FrmBaixaDepC"},
    {"finance/ledger/BankLedger.cpp",             "BankLedger::post",      "finance/lancamentos/FrmLancCCorrente.cpp", "FrmLancCCorrente::grava", "FrmLancCCorrente"},
    {"gym/alunos/AlunoRegras.cpp",                "grava",                 "gym/alunos/AlunoRegras.cpp", "GravaDados",                          "FrmAluno"},
    {"gym/mensalidades/MensalidadeRegras.cpp",    "geraMensalidades",      "gym/mensalidades/MensalidadeRegras.cpp", "GeraMensalidades",        "FrmGeracaoMensal (fee generation)"},
    {"gym/mensalidades/MensalidadeRegras.cpp",    "excluiMensalidades",    "gym/mensalidades/MensalidadeRegras.cpp", "ExcluiMensalidades",      "FrmGeracaoMensal (fee removal)"},
    {"gym/mensalidades/MensalidadeRegras.cpp",    "operacao",              "gym/mensalidades/MensalidadeRegras.cpp", "confirmaOperacao",        "FrmBaixaMensal (fee settlement)"},
    {"gym/mensalidades/ListaMensalidadesRegras.cpp", "excluiMensalidade",  "gym/mensalidades/FrmMensalidades.cpp", "FrmMensalidades::excluir",  "FrmMensalidades"},
    {"gym/tcm/TcmRegras.cpp",                     "gravaCabecalhoEItens",  "gym/tcm/TcmRegras.cpp", "gravaTeste > GravaTeste",                  "FrmTCM"},
    {"gym/tcm/TcmRegras.cpp",                     "gravaCabecalhoEItens",  "gym/avaliacao/AvaliacaoRegras.cpp", "gravaAvaliacao > GravaAntropometria", "FrmAntropometria"},
    {"gym/programas/ProgramaRegras.cpp",          "GravaProgramaUmaVez",   "gym/programas/ProgramaRegras.cpp", "GravaPrograma",                 "FrmPrograma"},
    {"gym/alunos/ProgramaAlunoRegras.cpp",        "imprimeUmaVez",         "gym/alunos/ProgramaAlunoRegras.cpp", "ImprimirPrograma",            "FrmAluno, ConsultaAluno, FrmPontoEntrada (programme ticket and visit)"},
    {"gym/entrada/EntradaRegras.cpp",             "registraPontoUmaVez",   "gym/entrada/EntradaRegras.cpp", "RegistraPonto",                    "FrmPontoEntrada (an instructor's punch)"},
    {"registers/endereco/EnderecoRegras.cpp",     "gravaCidade",           "registers/endereco/FrmCidade.cpp", "FrmCidade::grava",              "FrmCidade"},
    {"registers/endereco/EnderecoRegras.cpp",     "gravaBairro",           "registers/endereco/FrmBairro.cpp", "FrmBairro::grava",              "FrmBairro"},
    {"registers/horarios/HorarioRegras.cpp",      "grava",                 nullptr, nullptr,                                                    "FrmHorario"},
    {"core/CadastroSimples.cpp",                  "CadastroSimples::grava", "ui/patterns/RegisterFormA.cpp", "RegisterFormA::grava",            "the registers of a key and a description"},
    {"core/CadastroSimples.cpp",                  "CadastroSimples::exclui", "ui/patterns/RegisterFormA.cpp", "RegisterFormA::exclui",          "the registers of a key and a description (deletion)"},
    {"core/CadastroCatalogo.cpp",                 "CadastroCatalogo::exclui", "ui/patterns/RegisterFormB.cpp", "RegisterFormB::exclui",         "the catalogue registers (deletion)"},
    {"finance/fornecedores/FornecedorRegras.cpp", "alteraFornecedor",      "finance/fornecedores/FrmFornecedor.cpp", "FrmFornecedor::altera",  "FrmFornecedor (alteration)"},
    {"finance/caixa/FechamentoRegras.cpp",        "gravaObservacao",       "finance/caixa/FrmFechaCaixa.cpp", "FrmFechaCaixa::observacao",      "FrmFechaCaixa (the day's note)"},
    {"finance/caixa/LancCaixaRegras.cpp",         "excluiLancamento",      "finance/caixa/FrmLancCaixa.cpp", "FrmLancCaixa::exclui",            "FrmLancCaixa (deletion)"},
    {"finance/contabil/PlanoContaRegras.cpp",     "excluiConta",           "finance/contabil/FrmPlanoConta.cpp", "FrmPlanoConta::exclui",       "FrmPlanoConta (deletion)"},
    {"finance/payables/LancCPagarRegras.cpp",     "excluiTitulo",          "finance/payables/FrmLancCPagar.cpp", "FrmLancCPagar::exclui",       "FrmLancCPagar (deletion of a title)"},
    {"finance/contas/ContaCorrenteRegras.cpp",    "alteraConta",           "finance/contas/FrmContaCorrente.cpp", "FrmContaCorrente::altera",   "FrmContaCorrente (alteration)"},
    {"finance/contas/ContaCorrenteRegras.cpp",    "excluiConta",           "finance/contas/FrmContaCorrente.cpp", "FrmContaCorrente::exclui",   "FrmContaCorrente (deletion)"},
    {"finance/cheques/ChequeRegras.cpp",          "altera",                "finance/cheques/FrmCadastroCheque.cpp", "FrmCadastroCheque::altera", "FrmCadastroCheque (alteration)"},
    {"finance/cheques/ChequeRegras.cpp",          "exclui",                "finance/cheques/FrmCadastroCheque.cpp", "FrmCadastroCheque::exclui", "FrmCadastroCheque (deletion)"},
    {"finance/emissao/EmissaoRegras.cpp",         "excluiCheque",          "finance/emissao/EmissaoRegras.cpp", "excluiChequePerguntando",      "FrmImpChequeA (deletion of an issued cheque)"},
    {"gym/tcm/TcmRegras.cpp",                     "excluiCabecalhoEItens", nullptr, nullptr,                                                    "FrmTCM, FrmAntropometria (deletion)"},
    {"gym/programas/ProgramaRegras.cpp",          "ExcluiPrograma",        nullptr, nullptr,                                                    "FrmPrograma (deletion)"},
    {"registers/horarios/HorarioRegras.cpp",      "exclui",                nullptr, nullptr,                                                    "FrmHorario (deletion)"},
    {"sistema/ParametrosRegras.cpp",              "grava",                 nullptr, nullptr,                                                    "FrmParametros (the parameters row)"},
    {"sistema/Usuarios.cpp",                      "CadastroUsuarios::escreve", nullptr, nullptr,                                                "frmUsuario (alteration or deletion of a user)"},
    {"finance/bancos/AgenciaRegras.cpp",          "excluiAgencia",         "finance/bancos/FrmAgencia.cpp", "FrmAgencia::exclui",               "FrmAgencia (deletion)"},
    {"finance/recibos/ReciboRegras.cpp",          "excluiRecibo",          "finance/recibos/FrmRecibo.cpp", "FrmRecibo::exclui",                "FrmRecibo (deletion)"},
    {"registers/endereco/EnderecoRegras.cpp",     "excluiCidade",          "registers/endereco/FrmCidade.cpp", "FrmCidade::exclui",             "FrmCidade (deletion)"},
    {"registers/endereco/EnderecoRegras.cpp",     "excluiBairro",          "registers/endereco/FrmBairro.cpp", "FrmBairro::exclui",             "FrmBairro (deletion)"},
};

// The thin wrappers of the path that the saves above may call instead: each must
// itself call the path.
struct Envoltorio {
    const char *arquivo, *funcao;
};
const Envoltorio kEnvoltorios[] = {
    {"finance/payables/PagarComum.h", "tentaDoDono"},
    {"finance/payables/PagarComum.h", "repete"},
    {"finance/comum/GravacaoNomeada.h", "gravaNomeadaDoDono"},
};

// A transaction that is not on the path, with why.
struct Outra {
    const char *arquivo, *funcao, *porque;
};

// Writes that are not a clerk's save of a record.
const Outra kOutrasEscritas[] = {
    {"core/Inicializacao.cpp", "bloqueia", "the start-up lock of the schema work"},
    {"tools/backup/CopiaEsquemaVivo.cpp", "transacaoConfirmada", "the backup: reads what became of the copy's own transaction"},
    {"finance/cheques/BaixaChequeRegras.cpp", "escolhe", "the workstation's scratch selection of cheques to settle"},
    {"finance/ledger/DocumentNumbers.cpp", "DocumentNumbers::issue", "draws a document number from the counter (GeraCodigo); a lost answer leaves a number unused"},
    {"finance/ledger/DocumentNumbers.cpp", "DocumentNumbers::store", "marks a typed document number as used in the counter"},
    // Steps of a save: each runs inside the transaction of the save that calls it
    // (as a savepoint), or as that whole save when called alone by a save of the
    // list above or by a register pattern (RegisterFormA, RegisterFormB).
    {"core/TableGateway.cpp", "editaRegistro", "step: the alteration of one record"},
    {"core/GeradorCodigo.cpp", "GeradorCodigo::grava", "step: a new record under the next free code"},
    {"finance/payables/PagarComum.cpp", "insereNumerado", "step: a new numbered row of a payable"},
    {"finance/ledger/BankLedger.cpp", "BankLedger::finish", "step: the end of a ledger posting"},
    {"finance/ledger/BankLedger.cpp", "BankLedger::onStored", "step: the ledger's alterations, removals, reconciliations and reversals"},
};

// Every writing of the workstation's file of the saves not known (guardaNaEstacao, and
// poeEmCurso and poeEmEspera, which put a save on it and write it), by function: how
// many of its calls take the answer (a save put on it or kept, the clerk told there
// when the file could not be written: the call passes a reason's place, or returns,
// tests or keeps the answer) and how many leave it, with why.
struct EscritaDoArquivo {
    const char *arquivo, *funcao, *chamada;
    int usam, deixam;
    const char *porque;
};
const EscritaDoArquivo kEscritasDoArquivo[] = {
    {"core/ArquivoGravacoes.cpp", "poeEmCurso", "guardaNaEstacao", 1, 0, "its answer is its caller's"},
    {"core/ArquivoGravacoes.cpp", "poeEmEspera", "guardaNaEstacao", 1, 0, "its answer is its caller's"},
    {"core/ArquivoGravacoes.cpp", "esqueceEmCurso", "guardaNaEstacao", 0, 1, "a save known now leaves the file"},
    {"core/ArquivoGravacoes.cpp", "vigiaGravacoesProprias", "poeEmCurso", 0, 1,
     "a write of the program's own, no clerk's: told only as the program ends, where terminaGravacoes says it could not be kept"},
    {"core/ArquivoGravacoes.cpp", "vigiaGravacoesProprias", "guardaNaEstacao", 0, 2,
     "a write of the program's own known now leaves the file; what the server said of a kept save goes with it"},
    {"core/ArquivoGravacoes.cpp", "terminaGravacoes", "guardaNaEstacao", 1, 0, "each save still not known is said kept or not"},
    {"core/ArquivoGravacoes.cpp", "retomaGravacoes", "guardaNaEstacao", 0, 1,
     "an earlier run's saves taken up: not written, they stay on the file as that run's, taken up at the next start"},
    {"core/GravacoesGuardadas.cpp", "dizDesfecho", "guardaNaEstacao", 0, 1, "a save known now leaves the file"},
    {"core/GravacoesGuardadas.cpp", "seguraSoltas", "guardaNaEstacao", 1, 0, "the hold's window says whether it is kept"},
    {"core/GravacoesGuardadas.cpp", "gravaSegurando", "poeEmCurso", 1, 0, "the hold's window says whether it is kept"},
    {"core/GravacoesGuardadas.cpp", "gravaSegurando", "poeEmEspera", 1, 0, "the plain wait's window says whether it is kept"},
    {"core/GravacoesGuardadas.cpp", "gravaSegurando", "guardaNaEstacao", 1, 2,
     "kept as its form is left: said kept or not; the others: the commit waited for, answered, leaves the file"},
    {"core/GravacoesGuardadas.cpp", "gravaPelaChave", "poeEmCurso", 1, 0, "its owner names it not kept (gravacaoNaoGuardada)"},
    {"core/GravacoesGuardadas.cpp", "guardaGravacoesDe", "guardaNaEstacao", 1, 0, "said kept or not as its form closes"},
};

// ---------------------------------------------------------------- the reading

const QStringList kPastas = {QStringLiteral("finance"), QStringLiteral("gym"),   QStringLiteral("registers"),
                             QStringLiteral("sistema"), QStringLiteral("tools"), QStringLiteral("ui/patterns"),
                             QStringLiteral("core")};

// The path, and its thin wrappers.
const QRegularExpression kCaminho(QStringLiteral(
    R"(\b(gravaDoDono|gravaPropriaDoDono|gravaNomeadaDoDono|tentaDoDono)\s*[<(]|\brepeteGravacao\s*\(\s*ctx|\brepete\s*<)"));
const QRegularExpression kCaminhoProprio(QStringLiteral(R"(\b(gravaDoDono|gravaPropriaDoDono)\s*[<(])"));
const QRegularExpression kCommit(QStringLiteral(
    R"(\bTransaction\s+\w+\s*\(|\.commit\(\)|\b(db|db_|database\(\))\s*(\.|->)\s*begin\(\))"));
const QRegularExpression kNomeDaFuncao(QStringLiteral(R"(([\w:~]+)\s*\()"));

struct Funcao {
    QString nome, corpo;
    bool commita = false;
};

QString raiz() { return QStringLiteral(KELMO_SOURCE_DIR "/src/"); }

bool cabecalho(const QString &l)
{
    if (l.isEmpty() || l.front().isSpace() || !l.contains(u'('))
        return false;
    if (l.startsWith(u'}') || l.startsWith(u'#') || l.startsWith(u'/'))
        return false;
    return !l.trimmed().endsWith(u';');
}

// The functions of a file (path under src/), in order.
QList<Funcao> funcoes(const QString &arquivo)
{
    QFile f(raiz() + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    QList<Funcao> r;
    bool dentro = false;
    for (const QString &l : linhas) {
        if (cabecalho(l)) {
            const auto m = kNomeDaFuncao.match(l);
            r.append({m.hasMatch() ? m.captured(1) : QStringLiteral("?"), QString()});
            dentro = true;
        }
        if (!dentro)
            continue;
        Funcao &fn = r.last();
        fn.corpo += l + u'\n';
        if (!l.trimmed().startsWith(QLatin1String("//")) && kCommit.match(l).hasMatch())
            fn.commita = true;
        if (l.startsWith(u'}'))
            dentro = false;
    }
    return r;
}

std::optional<Funcao> funcao(const QString &arquivo, const QString &nome)
{
    for (const Funcao &f : funcoes(arquivo))
        if (f.nome == nome)
            return f;
    return std::nullopt;
}

QString curto(const QString &nome) { return nome.section(QStringLiteral("::"), -1); }

bool chama(const Funcao &f, const QString &nome)
{
    return f.corpo.contains(QRegularExpression(QStringLiteral("\\b%1\\s*(<[^>]*>)?\\s*\\(").arg(QRegularExpression::escape(curto(nome)))));
}

struct Lugar {
    QString arquivo, funcao;
    bool caminho; // its own body takes the path
    friend bool operator==(const Lugar &a, const Lugar &b) { return a.arquivo == b.arquivo && a.funcao == b.funcao; }
};

// Every function of the folders that commits.
QList<Lugar> lugares()
{
    QList<Lugar> r;
    for (const QString &pasta : kPastas) {
        QDirIterator it(raiz() + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next().mid(raiz().size());
            QSet<QString> vistos;
            for (const Funcao &f : funcoes(arquivo))
                if (f.commita && !vistos.contains(f.nome)) {
                    vistos.insert(f.nome);
                    r.append({arquivo, f.nome, kCaminho.match(f.corpo).hasMatch()});
                }
        }
    }
    return r;
}

template <class T, size_t N>
bool listado(const T (&lista)[N], const Lugar &l)
{
    for (const T &e : lista)
        if (l.arquivo == QLatin1String(e.arquivo) && l.funcao == QLatin1String(e.funcao))
            return true;
    return false;
}

// Whether `g` takes the path: its body, or its wrapper's (followed through the
// saves of the list).
bool peloCaminho(const Gravacao &g, QString &porque, int fundo = 0)
{
    if (fundo > 5)
        return porque = QStringLiteral("a loop of wrappers"), false;
    if (!g.arquivoEnvolve) {
        const auto f = funcao(QString::fromLatin1(g.arquivo), QString::fromLatin1(g.funcao));
        if (f && kCaminho.match(f->corpo).hasMatch())
            return true;
        return porque = QStringLiteral("its body does not take the path"), false;
    }
    const QStringList cadeia = QString::fromLatin1(g.envolve).split(QStringLiteral(" > "));
    QString chamada = QString::fromLatin1(g.funcao);
    std::optional<Funcao> e;
    for (const QString &elo : cadeia) {
        e = funcao(QString::fromLatin1(g.arquivoEnvolve), elo);
        if (!e)
            return porque = QStringLiteral("no %1 in %2").arg(elo, g.arquivoEnvolve), false;
        if (!chama(*e, chamada))
            return porque = QStringLiteral("%1 does not call %2").arg(elo, chamada), false;
        chamada = elo;
    }
    if (kCaminho.match(e->corpo).hasMatch())
        return true;
    for (const Gravacao &outra : kGravacoes)
        if (QLatin1String(outra.arquivo) == QLatin1String(g.arquivoEnvolve)
            && QLatin1String(outra.funcao) == chamada)
            return peloCaminho(outra, porque, fundo + 1);
    return porque = QStringLiteral("%1 does not take the path").arg(g.envolve), false;
}

} // namespace

class TstListaGravacoes : public QObject {
    Q_OBJECT
private slots:
    void todaTransacaoListada();
    void listasDoCodigo();
    void gravacoesPeloCaminho_data();
    void gravacoesPeloCaminho();
    void envoltoriosDoCaminho();
    void escritasDoArquivoDeGravacoes();
};

// A function that commits and is in no list is a save that skips the path.
void TstListaGravacoes::todaTransacaoListada()
{
    const QList<Lugar> achados = lugares();
    QVERIFY2(achados.size() > 20, "the source tree was not read");
    QStringList fora;
    for (const Lugar &l : achados) {
        const Gravacao *g = nullptr;
        for (const Gravacao &e : kGravacoes)
            if (l.arquivo == QLatin1String(e.arquivo) && l.funcao == QLatin1String(e.funcao))
                g = &e;
        if (!g && !listado(kOutrasEscritas, l))
            fora << QStringLiteral("%1 %2%3").arg(l.arquivo, l.funcao, l.caminho ? QStringLiteral(" (takes the path)") : QString());
        // A write that takes the path belongs with the saves.
        if (l.caminho && listado(kOutrasEscritas, l))
            fora << QStringLiteral("%1 %2 takes the path: list it with the saves").arg(l.arquivo, l.funcao);
    }
    QVERIFY2(fora.isEmpty(), qPrintable(QStringLiteral("commits that are in no list:\n  ") + fora.join(QStringLiteral("\n  "))));
}

// Every listed function is found, committing, where the list says.
void TstListaGravacoes::listasDoCodigo()
{
    const QList<Lugar> achados = lugares();
    QStringList velhos;
    const auto confere = [&](const char *arquivo, const char *nome) {
        const Lugar l{QString::fromLatin1(arquivo), QString::fromLatin1(nome), false};
        if (!achados.contains(l))
            velhos << QStringLiteral("%1 %2").arg(l.arquivo, l.funcao);
    };
    for (const Gravacao &g : kGravacoes)
        confere(g.arquivo, g.funcao);
    for (const Outra &o : kOutrasEscritas)
        confere(o.arquivo, o.funcao);
    QVERIFY2(velhos.isEmpty(),
             qPrintable(QStringLiteral("listed, but not found committing:\n  ") + velhos.join(QStringLiteral("\n  "))));
}

void TstListaGravacoes::gravacoesPeloCaminho_data()
{
    QTest::addColumn<int>("i");
    for (int i = 0; i < int(std::size(kGravacoes)); ++i)
        QTest::addRow("%s %s (%s)", kGravacoes[i].arquivo, kGravacoes[i].funcao, kGravacoes[i].tela) << i;
}

// Each save of the list takes the path, in its body or through its wrapper.
void TstListaGravacoes::gravacoesPeloCaminho()
{
    QFETCH(int, i);
    QString porque;
    QVERIFY2(peloCaminho(kGravacoes[i], porque), qPrintable(porque));
}

void TstListaGravacoes::envoltoriosDoCaminho()
{
    for (const Envoltorio &e : kEnvoltorios) {
        const auto f = funcao(QString::fromLatin1(e.arquivo), QString::fromLatin1(e.funcao));
        QVERIFY2(f, e.funcao);
        const bool proprio = kCaminhoProprio.match(f->corpo).hasMatch();
        bool porOutro = false;
        for (const Envoltorio &o : kEnvoltorios)
            if (&o != &e && chama(*f, QString::fromLatin1(o.funcao)))
                porOutro = true;
        QVERIFY2(proprio || porOutro, e.funcao);
    }
}

// Every place that writes the workstation's file of the saves not known is listed, with
// what it does with the answer; and no other code names that file.
void TstListaGravacoes::escritasDoArquivoDeGravacoes()
{
    const QRegularExpression chamada(QStringLiteral(R"(\b(guardaNaEstacao|poeEmCurso|poeEmEspera)\s*\()"));
    // A call that takes the answer: a reason's place passed, or the answer returned,
    // tested or kept.
    const QRegularExpression usa(QStringLiteral(
        R"((\breturn\s+|\bif\s*\(\s*!?\s*|=\s*)(guardaNaEstacao|poeEmCurso|poeEmEspera)\s*\(|&\w+\s*\)\s*;?\s*$)"));
    struct Achada {
        int usam = 0, deixam = 0;
    };
    QMap<QString, Achada> achadas; // "file function call"
    QStringList nomeiam;
    for (const QString &pasta : QDir(raiz()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDirIterator it(raiz() + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next().mid(raiz().size());
            QFile f(raiz() + arquivo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QString &l : QString::fromUtf8(f.readAll()).split(u'\n'))
                if (l.contains(QLatin1String("GravacoesPendentes.json")) && !l.trimmed().startsWith(QLatin1String("//")))
                    nomeiam << arquivo;
            for (const Funcao &fn : funcoes(arquivo)) {
                const QStringList linhas = fn.corpo.split(u'\n');
                // The function's own first line is its definition, not a call.
                for (qsizetype i = 1; i < linhas.size(); ++i) {
                    const QString &l = linhas.at(i);
                    if (l.trimmed().startsWith(QLatin1String("//")))
                        continue;
                    auto m = chamada.globalMatch(l);
                    while (m.hasNext()) {
                        const auto c = m.next();
                        Achada &a = achadas[QStringLiteral("%1 %2 %3").arg(arquivo, fn.nome, c.captured(1))];
                        // The answer's use is read on the call's line or the line after
                        // (a call whose arguments go on).
                        const QString chamadaInteira = l + u' ' + linhas.value(i + 1).trimmed();
                        if (usa.match(l).hasMatch() || (!l.trimmed().endsWith(u';') && usa.match(chamadaInteira).hasMatch()))
                            ++a.usam;
                        else
                            ++a.deixam;
                    }
                }
            }
        }
    }
    QCOMPARE(nomeiam, QStringList{QStringLiteral("core/ArquivoGravacoes.cpp")});
    QStringList diferentes;
    QMap<QString, Achada> listadas;
    for (const EscritaDoArquivo &e : kEscritasDoArquivo)
        listadas[QStringLiteral("%1 %2 %3").arg(e.arquivo, e.funcao, e.chamada)] = {e.usam, e.deixam};
    for (auto i = achadas.cbegin(); i != achadas.cend(); ++i) {
        const Achada l = listadas.value(i.key(), {-1, -1});
        if (l.usam != i->usam || l.deixam != i->deixam)
            diferentes << QStringLiteral("%1: %2 take the answer, %3 leave it (listed: %4, %5)")
                              .arg(i.key())
                              .arg(i->usam)
                              .arg(i->deixam)
                              .arg(l.usam)
                              .arg(l.deixam);
    }
    for (auto i = listadas.cbegin(); i != listadas.cend(); ++i)
        if (!achadas.contains(i.key()))
            diferentes << QStringLiteral("%1: listed, not found").arg(i.key());
    QVERIFY2(diferentes.isEmpty(), qPrintable(QStringLiteral("writings of the workstation's file:\n  ")
                                              + diferentes.join(QStringLiteral("\n  "))));
}

QTEST_APPLESS_MAIN(TstListaGravacoes)
#include "tst_listagravacoes.moc"
