// The member register on screen: the empty screen, every box stored and shown
// again, the code moving on when another workstation took it, what an alteration
// keeps, the date refusal of the save, the status and block display, no completion
// of a stored city, and the rules of the member's own boxes (name, CPF, timetable,
// category and classification codes, fee value and due day, dates, colours).
#include "support/FormDriver.h"
#include "support/Revezamento.h"
#include "support/CorteEOutroRegistro.h"
#include "core/Mensagens.h"
#include "gym/alunos/AlunoRegras.h"
#include "gym/alunos/FrmAluno.h"
#include "ui/patterns/DateBox.h"
#include "ui/patterns/MaskedEdit.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace kelmo;
using namespace kelmo::test;

namespace {

void poe(TestContext &t, const Row &extra)
{
    Row r{{"Cpf", "___.___.___-__"}, {"Cep", "0__.___-___"},         {"Telefone", "(__)____-____"},
          {"Celular", "(__)____-____"}, {"DataCadastro", QDate(2024, 1, 2)}, {"Situacao", "N"},
          {"Bloqueio", ""},             {"imprimir", true}};
    for (qsizetype i = 0; i < extra.names().size(); ++i)
        r.set(extra.names()[i], extra.values()[i]);
    QVERIFY(t.db().table("Aluno").insert(r).ok());
}

void poe(TestContext &t, const QString &codigo, const QString &nome)
{
    poe(t, Row{{"Codigo", codigo}, {"Nome", nome}});
}

std::optional<Row> aluno(TestContext &t, const QString &codigo)
{
    return t.db().table("Aluno").seek("Aluno1", {codigo}).value;
}

struct Tela {
    explicit Tela(TestContext &t) : form(abreForm<FrmAluno>(t, "FrmAluno"))
    {
        if (form) {
            codigo = caixa("TxtCodigo");
            nome = caixa("TxtNome");
        }
    }
    QLineEdit *caixa(const char *n) const { return kelmo::test::caixa(form.get(), n); }
    MaskedEdit *mascara(const char *n) const { return form->findChild<MaskedEdit *>(QString::fromLatin1(n)); }
    QLabel *rotulo(const char *n) const { return kelmo::test::rotulo(form.get(), n); }
    QCheckBox *imprimir() const { return form->findChild<QCheckBox *>("ChkImprimir"); }
    // Grava, Altera, Exclui, Limpa, Bloquear, Operações.
    QString botoes() const
    {
        return kelmo::test::botoes(form.get()) + (form->CmdBloqueio->isEnabled() ? u'1' : u'0')
               + (form->CmdFuncoes->isEnabled() ? u'1' : u'0');
    }
    // The member of that code shown through the code box.
    void mostra(const QString &c) const
    {
        foca(codigo);
        codigo->clear(); // typed over what the box showed
        codigo->setText(c);
        foca(nome);
    }
    std::unique_ptr<FrmAluno> form;
    QLineEdit *codigo = nullptr, *nome = nullptr;
};

void comNome(Tela &tela, const QString &nome)
{
    foca(tela.nome);
    digita(tela.nome, nome);
}

// A small picture file.
QString imagem(TestContext &t, const QString &nome)
{
    const QString p = QDir(t.dir()).filePath(nome);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(p, "PNG");
    return p;
}

void registros(TestContext &t)
{
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Curitiba"}, {"estado", "PR"}, {"cep", "080.000-000"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Curitiba"}, {"Descricao", "Batel"}, {"cep", "080.420-000"}}).ok());
    QVERIFY(t.db().table("Horario").insert(Row{{"Codigo", "000012"}, {"Nome", "Manhã"}}).ok());
    QVERIFY(t.db().table("Categoria").insert(Row{{"Codigo", "007"}, {"Descricao", "Mensal"}}).ok());
    QVERIFY(t.db().table("Classificacao").insert(Row{{"Codigo", "003"}, {"Descricao", "Natação"}}).ok());
}

} // namespace

class TstFrmAluno : public QObject {
    Q_OBJECT
private slots:
    void telaVaziaAoAbrir();
    void enderecoPadraoComoConfigurado();
    void enderecoPadraoDentroDosCampos_data();
    void enderecoPadraoDentroDosCampos();
    void caixaDoCodigo();
    void gravaCadaCampoEMostraDeNovo();
    void codigoTomadoVaiParaOProximo();
    void alteracaoGuardaOQueATelaSoSegura();
    void alteracaoNaoDesfazBloqueioAutomatico();
    void falhaDeGravacaoNaoDevolveCodigo();
    void desfechoIncertoGravaUmaVez_data() { linhasDoCorteNoCommit(); }
    void desfechoIncertoGravaUmaVez();
    void outroAlunoDepoisDoCorte_data() { linhasDoCorteEOutroRegistro(); }
    void outroAlunoDepoisDoCorte();
    void abertoNumAlunoFechaDepoisDeAlterar();
    void recusaDatas_data();
    void recusaDatas();
    void situacaoNaTela();
    void mostrarNaoCompletaCidadeNemBairro();
    void fotoEscolhidaCopiadaAoGravar();
    void nomeVazioAbrePesquisa();
    void nomeECpfRepetidos();
    void codigosDeOutrosCadastros_data();
    void codigosDeOutrosCadastros();
    void valorEVencimento_data();
    void valorEVencimento();
    void datas();
    void cores();
};

void TstFrmAluno::telaVaziaAoAbrir()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.form->windowTitle(), QString("Cadastro de Alunos"));
    QCOMPARE(tela.form->size(), QSize(FormBase::tw(11370), FormBase::tw(6825)));
    QCOMPARE(tela.botoes(), QString("100100"));
    QCOMPARE(tela.codigo->text(), QString("000001"));
    QVERIFY(tela.codigo->hasFocus());
    const std::pair<const char *, const char *> vazios[] = {
        {"TxtCpf", "___.___.___-__"}, {"TxtCep", "0__.___-___"},        {"TxtTelefone", "(__)____-____"},
        {"TxtCelular", "(__)____-____"}, {"TxtDataCadastro", "__/__/____"}, {"TxtDataNasc", "__/__/____"}};
    for (auto [n, v] : vazios)
        QCOMPARE(tela.mascara(n)->texto(), QString(v));
    QVERIFY(tela.imprimir()->isChecked());
    QCOMPARE(tela.rotulo("LblSituacao")->text(), QString("Normal"));
    QCOMPARE(tela.rotulo("LblSituacao")->palette().color(QPalette::Window), QColor(0, 0, 255));
    QCOMPARE(tela.form->CmdBloqueio->text(), QString("&Bloquear"));
    QCOMPARE(t.nav->opened, QStringList());
    // Nothing but the code and the name before a name.
    for (const char *n : {"TxtCpf", "TxtEmail", "TxtValor"}) {
        foca(tela.caixa(n));
        QVERIFY(tela.nome->hasFocus());
    }
    // Enter and Tab run through the boxes in this order.
    QStringList ordem;
    QWidget *w = tela.codigo;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            ordem << w->objectName();
        w = w->nextInFocusChain();
    } while (w != tela.codigo && ordem.size() < 60);
    QCOMPARE(ordem.mid(0, 27),
             (QStringList{"TxtCodigo",    "TxtNome",         "TxtCpf",           "TxtEndereco",    "Txtcidade",
                          "TxtBairro",    "TxtCep",          "TxtTelefone",      "TxtCelular",     "TxtEmail",
                          "TxtDataCadastro", "TxtDataNasc",  "TxtHorario",       "TxtCategoria",   "TxtClassificacao",
                          "TxtValor",     "TxtDiaVencimento", "CmdRestricoes",   "CmdObservacoes", "ChkImprimir",
                          "CmdGravar",    "CmdAlterar",      "CmdExcluir",       "CmdLimpar",      "CmdFechar",
                          "CmdBloqueio",  "CmdFuncoes"}));
    // The status-line hints of the member's boxes.
    QTest::mouseMove(tela.caixa("TxtClassificacao"));
    QCOMPARE(tela.form->mensagem()->text(), QString("Digite aqui o código da Classificacao."));
    QTest::mouseMove(tela.caixa("TxtDiaVencimento"));
    QCOMPARE(tela.form->mensagem()->text(), QString("Digite aqui o dia do vencimento das mensalidades."));
}

// The default city, state and postcode of a new member, shown as the settings give
// them: a default city that begins another registered one is not lengthened.
void TstFrmAluno::enderecoPadraoComoConfigurado()
{
    TestContext t;
    t.writeFile("Config.ini", "[Alunos]\r\nCidade=Campo\r\nEstado=PR\r\nCep=83.600-000\r\n");
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Campo Largo"}, {"estado", "PR"}}).ok());
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.caixa("Txtcidade")->text(), QString("Campo"));
    QCOMPARE(tela.rotulo("LblEstado")->text(), QString("PR"));
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("083.600-000"));
    // Typing completes as ever.
    comNome(tela, "Ana");
    QLineEdit *cidade = tela.caixa("Txtcidade");
    foca(cidade);
    cidade->clear();
    digita(cidade, "cam");
    QCOMPARE(cidade->text(), QString("Campo Largo"));
}

// A default city or state longer than the member's field holds is refused by name
// and left empty, never cut to fit; one that fits is given whole.
void TstFrmAluno::enderecoPadraoDentroDosCampos_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("limite");
    for (int n : {45, 46, 79, 80, 200})
        QTest::addRow("Cidade of %d", n) << "Cidade" << n << 45;
    for (int n : {2, 3, 80})
        QTest::addRow("Estado of %d", n) << "Estado" << n << 2;
}

void TstFrmAluno::enderecoPadraoDentroDosCampos()
{
    QFETCH(QString, chave);
    QFETCH(int, tamanho);
    QFETCH(int, limite);
    TestContext t;
    const QString valor = QString("São José dos Pinhais ").repeated(10).left(tamanho - 1) + "S";
    t.writeFile("Config.ini", ("[Alunos]\r\n" + chave + "=" + valor + "\r\n").toUtf8());
    if (tamanho > limite)
        t.msgs->answer(Resp::Ok);
    const alunos::EnderecoPadrao e = alunos::enderecoPadrao(t.ctx);
    const QString lido = chave == "Cidade" ? e.cidade : e.uf;
    if (tamanho <= limite) {
        QCOMPARE(lido, valor);
        QVERIFY(t.msgs->shown.isEmpty());
        return;
    }
    QCOMPARE(lido, QString());
    QCOMPARE(t.msgs->shown.size(), 1);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! O valor de %1 na seção [Alunos] do arquivo %2 passa do limite de "
                                         "%3 caracteres e não foi usado. Corrija o arquivo.")
                                     .arg(chave, QDir(t.dir()).filePath("Config.ini"))
                                     .arg(limite));
}

void TstFrmAluno::caixaDoCodigo()
{
    TestContext t;
    poe(t, "000005", "Edson");
    poe(t, "000007", "Gil");
    Tela tela(t);
    QVERIFY(tela.form);
    const struct { const char *digitado, *fica; } casos[] = {{"3", "000003"}, {"20", "000008"}, {"", "000008"}};
    for (const auto &c : casos) {
        foca(tela.codigo);
        QCOMPARE(tela.codigo->text(), QString("000008"));
        tela.codigo->clear();
        digita(tela.codigo, c.digitado);
        digita(tela.codigo, "x");
        foca(tela.nome);
        QCOMPARE(tela.codigo->text(), QString(c.fica));
        QCOMPARE(tela.botoes(), QString("100100"));
    }
    tela.mostra("5");
    QCOMPARE(tela.codigo->text(), QString("000005"));
    QCOMPARE(tela.nome->text(), QString("Edson"));
    QCOMPARE(tela.botoes(), QString("011111"));
    // Entering the code box while a member is shown starts a new member.
    foca(tela.codigo);
    QCOMPARE(tela.codigo->text(), QString("000008"));
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(tela.botoes(), QString("100100"));
}

// Every box typed, stored, and shown again from the stored row.
void TstFrmAluno::gravaCadaCampoEMostraDeNovo()
{
    TestContext t;
    t.clock->setDate(QDate(2025, 6, 10));
    registros(t);
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "maria da silva");
    auto tecla = [&](const char *n, const QString &texto) {
        foca(tela.caixa(n));
        digita(tela.caixa(n), texto);
    };
    foca(tela.mascara("TxtCpf"));
    tela.mascara("TxtCpf")->setTexto("529.982.247-25");
    tecla("TxtEndereco", "rua xv, 10");
    tecla("Txtcidade", "Curitiba");
    tecla("TxtBairro", "Batel");
    foca(tela.mascara("TxtTelefone"));
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("080.420-000"));
    tela.mascara("TxtTelefone")->setTexto("(41)3333-4444");
    tela.mascara("TxtCelular")->setTexto("(41)9999-8888");
    tecla("TxtEmail", "Maria@X.COM");
    foca(tela.mascara("TxtDataCadastro"));
    enter(tela.mascara("TxtDataCadastro"));
    tela.mascara("TxtDataNasc")->setTexto("15/08/1990");
    tecla("TxtHorario", "12");
    tecla("TxtCategoria", "7");
    tecla("TxtClassificacao", "3");
    tecla("TxtValor", "1234,5");
    tecla("TxtDiaVencimento", "10");
    foca(tela.imprimir());
    QCOMPARE(tela.rotulo("LblDescClassificacao")->text(), QString("Natação"));
    tela.imprimir()->setChecked(false);
    tela.form->setFiliacao("José Silva", "Ana Silva");
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());

    auto r = aluno(t, "000001");
    QVERIFY(r);
    const Row esperado{{"Codigo", "000001"},
                       {"Nome", "Maria Da Silva"},
                       {"Cpf", "529.982.247-25"},
                       {"Endereco", "Rua Xv, 10"},
                       {"Cidade", "Curitiba"},
                       {"Uf", "PR"},
                       {"Bairro", "Batel"},
                       {"Cep", "080.420-000"},
                       {"Telefone", "(41)3333-4444"},
                       {"Celular", "(41)9999-8888"},
                       {"Email", "maria@x.com"},
                       {"Horario", "000012"},
                       {"Categoria", "007"},
                       {"Classificacao", "003"},
                       {"Foto", ""},
                       {"Pai", "José Silva"},
                       {"Mae", "Ana Silva"},
                       {"Situacao", "N"},
                       {"Bloqueio", ""}};
    for (qsizetype i = 0; i < esperado.names().size(); ++i)
        QCOMPARE(r->text(esperado.names()[i]), esperado.values()[i].plainText());
    QCOMPARE(r->date("DataCadastro"), QDate(2025, 6, 10));
    QCOMPARE(r->date("DataNasc"), QDate(1990, 8, 15));
    QCOMPARE(r->money("Valor"), Money::fromCents(123450));
    QCOMPARE(r->integer("DiaVencimento"), 10);
    QVERIFY(!r->yes("imprimir"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
    // The screen is ready for the next member.
    QCOMPARE(tela.codigo->text(), QString("000002"));
    QVERIFY(tela.codigo->hasFocus());
    QVERIFY(tela.nome->text().isEmpty());
    QVERIFY(tela.form->pai().isEmpty());

    // Shown again.
    tela.mostra("1");
    const std::pair<const char *, const char *> caixas[] = {
        {"TxtNome", "Maria Da Silva"}, {"TxtEndereco", "Rua Xv, 10"}, {"Txtcidade", "Curitiba"},
        {"TxtBairro", "Batel"},        {"TxtEmail", "maria@x.com"},   {"TxtHorario", "000012"},
        {"TxtCategoria", "007"},       {"TxtClassificacao", "003"},   {"TxtValor", "1.234,50"},
        {"TxtDiaVencimento", "10"}};
    for (auto [n, v] : caixas)
        QCOMPARE(tela.caixa(n)->text(), QString::fromUtf8(v));
    const std::pair<const char *, const char *> mascaras[] = {
        {"TxtCpf", "529.982.247-25"},       {"TxtCep", "080.420-000"},          {"TxtTelefone", "(41)3333-4444"},
        {"TxtCelular", "(41)9999-8888"},    {"TxtDataCadastro", "10/06/2025"}, {"TxtDataNasc", "15/08/1990"}};
    for (auto [n, v] : mascaras)
        QCOMPARE(tela.mascara(n)->texto(), QString(v));
    const std::pair<const char *, const char *> rotulos[] = {{"LblEstado", "PR"},
                                                            {"LblDescHorario", "Manhã"},
                                                            {"LblDescCategoria", "Mensal"},
                                                            {"LblDescClassificacao", "Natação"}};
    for (auto [n, v] : rotulos)
        QCOMPARE(tela.rotulo(n)->text(), QString::fromUtf8(v));
    QVERIFY(!tela.imprimir()->isChecked());
    QCOMPARE(tela.form->pai(), QString("José Silva"));
    QCOMPARE(tela.form->mae(), QString("Ana Silva"));
    QCOMPARE(tela.botoes(), QString("011111"));
    QVERIFY(t.msgs->shown.isEmpty());
}

// A code another workstation took meanwhile: the member goes to the next free code
// without a question, and the code box and CodAluno say which.
void TstFrmAluno::codigoTomadoVaiParaOProximo()
{
    TestContext t;
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    QCOMPARE(tela.codigo->text(), QString("000002"));
    comNome(tela, "Bia");
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    poe(t, "000002", "Caio"); // another workstation
    poe(t, "000003", "Duda");
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(aluno(t, "000004")->text("Nome"), QString("Bia"));
    QCOMPARE(aluno(t, "000002")->text("Nome"), QString("Caio"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000004"));
    QCOMPARE(tela.codigo->text(), QString("000005"));
}

// What the screen holds without a box (notes, restrictions, parents, photo name,
// status) goes back with an alteration as it was shown; a member deleted meanwhile
// is stored again under its code.
void TstFrmAluno::alteracaoGuardaOQueATelaSoSegura()
{
    TestContext t;
    poe(t, Row{{"Codigo", "000004"}, {"Nome", "Ana"}, {"Observacoes", "Prefere a manhã"},
               {"Restricoes", "Joelho"}, {"Pai", "João"}, {"Mae", "Maria"}, {"Foto", "000004.jpg"},
               {"Valor", Value::null()}, {"DiaVencimento", Value::null()}, {"imprimir", Value::null()},
               {"Situacao", "B"}, {"Bloqueio", "M"}});
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("4");
    QCOMPARE(tela.rotulo("lblArquivo")->text(), QString("000004.jpg"));
    QVERIFY(!tela.imprimir()->isChecked());
    QVERIFY(tela.caixa("TxtValor")->text().isEmpty());
    QVERIFY(tela.caixa("TxtDiaVencimento")->text().isEmpty());
    foca(tela.nome);
    tela.nome->setText("Ana Paula");
    clica(tela.form->CmdAlterar);
    auto r = aluno(t, "000004");
    QCOMPARE(r->text("Nome"), QString("Ana Paula"));
    for (auto [c, v] : {std::pair{"Observacoes", "Prefere a manhã"}, std::pair{"Restricoes", "Joelho"},
                        std::pair{"Pai", "João"}, std::pair{"Mae", "Maria"}, std::pair{"Foto", "000004.jpg"},
                        std::pair{"Situacao", "B"}, std::pair{"Bloqueio", "M"}})
        QCOMPARE(r->text(c), QString::fromUtf8(v));
    QVERIFY(r->value("Valor").isNull());
    QVERIFY(r->value("DiaVencimento").isNull());
    QVERIFY(!r->yes("imprimir"));
    QCOMPARE(t.ctx.st.CodAluno, QString("000004"));
    QCOMPARE(t.db().table("Aluno").count().value, 1);
    // Deleted by another workstation while shown: added again under the same code.
    tela.mostra("4");
    QVERIFY(t.db().exec("DELETE FROM Aluno").ok());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000004")->text("Observacoes"), QString("Prefere a manhã"));
    QCOMPARE(aluno(t, "000004")->text("Bloqueio"), QString("M"));
}

// A block the overdue blocking set while the member was on screen stays; a status
// the user changed on the form is written.
void TstFrmAluno::alteracaoNaoDesfazBloqueioAutomatico()
{
    TestContext t;
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    QVERIFY(t.db().exec("UPDATE Aluno SET Situacao = 'B', Bloqueio = 'A'").ok());
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Bloqueio"), QString("A"));
    tela.mostra("1");
    QCOMPARE(tela.rotulo("LblSituacao")->text(), QString("Bloqueio Automático"));
    tela.form->setSituacao({"N", ""});
    tela.form->MostraSituacao();
    QCOMPARE(tela.rotulo("LblSituacao")->text(), QString("Normal"));
    clica(tela.form->CmdAlterar);
    QCOMPARE(aluno(t, "000001")->text("Situacao"), QString("N"));
    QCOMPARE(aluno(t, "000001")->text("Bloqueio"), QString(""));
}

void TstFrmAluno::falhaDeGravacaoNaoDevolveCodigo()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    foca(tela.mascara("TxtDataCadastro"));
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    QVERIFY(t.db().exec(onPostgres() ? "DROP TABLE Aluno CASCADE" : "DROP TABLE Aluno").ok());
    respostas(t, {Resp::Yes, Resp::No});
    clica(tela.form->CmdGravar);
    QCOMPARE(t.msgs->shown.size(), 2);
    QCOMPARE(t.msgs->lastStyle(), 52);
    QVERIFY(t.msgs->lastText().startsWith("Atenção!!! Ocorreu um problema no salvamento deste registro.\r\r"));
    QVERIFY(t.ctx.st.CodAluno.isEmpty());
    QCOMPARE(tela.nome->text(), QString("Ana"));
    QVERIFY(tela.nome->hasFocus());
}

// The member's COMMIT cut and the server out of reach for a while: one member
// stored however often Grava is pressed (never a second one under the next code),
// with the photo chosen in the folder under the name the row holds, and the screen
// cleared with the next code once the server says it is. The code proposed was
// taken meanwhile by another workstation: the member goes under the next one, and
// that code is handed back, as after any save, also when the save is found stored.
void TstFrmAluno::desfechoIncertoGravaUmaVez()
{
    QFETCH(bool, feita);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    QDir(t.dir()).mkpath("fotos");
    t.writeFile("Config.ini", "[Diretórios]\r\nFotos=fotos\r\n");
    const QString escolhida = imagem(t, "retrato.png");
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Bia");
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    tela.form->escolheFoto(escolhida);
    QCOMPARE(tela.codigo->text(), QString("000001"));
    poe(t, "000001", "Ana"); // by another workstation
    t.ctx.st.CodAluno = "xyz";
    const auto alunos = [&] { return direta->table("Aluno").count().value - 1; };
    gravaCortadaNoCommit(t, relay, feita, [&] { clica(tela.form->CmdGravar); }, alunos, [&] {
        QCOMPARE(tela.codigo->text(), QString("000001"));
        QCOMPARE(tela.nome->text(), QString("Bia"));
        QCOMPARE(tela.botoes(), QString("100100"));
        QCOMPARE(t.ctx.st.CodAluno, QString("xyz"));
    }, "aluno 000001, Bia");
    if (QTest::currentTestFailed())
        return;
    auto guardado = direta->table("Aluno").seek("Aluno1", {"000002"});
    QVERIFY(guardado.ok() && guardado.value);
    QCOMPARE(guardado.value->text("Nome"), QString("Bia"));
    QCOMPARE(guardado.value->text("Foto"), QString("000002.png"));
    QVERIFY(QFile::exists(QDir(t.dir()).filePath("fotos/000002.png")));
    QCOMPARE(aluno(t, "000001")->text("Nome"), QString("Ana"));
    // Cleared as after any save, the code stored under handed back, the next one proposed.
    QCOMPARE(t.ctx.st.CodAluno, QString("000002"));
    QVERIFY(tela.nome->text().isEmpty());
    QCOMPARE(tela.codigo->text(), QString("000003"));
    QVERIFY(tela.codigo->hasFocus());
}

// A member saved with its COMMIT cut, Grava pressed again while the server is out of
// reach; once it answers, the same member is saved again, or another one is typed
// (after Limpa, or over the first one's screen) and saved: the user is told what
// became of the first one, by its code and name, and the second one is stored; the
// first is stored once (or not at all).
void TstFrmAluno::outroAlunoDepoisDoCorte()
{
    QFETCH(bool, feita);
    QFETCH(int, depois);
    if (!onPostgres())
        QSKIP("a commit's answer is a server's");
    TestContext t;
    Revezamento relay{QUrl(t.dbSpec)};
    std::unique_ptr<Database> direta;
    QString erro;
    QVERIFY2(atrasDaRevezamento(t.ctx, t.dbSpec, relay, direta, erro), qPrintable(erro));
    Tela tela(t);
    QVERIFY(tela.form);
    const auto poeAluno = [&](const QString &nome) {
        foca(tela.nome);
        tela.nome->selectAll();
        digita(tela.nome, nome);
        tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    };
    corteEOutroRegistro(t, relay, feita, Depois(depois),
                        {.digitaA =
                             [&] {
                                 poeAluno("Bia");
                                 QCOMPARE(tela.codigo->text(), QString("000001"));
                             },
                         .digitaB = [&] { poeAluno("Caio"); },
                         .grava = [&] { clica(tela.form->CmdGravar); },
                         .limpa = [&] { clica(tela.form->CmdLimpar); },
                         // The members stored, in alphabetical order.
                         .linhas =
                             [&] {
                                 QStringList r;
                                 for (const Row &l : direta->select("SELECT Nome FROM Aluno ORDER BY Nome", {}).value)
                                     r << l.text("Nome");
                                 return r;
                             },
                         .nomeA = "aluno 000001, Bia",
                         .soA = {"Bia"},
                         .soB = {"Caio"},
                         .ambos = {"Bia", "Caio"},
                         .exato = true});
}

// With the code box switched off (the register opened on one member), the screen
// is never cleared: a successful alteration closes the form.
void TstFrmAluno::abertoNumAlunoFechaDepoisDeAlterar()
{
    TestContext t;
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    tela.mostra("1");
    tela.codigo->setEnabled(false);
    tela.form->MostraDados(*alunos::buscaAluno(t.ctx, "000001").value);
    QCOMPARE(tela.botoes(), QString("011011"));
    t.ctx.st.CodAluno.clear();
    clica(tela.form->CmdAlterar);
    QVERIFY(!tela.form->isVisible());
    QCOMPARE(t.ctx.st.CodAluno, QString("000001"));
}

// The save refuses a missing code, name or registration date, and a date box that
// holds a partial or impossible date (never stored as Null).
void TstFrmAluno::recusaDatas_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cadastro");
    QTest::addColumn<QString>("nascimento");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("foco");
    const QString invalida = "Data inválida. Digite a data no formato 'dd/mm/aaaa'.";
    QTest::newRow("no name") << "" << "05/03/2024" << "" << "O campo referente ao nome do aluno não deve ficar vazio."
                             << 64 << "TxtNome";
    QTest::newRow("no registration date")
        << "Ana" << "" << "" << "O campo referente à data de cadastramento do aluno não deve ficar vazio." << 64
        << "TxtDataCadastro";
    QTest::newRow("registration date partial") << "Ana" << "05/03/2___" << "" << invalida << 16 << "TxtDataCadastro";
    QTest::newRow("registration date impossible") << "Ana" << "31/02/2024" << "" << invalida << 16
                                                  << "TxtDataCadastro";
    QTest::newRow("birth date partial") << "Ana" << "05/03/2024" << "15/08/____" << invalida << 16 << "TxtDataNasc";
    QTest::newRow("birth date impossible") << "Ana" << "05/03/2024" << "30/02/1990" << invalida << 16
                                           << "TxtDataNasc";
}

void TstFrmAluno::recusaDatas()
{
    QFETCH(QString, nome);
    QFETCH(QString, cadastro);
    QFETCH(QString, nascimento);
    QFETCH(QString, mensagem);
    QFETCH(int, estilo);
    QFETCH(QString, foco);
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    tela.nome->setText(nome);
    // Written by the program and saved with the key (no box left): the save's own check.
    tela.mascara("TxtDataCadastro")->setTexto(cadastro);
    tela.mascara("TxtDataNasc")->setTexto(nascimento);
    t.msgs->answer(Resp::Ok);
    tela.form->CmdGravar->click();
    QCOMPARE(t.msgs->lastText(), mensagem);
    QCOMPARE(t.msgs->lastStyle(), estilo);
    QCOMPARE(t.msgs->beeps, 1);
    QCOMPARE(tela.form->focusWidget()->objectName(), foco);
    QCOMPARE(t.db().table("Aluno").count().value, 0);
}

// The status label, its colour and the block button's caption for each stored status.
void TstFrmAluno::situacaoNaTela()
{
    TestContext t;
    const struct { const char *codigo, *situacao, *bloqueio, *legenda, *botao; QColor cor; } casos[] = {
        {"000001", "N", "", "Normal", "&Bloquear", QColor(0, 0, 255)},
        {"000002", "B", "M", "Bloqueio Manual", "Des&bloquear", QColor(255, 0, 0)},
        {"000003", "B", "A", "Bloqueio Automático", "Des&bloquear", QColor(255, 0, 0)},
        // A block of no kind leaves the caption as it was: entering the code box to
        // show it wrote "Normal".
        {"000004", "B", "", "Normal", "Des&bloquear", QColor(255, 0, 0)},
        {"000005", "", "", "Normal", "&Bloquear", QColor(0, 0, 255)},
    };
    Tela tela(t);
    QVERIFY(tela.form);
    // Stored after the register opened: its start-up lifts an automatic block of a
    // member with no overdue fee.
    for (const auto &c : casos)
        poe(t, Row{{"Codigo", c.codigo}, {"Nome", QString("Aluno ") + c.codigo}, {"Situacao", c.situacao},
                   {"Bloqueio", c.bloqueio}});
    QLabel *lbl = tela.rotulo("LblSituacao");
    for (const auto &c : casos) {
        tela.mostra(c.codigo);
        QCOMPARE(tela.nome->text(), QString("Aluno ") + c.codigo);
        QCOMPARE(lbl->text(), QString::fromUtf8(c.legenda));
        QCOMPARE(lbl->palette().color(QPalette::Window), c.cor);
        QCOMPARE(tela.form->CmdBloqueio->text(), QString(c.botao));
        QVERIFY(tela.form->CmdBloqueio->isEnabled());
        QCOMPARE(tela.form->situacao(), (alunos::Situacao{c.situacao, c.bloqueio}));
    }
    // A new member starts Normal.
    foca(tela.codigo);
    QCOMPARE(lbl->text(), QString("Normal"));
    QCOMPARE(tela.form->situacao(), alunos::Situacao{});
    QVERIFY(!tela.form->CmdBloqueio->isEnabled());
}

// A stored city and district are shown as stored, even when a longer registered
// name begins with them; typing completes again afterwards.
void TstFrmAluno::mostrarNaoCompletaCidadeNemBairro()
{
    TestContext t;
    QVERIFY(t.db().table("Cidade").insert(Row{{"municipio", "Campo Largo"}, {"estado", "PR"}}).ok());
    QVERIFY(t.db().table("Bairro").insert(Row{{"Cidade", "Campo"}, {"Descricao", "Centro Cívico"}}).ok());
    poe(t, Row{{"Codigo", "000001"}, {"Nome", "Ana"}, {"Cidade", "Campo"}, {"Uf", "SP"}, {"Bairro", "Centro"},
               {"Cep", "013.000-000"}});
    poe(t, Row{{"Codigo", "000002"}, {"Nome", "Bia"}, {"Cidade", ""}, {"Uf", ""}, {"Bairro", ""}});
    Tela tela(t);
    QVERIFY(tela.form);
    QLineEdit *cidade = tela.caixa("Txtcidade");
    QLineEdit *bairro = tela.caixa("TxtBairro");
    tela.mostra("1");
    QCOMPARE(cidade->text(), QString("Campo"));
    QCOMPARE(bairro->text(), QString("Centro"));
    QCOMPARE(tela.rotulo("LblEstado")->text(), QString("SP"));
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("013.000-000"));
    // A member with no city after one with a city: no state nor postcode left over.
    tela.mostra("2");
    QVERIFY(cidade->text().isEmpty());
    QVERIFY(tela.rotulo("LblEstado")->text().isEmpty());
    QCOMPARE(tela.mascara("TxtCep")->texto(), QString("0__.___-___"));
    foca(cidade);
    digita(cidade, "cam");
    QCOMPARE(cidade->text(), QString("Campo Largo"));
}

// A picture chosen for a new member is copied into the photo folder under the code
// the member was stored under, and shown from there when the member is shown again.
void TstFrmAluno::fotoEscolhidaCopiadaAoGravar()
{
    TestContext t;
    QDir(t.dir()).mkpath("fotos");
    t.writeFile("Config.ini", "[Diretórios]\r\nFotos=fotos\r\n");
    const QString escolhida = imagem(t, "retrato.x.png");
    poe(t, "000001", "Ana");
    Tela tela(t);
    QVERIFY(tela.form);
    QLabel *foto = tela.rotulo("PictureBox");
    comNome(tela, "Bia");
    tela.mascara("TxtDataCadastro")->setTexto("05/03/2024");
    tela.form->escolheFoto(escolhida);
    QVERIFY(!foto->pixmap().isNull());
    poe(t, "000002", "Caio"); // the proposed code taken meanwhile
    clica(tela.form->CmdGravar);
    QVERIFY(t.msgs->shown.isEmpty());
    QCOMPARE(aluno(t, "000003")->text("Foto"), QString("000003.png"));
    QVERIFY(QFile::exists(QDir(t.dir()).filePath("fotos/000003.png")));
    QVERIFY(!QFile::exists(QDir(t.dir()).filePath("fotos/000002.png")));
    QVERIFY(foto->pixmap().isNull());
    QVERIFY(tela.form->fotoEscolhida().isEmpty());
    tela.mostra("3");
    QCOMPARE(tela.rotulo("lblArquivo")->text(), QString("000003.png"));
    QVERIFY(!foto->pixmap().isNull());
    // A member without a photo after one with a photo: the picture box is empty.
    tela.mostra("1");
    QVERIFY(foto->pixmap().isNull());
    QVERIFY(tela.rotulo("lblArquivo")->text().isEmpty());
}

void TstFrmAluno::nomeVazioAbrePesquisa()
{
    TestContext t;
    poe(t, "000004", "Dora");
    Tela tela(t);
    QVERIFY(tela.form);
    t.ctx.st.CodAluno = "lixo";
    t.nav->onOpen["PesquisaAluno"] = [&] {
        [&] { QVERIFY(t.ctx.st.CodAluno.isEmpty()); }();
        t.ctx.st.CodAluno = "000004";
        return 1;
    };
    foca(tela.nome);
    enter(tela.nome);
    QCOMPARE(tela.codigo->text(), QString("000004"));
    QCOMPARE(tela.nome->text(), QString("Dora"));
    QVERIFY(tela.mascara("TxtCpf")->hasFocus());
    QCOMPARE(t.ctx.st.CodAluno, QString("000004"));
    // A code not stored: the focus stays; nothing chosen: the code box.
    tela.form->CmdLimpar->click();
    t.nav->onOpen["PesquisaAluno"] = [&] {
        t.ctx.st.CodAluno = "000009";
        return 1;
    };
    foca(tela.nome);
    enter(tela.nome);
    QVERIFY(tela.nome->hasFocus());
    QVERIFY(tela.nome->text().isEmpty());
    t.nav->onOpen["PesquisaAluno"] = [] { return 0; };
    enter(tela.nome);
    QVERIFY(tela.codigo->hasFocus());
}

// The member's own texts of the duplicate-name and duplicate-CPF questions.
void TstFrmAluno::nomeECpfRepetidos()
{
    TestContext t;
    poe(t, Row{{"Codigo", "000003"}, {"Nome", "Ana Souza"}, {"Cpf", "529.982.247-25"}});
    Tela tela(t);
    QVERIFY(tela.form);
    QLineEdit *endereco = tela.caixa("TxtEndereco");
    comNome(tela, "ana souza");
    t.msgs->answer(Resp::No);
    foca(endereco);
    QCOMPARE(t.msgs->lastStyle(), 292);
    QCOMPARE(t.msgs->lastText(),
             QString("Já existe uma aluno cadastrada com este mesmo nome. Pressione 'sim' se deseja selecionar a aluno "
                     "já cadastrada ou 'não' para continuar cadastrando a atual."));
    QCOMPARE(tela.codigo->text(), QString("000004"));
    foca(tela.nome);
    foca(endereco);
    QCOMPARE(t.msgs->shown.size(), 1);
    MaskedEdit *cpf = tela.mascara("TxtCpf");
    foca(cpf);
    cpf->setTexto("111.222.333-44");
    t.msgs->answer(Resp::No);
    foca(endereco);
    QCOMPARE(t.msgs->lastText(), QString("Atenção!!! Este número de CPF não está correto. Você deseja passar mesmo assim?"));
    QCOMPARE(t.msgs->lastStyle(), 68);
    QVERIFY(cpf->hasFocus());
    cpf->setTexto("529.982.247-25");
    t.msgs->answer(Resp::Yes);
    foca(endereco);
    QCOMPARE(t.msgs->lastText(),
             QString("Já existe uma aluno cadastrado com mesmo número de CPF. Deseja selecionar este aluno?"));
    QCOMPARE(t.msgs->lastStyle(), 324);
    QCOMPARE(tela.codigo->text(), QString("000003"));
    QCOMPARE(tela.nome->text(), QString("Ana Souza"));
    QCOMPARE(tela.botoes(), QString("011111"));
}

// The timetable, category and classification boxes: zero-filled to their width,
// their name shown, Enter moving on to their next box, their own messages, and the
// offer to register a code that is not registered.
void TstFrmAluno::codigosDeOutrosCadastros_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("proxima");
    QTest::addColumn<QString>("cadastro");
    QTest::addColumn<QString>("pergunta");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("timetable") << "TxtHorario" << "LblDescHorario" << "12" << "000012" << "Manhã" << "TxtCategoria"
                               << "FrmHorario" << "Atenção!!! Este horário não está cadastrado. Deseja cadastrar?"
                               << "Atenção!!! Este horário não está cadastrado.";
    QTest::newRow("category") << "TxtCategoria" << "LblDescCategoria" << "7" << "007" << "Mensal"
                              << "TxtClassificacao" << "FrmCategoria"
                              << "Atenção!!! Esta Categoria não está cadastrada. Deseja cadastrar?"
                              << "Atenção!!! Esta Categoria não está cadastrada.";
    QTest::newRow("classification") << "TxtClassificacao" << "LblDescClassificacao" << "3" << "003" << "Natação"
                                    << "TxtValor" << "FrmClassificacao"
                                    << "Atenção!!! Esta Classificacao não está cadastrada. Deseja cadastrar?"
                                    << "Atenção!!! Esta Classificacao não está cadastrada.";
}

void TstFrmAluno::codigosDeOutrosCadastros()
{
    QFETCH(QString, caixa);
    QFETCH(QString, descricao);
    QFETCH(QString, digitado);
    QFETCH(QString, codigo);
    QFETCH(QString, nome);
    QFETCH(QString, proxima);
    QFETCH(QString, cadastro);
    QFETCH(QString, pergunta);
    QFETCH(QString, aviso);
    TestContext t;
    registros(t);
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *box = tela.caixa(qPrintable(caixa));
    QLabel *desc = tela.rotulo(qPrintable(descricao));
    QWidget *depois = tela.form->findChild<QWidget *>(proxima);
    foca(box);
    digita(box, "1a");
    QVERIFY(box->text().isEmpty());
    digita(box, digitado);
    enter(box);
    QVERIFY(depois->hasFocus());
    QCOMPARE(box->text(), codigo);
    QCOMPARE(desc->text(), nome);
    // Emptied: the name goes too.
    foca(box);
    box->clear();
    QVERIFY(desc->text().isEmpty());
    // Not registered, Enter: the offer (with a beep), the box emptied; the register's code comes back.
    digita(box, "99");
    t.msgs->answer(Resp::Yes);
    t.nav->onOpen[cadastro] = [&] {
        t.ctx.st.*(caixa == "TxtHorario"      ? &AppState::CodHorario
                   : caixa == "TxtCategoria" ? &AppState::CodCategoria
                                             : &AppState::CodClassificacao) = codigo;
        return 1;
    };
    const int bipes = t.msgs->beeps;
    enter(box);
    QCOMPARE(t.msgs->lastText(), pergunta);
    QCOMPARE(t.msgs->lastStyle(), 36);
    QCOMPARE(t.msgs->beeps, bipes + 1);
    QCOMPARE(box->text(), codigo);
    QVERIFY(depois->hasFocus());
    // Not registered, leaving: the warning (style 16, a beep), the box emptied and focused.
    foca(box);
    box->clear();
    digita(box, "98");
    t.msgs->answer(Resp::Ok);
    foca(tela.caixa("TxtDiaVencimento"));
    QCOMPARE(t.msgs->lastText(), aviso);
    QCOMPARE(t.msgs->lastStyle(), 16);
    QCOMPARE(t.msgs->beeps, bipes + 2);
    QVERIFY(box->text().isEmpty());
    QVERIFY(box->hasFocus());
}

// The fee value and the due day: what typing lets in, and what leaving writes.
void TstFrmAluno::valorEVencimento_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("digitando");
    QTest::addColumn<QString>("aoSair");
    QTest::addColumn<bool>("recusado");
    QTest::addColumn<bool>("escrito"); // written by the program rather than typed
    QTest::newRow("value") << "TxtValor" << "150" << "150" << "150,00" << false << false;
    QTest::newRow("value, point as comma") << "TxtValor" << "12.5" << "12,5" << "12,50" << false << false;
    QTest::newRow("value, second comma dropped") << "TxtValor" << "1,2,3" << "1,23" << "1,23" << false << false;
    QTest::newRow("value, letters dropped") << "TxtValor" << "1a0-0" << "100" << "100,00" << false << false;
    QTest::newRow("value, thousands") << "TxtValor" << "1234567,891" << "1234567,89" << "1.234.567,89" << false << false;
    QTest::newRow("value, lone comma") << "TxtValor" << "," << "," << "" << false << false;
    QTest::newRow("value, empty") << "TxtValor" << "" << "" << "" << false << false;
    QTest::newRow("day") << "TxtDiaVencimento" << "10" << "10" << "10" << false << false;
    QTest::newRow("day, two digits at most") << "TxtDiaVencimento" << "315" << "31" << "31" << false << false;
    QTest::newRow("day, lone comma empties") << "TxtDiaVencimento" << "," << "" << "" << false << false;
    QTest::newRow("day, two characters typed") << "TxtDiaVencimento" << "1,6" << "1," << "1" << false << false;
    QTest::newRow("day 0") << "TxtDiaVencimento" << "0" << "0" << "" << true << false;
    QTest::newRow("day 32") << "TxtDiaVencimento" << "32" << "32" << "" << true << false;
    QTest::newRow("day empty") << "TxtDiaVencimento" << "" << "" << "" << false << false;
    QTest::newRow("day written with decimals, rounded") << "TxtDiaVencimento" << "1,6" << "1,6" << "2" << false << true;
    QTest::newRow("value written") << "TxtValor" << "1234,5" << "1234,5" << "1.234,50" << false << true;
}

void TstFrmAluno::valorEVencimento()
{
    QFETCH(QString, caixa);
    QFETCH(QString, digitado);
    QFETCH(QString, digitando);
    QFETCH(QString, aoSair);
    QFETCH(bool, recusado);
    QFETCH(bool, escrito);
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    QLineEdit *box = tela.caixa(qPrintable(caixa));
    QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    foca(box);
    if (escrito)
        box->setText(digitado);
    else
        digita(box, digitado);
    QCOMPARE(box->text(), digitando);
    if (recusado)
        t.msgs->answer(Resp::Ok);
    foca(tela.nome);
    QCOMPARE(box->text(), aoSair);
    if (recusado) {
        QCOMPARE(t.msgs->lastText(), QString("Por favor, informe um valor entre 1 e 31."));
        QCOMPARE(t.msgs->lastStyle(), 64);
        QVERIFY(box->hasFocus());
    } else {
        QVERIFY(t.msgs->shown.isEmpty());
    }
}

void TstFrmAluno::datas()
{
    TestContext t;
    t.clock->setDate(QDate(2025, 6, 10));
    Tela tela(t);
    QVERIFY(tela.form);
    comNome(tela, "Ana");
    MaskedEdit *cadastro = tela.mascara("TxtDataCadastro");
    MaskedEdit *nasc = tela.mascara("TxtDataNasc");
    foca(cadastro);
    QTest::keyClick(cadastro, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(cadastro->texto(), QString("01/06/2025"));
    QVERIFY(nasc->hasFocus());
    enter(nasc);
    QCOMPARE(nasc->texto(), QString("__/__/____"));
    QVERIFY(tela.caixa("TxtHorario")->hasFocus());
    // F2 takes the calendar's date and moves on.
    t.nav->onOpen["FrmCalen"] = [&] {
        t.ctx.st.DataCalendario = "20/05/1990";
        return 0;
    };
    foca(nasc);
    QTest::keyClick(nasc, Qt::Key_F2);
    QCOMPARE(nasc->texto(), QString("20/05/1990"));
    QVERIFY(tela.caixa("TxtHorario")->hasFocus());
    // Day and month only: completed in the registration date, refused in the birth date.
    for (MaskedEdit *box : {cadastro, nasc}) {
        foca(box);
        box->setTexto("01/02/____");
        if (box == nasc)
            t.msgs->answer(Resp::Ok);
        foca(tela.caixa("TxtHorario"));
    }
    QCOMPARE(cadastro->texto(), QString("01/02/2025"));
    QCOMPARE(nasc->texto(), QString("__/__/____"));
    QCOMPARE(t.msgs->lastText(), QString("Data inválida. Digite a data no formato 'dd/mm/aaaa'."));
    QVERIFY(nasc->hasFocus());
}

// The e-mail is dark blue until first left and blue afterwards; the due day is red.
void TstFrmAluno::cores()
{
    TestContext t;
    Tela tela(t);
    QVERIFY(tela.form);
    QLineEdit *email = tela.caixa("TxtEmail");
    QLineEdit *dia = tela.caixa("TxtDiaVencimento");
    auto texto = [](QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Text); };
    QCOMPARE(texto(email), QColor(0, 0, 192));
    QCOMPARE(texto(dia), QColor(255, 0, 0));
    comNome(tela, "Ana");
    foca(email);
    digita(email, "ANA@X.COM");
    QCOMPARE(email->text(), QString("ana@x.com"));
    foca(dia);
    QCOMPARE(texto(email), QColor(0, 0, 255));
    digita(dia, "5");
    foca(tela.nome);
    QCOMPARE(texto(dia), QColor(255, 0, 0));
    // In both phone boxes the caret passes the area code's closing parenthesis onto
    // the number's first digit place, and no digit place is skipped.
    for (const char *nome : {"TxtTelefone", "TxtCelular"}) {
        MaskedEdit *fone = tela.mascara(nome);
        foca(fone);
        QCOMPARE(fone->cursorPosition(), 1);
        digita(fone, "41");
        QCOMPARE(fone->cursorPosition(), 4);
        digita(fone, "33334444");
        QCOMPARE(fone->texto(), QString("(41)3333-4444"));
    }
}

QTEST_MAIN(TstFrmAluno)
#include "tst_frmaluno.moc"
