// The supplier register: corporate and trade names, tax identity (a CNPJ or a CPF
// in one box, chosen by two options), address with the city and district of the
// address registers, phones, contact and e-mail. Codes are generated; the code of
// a supplier saved or altered goes back in CodFornecedor.
#include "core/AppContext.h"
#include "core/Adiamento.h"
#include "core/Mensagens.h"
#include "core/Navigator.h"
#include "finance/fornecedores/FornecedorRegras.h"
#include "finance/comum/GravacaoNomeada.h"
#include "registers/endereco/EnderecoRegras.h"
#include "ui/patterns/BlocoEndereco.h"
#include "ui/patterns/Devolucao.h"
#include "ui/patterns/FieldKit.h"
#include "ui/patterns/PropostaCodigo.h"
#include "ui/patterns/MaskedEdit.h"
#include "ui/patterns/RegisterForm.h"
#include "ui/patterns/TelefonesExtras.h"
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace kelmo {

using namespace fornecedores;

namespace {

// The boxes, one row each (rows 360 twips apart from 240). The document box and
// its two options are built apart, since the box changes its mask.
const Campo kCampos[] = {
    {.nome = "TxtCodigo", .rotulo = {"Label1", "Código.....:", 240, 1400}, .em = {1680, 240, 900}, .maximo = 5,
     .digitacao = SoNumero,
     .dica = "Digite o codigo do fornecedor ou Pressione <Enter> p/ sequencial aleatória.",
     .exigido = "O campo do código do fornecedor não deve ficar vazio."},
    {.nome = "TxtFornecedor", .rotulo = {"Label2", "Razão Soc..:", 240, 1400}, .em = {1680, 600, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui o nome do fornecedor ou Pressione <Enter> p/ consultar.",
     .exigido = "O campo referente a razão social do fornecedor não deve ficar vazio.",
     .botao = {"CmdPesquisa", 6210, "Abre uma janela de consulta de fornecedores cadastrados."}},
    {.nome = "TxtFantasia", .rotulo = {"Label3", "Fantasia...:", 240, 1400}, .em = {1680, 960, 4500},
     .maximo = 40, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o nome fantasia do fornecedor.",
     .exigido = "O campo referente a fantasia do fornecedor não deve ficar vazio."},
    {.nome = "TxtInscricao", .rotulo = {"Label4", "Inscrição..:", 240, 1400}, .em = {1680, 1680, 2400},
     .maximo = 20, .digitacao = SemBrancoInicial | Maiusculas, .dica = "Digite aqui o nº da inscrição do fornecedor."},
    {.nome = "TxtEndereco", .rotulo = {"Label5", "Endereço...:", 240, 1400}, .em = {1680, 2040, 5500},
     .maximo = 50, .digitacao = SemBrancoInicial | NomeProprio, .dica = "Digite aqui o endereço."},
    {.nome = "Txtcidade", .rotulo = {"Label6", "Cidade.....:", 240, 1400}, .em = {1680, 2400, 3300}, .maximo = 45,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui a cidade ou Pressione <Enter> p/ consultar.",
     .botao = {"CmdPesquisa1", 5010, "Abre uma janela de consulta de cidades cadastradas."}},
    {.nome = "LblEstado", .rotulo = {"Label7", "Estado.:", 5520, 900}, .em = {6480, 2400, 420, 255},
     .caixa = Caixa::Exibicao, .dica = "Sigla do estado da cidade selecionada."},
    {.nome = "TxtBairro", .rotulo = {"Label8", "Bairro.....:", 240, 1400}, .em = {1680, 2760, 3300}, .maximo = 30,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui o bairro ou Pressione <Enter> p/ consultar.",
     .botao = {"CmdPesquisa2", 5010, "Abre uma janela de consulta de bairros cadastrados."}},
    {.nome = "txtCep", .rotulo = {"Label9", "Cep.:", 240, 1400}, .em = {1680, 3120, 1500}, .caixa = Caixa::Mascara,
     .mascara = MaskedEdit::Cep, .vazio = "0__.___-___", .dica = "Digite aqui o cep."},
    {.nome = "TxtTelefone", .rotulo = {"Label10", "Telefone...:", 240, 1400}, .em = {1680, 3480, 1800},
     .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone, .digitacao = Telefone,
     .dica = "Digite aqui o nº do telefone."},
    {.nome = "CmdTelefoneR", .em = {3510, 3480, 420}, .caixa = Caixa::Botao,
     .dica = "Clique aqui p/ digitar mais nº de telefone."},
    {.nome = "TxtFax", .rotulo = {"Label11", "Fax.:", 4080, 600}, .em = {4680, 3480, 1800}, .caixa = Caixa::Mascara,
     .mascara = MaskedEdit::Telefone, .digitacao = Telefone, .dica = "Digite aqui o nº do fax."},
    {.nome = "TxtContato", .rotulo = {"Label12", "Contato....:", 240, 1400}, .em = {1680, 3840, 4500},
     .maximo = 30, .digitacao = SemBrancoInicial | NomeProprio,
     .dica = "Digite aqui o nome do contato c/ o fornecedor."},
    {.nome = "TxtEmail", .rotulo = {"Label13", "Email......:", 240, 1400}, .em = {1680, 4200, 4500}, .maximo = 30,
     .digitacao = SemBrancoInicial, .dica = "Digite aqui o email do fornecedor."},
    // The extra phones, edited in their own dialog; never shown on the form.
    {.nome = "TxtTelefoneT1", .em = {6120, 3480, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone},
    {.nome = "TxtTelefoneT2", .em = {6120, 3480, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone},
    {.nome = "TxtTelefoneT3", .em = {6120, 3480, 1080}, .caixa = Caixa::Mascara, .mascara = MaskedEdit::Telefone,
     .digitacao = Telefone},
};

} // namespace

class FrmFornecedor : public RegisterForm {
    Q_OBJECT
public:
    FrmFornecedor(AppContext &ctx, QWidget *parent);

    // The named routines of the register.
    void AbreTabela();
    void BuscaCodigo();
    void LimpaCampos() { limpaCampos(); }
    void LimpaCamposFoco() { limpaCamposFoco(); }
    void ChecaCnpj() { checaDocumento(Documento::Cnpj); }
    void ChecaCpf() { checaDocumento(Documento::Cpf); }

    QLineEdit *TxtCodigo, *TxtFornecedor, *TxtFantasia, *TxtInscricao, *TxtEndereco, *Txtcidade, *TxtBairro,
        *TxtContato, *TxtEmail;
    QLabel *LblEstado;
    MaskedEdit *txtCep, *TxtTelefone, *TxtFax, *TxtTelefoneT1, *TxtTelefoneT2, *TxtTelefoneT3, *TxtCnpj;
    QRadioButton *OptCnpj, *OptCpf;
    QToolButton *CmdPesquisa, *CmdPesquisa1, *CmdPesquisa2, *CmdTelefoneR;
    // The next code, as BuscaCodigo read it (0 when it could not be read).
    qint64 Codigo = 0;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void limpaCampos() override;
    void grava() override;
    void altera() override;
    void exclui() override;

private:
    Documento documento() const { return OptCpf->isChecked() ? Documento::Cpf : Documento::Cnpj; }
    Fornecedor fornecedor() const;
    void esvazia();
    QString proposta();
    void mostra(const Row &r, Caminho c);
    bool exigeFantasia();

    void entraCodigo();
    void enterCodigo();
    void saiCodigo();
    void enterNome();
    void pesquisaNome();
    void pesquisaBotao();
    DbResult<std::optional<Row>> buscaDevolvido(const QString &codigo);
    void escolheTipo(Documento d);
    void saiDocumento();
    void checaDocumento(Documento d);
    void telefonesExtras();

    BlocoEndereco *endereco_ = nullptr;
    // Set while the program clears or fills the boxes: the name box's emptying does
    // not clear the form then.
    bool limpando_ = false;
    // The digits of the document last tested (cgccpf).
    QString cgccpf_;
};

FrmFornecedor::FrmFornecedor(AppContext &ctx, QWidget *parent)
    : RegisterForm(ctx, parent, QStringLiteral("FrmFornecedor"), QStringLiteral("Cadastro de Fornecedores"))
{
    setSizeTwips(7800, 6240);
    moldura(120, 120, 7560, 4440); // its bottom line below the e-mail box
    criaCampos(kCampos);
    setMensagemGeometry(0, 4620, 7800, 255);
    const int folga = (7800 - 5 * 855) / 6;
    criaBotoes(folga, 5040, 855 + folga);
    setDica(this, QStringLiteral("Tela para cadastramento de fornecedores."));

    const TabelaCampos &c = campos();
    TxtCodigo = c.caixa<QLineEdit>(QStringLiteral("TxtCodigo"));
    TxtFornecedor = c.caixa<QLineEdit>(QStringLiteral("TxtFornecedor"));
    TxtFantasia = c.caixa<QLineEdit>(QStringLiteral("TxtFantasia"));
    TxtInscricao = c.caixa<QLineEdit>(QStringLiteral("TxtInscricao"));
    TxtEndereco = c.caixa<QLineEdit>(QStringLiteral("TxtEndereco"));
    Txtcidade = c.caixa<QLineEdit>(QStringLiteral("Txtcidade"));
    TxtBairro = c.caixa<QLineEdit>(QStringLiteral("TxtBairro"));
    TxtContato = c.caixa<QLineEdit>(QStringLiteral("TxtContato"));
    TxtEmail = c.caixa<QLineEdit>(QStringLiteral("TxtEmail"));
    LblEstado = c.caixa<QLabel>(QStringLiteral("LblEstado"));
    txtCep = c.caixa<MaskedEdit>(QStringLiteral("txtCep"));
    TxtTelefone = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefone"));
    TxtFax = c.caixa<MaskedEdit>(QStringLiteral("TxtFax"));
    TxtTelefoneT1 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefoneT1"));
    TxtTelefoneT2 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefoneT2"));
    TxtTelefoneT3 = c.caixa<MaskedEdit>(QStringLiteral("TxtTelefoneT3"));
    CmdPesquisa = c.botao(QStringLiteral("CmdPesquisa"));
    CmdPesquisa1 = c.botao(QStringLiteral("CmdPesquisa1"));
    CmdPesquisa2 = c.botao(QStringLiteral("CmdPesquisa2"));
    CmdTelefoneR = static_cast<QToolButton *>(c.widget(QStringLiteral("CmdTelefoneR")));
    for (MaskedEdit *m : {TxtTelefoneT1, TxtTelefoneT2, TxtTelefoneT3})
        m->hide();

    // The tax identity: two options and one box.
    OptCnpj = new QRadioButton(QStringLiteral("CNPJ/"), this);
    OptCnpj->setObjectName(QStringLiteral("OptCnpj"));
    OptCpf = new QRadioButton(QStringLiteral("CPF"), this);
    OptCpf->setObjectName(QStringLiteral("OptCpf"));
    TxtCnpj = caixaMascara(QStringLiteral("TxtCnpj"), MaskedEdit::Cnpj, 1680, 1320, tipo(Documento::Cnpj).largura);
    // The two options side by side from the captions' column, each as wide as its
    // caption, the second ending just before the box (which moves right when they
    // need the room), so neither caption is cut nor runs over the frame whatever
    // the font.
    {
        const int y = tw(1335), h = tw(285);
        const int wCpf = OptCpf->sizeHint().width(), wCnpj = OptCnpj->sizeHint().width();
        const int xCpf = qMax(tw(240) + wCnpj, TxtCnpj->x() - 2 - wCpf);
        OptCnpj->setGeometry(xCpf - wCnpj, y, wCnpj, h);
        OptCpf->setGeometry(xCpf, y, wCpf, h);
        TxtCnpj->move(qMax(TxtCnpj->x(), xCpf + wCpf + 2), TxtCnpj->y());
    }
    TxtCnpj->setAoEntrar(MaskedEdit::AoEntrar::CaretNoInicio);
    corFoco(TxtCnpj, 0, 0);
    OptCnpj->setChecked(true);
    setDica(OptCnpj, QStringLiteral("Clique aqui p/ habilitar a digitação do C.N.P.J. do fornecedor."));
    setDica(OptCpf, QStringLiteral("Clique aqui p/ habilitar a digitação do C.P.F. do fornecedor."));
    setDica(TxtCnpj, QStringLiteral("Digite aqui o nº do C.N.P.J. ou o C.P.F. do fornecedor."));
    connect(OptCnpj, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            escolheTipo(Documento::Cnpj);
    });
    connect(OptCpf, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            escolheTipo(Documento::Cpf);
    });
    for (QRadioButton *o : {OptCnpj, OptCpf})
        aoEnter(o, [this] { TxtCnpj->setFocus(); });
    aoEnter(TxtCnpj, [this] { TxtInscricao->setFocus(); });
    aoSair(TxtCnpj, [this] { saiDocumento(); });

    // The order of entry: the form's own, lookups last, the hidden phones after them.
    QList<QWidget *> ordem{TxtCodigo, TxtFornecedor, TxtFantasia, OptCnpj, OptCpf, TxtCnpj, TxtInscricao,
                           TxtEndereco, Txtcidade, TxtBairro, txtCep, TxtTelefone, CmdTelefoneR, TxtFax,
                           TxtContato, TxtEmail, CmdGravar, CmdAlterar, CmdExcluir, CmdLimpar, CmdFechar,
                           CmdPesquisa, CmdPesquisa1, CmdPesquisa2, TxtTelefoneT1, TxtTelefoneT2, TxtTelefoneT3};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // A supplier is typed corporate name first, then trade name, then the rest.
    exigePreenchido(TxtFantasia, TxtFornecedor);
    for (QWidget *w : std::initializer_list<QWidget *>{TxtCnpj, TxtInscricao, TxtEndereco, Txtcidade, TxtBairro,
                                                       txtCep, TxtTelefone, TxtFax, TxtContato, TxtEmail})
        exigePreenchido(w, TxtFantasia);

    // Code: entering starts a new supplier under the next code; a click empties the
    // box; Enter and leaving seek the code typed.
    aoEntrar(TxtCodigo, [this] { entraCodigo(); });
    aoClicar(TxtCodigo, [this] {
        if (mantemTela(TxtCodigo))
            return; // waiting for its code, or showing one proposed late: the screen stays
        setModo(Modo::Vazio);
        esvazia(); // the click gave the box the focus already
    });
    aoEnter(TxtCodigo, [this] { enterCodigo(); });
    aoSair(TxtCodigo, [this] { saiCodigo(); });

    // Corporate name: emptied, the form is cleared; Enter finds the name typed in
    // full, or opens the lookup on an empty box.
    aoMudar(TxtFornecedor, [this](const QString &t) {
        if (t.isEmpty() && !limpando_)
            limpa();
    });
    aoEnter(TxtFornecedor, [this] {
        if (TxtFornecedor->text().isEmpty())
            pesquisaNome();
        else
            enterNome();
    });
    connect(CmdPesquisa, &QToolButton::clicked, this, [this] { pesquisaBotao(); });

    // The plain fields.
    aoEnter(TxtFantasia, [this] { OptCnpj->setFocus(); });
    aoEnter(TxtInscricao, [this] { TxtEndereco->setFocus(); });
    aoEnter(TxtEndereco, [this] { Txtcidade->setFocus(); });
    aoEnter(TxtTelefone, [this] { TxtFax->setFocus(); });
    aoEnter(TxtFax, [this] { TxtContato->setFocus(); });
    aoEnter(TxtContato, [this] { TxtEmail->setFocus(); });
    aoMudar(TxtEmail, [this](const QString &t) {
        if (t != t.toLower()) {
            const int pos = TxtEmail->cursorPosition();
            TxtEmail->setText(t.toLower());
            TxtEmail->setCursorPosition(pos);
        }
    });
    aoEnter(TxtEmail, [this] { (CmdGravar->isEnabled() ? CmdGravar : CmdAlterar)->setFocus(); });
    connect(CmdTelefoneR, &QToolButton::clicked, this, [this] { telefonesExtras(); });

    // City, district, state and CEP.
    OpcoesEndereco o;
    o.perguntaCidade = QStringLiteral("Atenção!!! Esta cidade não está cadastra. Deseja cadastrar?");
    o.perguntaBairro = QStringLiteral("Atenção!!! Este bairro não está cadastro. Deseja cadastrar?");
    o.perguntaPendente = true;
    o.alternaApagar = true;
    o.confereAoSair = false;
    o.botaoEsvazia = true;
    o.aoAcharCidade = [this] { this->ctx().st.NomeCidade = Txtcidade->text(); };
    endereco_ = new BlocoEndereco(this,
                                  {.cidade = Txtcidade, .bairro = TxtBairro, .cep = txtCep, .estado = LblEstado,
                                   .botaoCidade = CmdPesquisa1, .botaoBairro = CmdPesquisa2, .depois = TxtTelefone,
                                   .depoisBairro = TxtBairro},
                                  {&endereco::buscaCidade, &endereco::buscaBairro, &endereco::completaCidade,
                                   &endereco::completaBairro},
                                  std::move(o));
    endereco_->antesDoBotao = [this] { return exigeFantasia(); };
    aoClicar(Txtcidade, [this] { escreve(Txtcidade, QString()); }); // the CEP and state with it
    txtCep->setAoEntrar(MaskedEdit::AoEntrar::CaretNaPosicao1);
    aoEnter(txtCep, [this] { TxtTelefone->setFocus(); });

    // Load: the start-up routine, the buttons off, the CEP preset, the tables.
    // The focus then starts in the code box, which proposes the next code.
    if (carrega({QStringLiteral("Fornecedores"), QStringLiteral("Cidade"), QStringLiteral("Bairro")}))
        entraCodigo();
    escreve(txtCep, CepVazio);
    TxtCodigo->setFocus();
    TxtCodigo->selectAll();
}

void FrmFornecedor::AbreTabela()
{
    if (!abreTabelas(ctx(), {QStringLiteral("Fornecedores"), QStringLiteral("Cidade"), QStringLiteral("Bairro")}))
        adia(this, &QDialog::reject);
}

void FrmFornecedor::BuscaCodigo()
{
    auto p = buscaCodigo(ctx());
    if (!p.ok())
        mostraErro(ctx(), p.status);
    Codigo = p.ok() ? p.value : 0;
}

// The option captions are underlined while they hold the focus.
bool FrmFornecedor::eventFilter(QObject *obj, QEvent *ev)
{
    if ((obj == OptCnpj || obj == OptCpf) && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
        auto *o = static_cast<QRadioButton *>(obj);
        QFont f = o->font();
        f.setUnderline(ev->type() == QEvent::FocusIn);
        o->setFont(f);
    }
    return RegisterForm::eventFilter(obj, ev);
}

// ---------------------------------------------------------------- clearing

// Every box to its empty value, the CNPJ chosen; the focus is not moved.
void FrmFornecedor::esvazia()
{
    limpando_ = true;
    campos().limpa();
    OptCnpj->setChecked(true);
    escolheTipo(Documento::Cnpj);
    escreve(TxtCnpj, QString());
    limpando_ = false;
}

void FrmFornecedor::limpaCampos()
{
    esvazia();
    focaEntrando(TxtCodigo);
}

// ---------------------------------------------------------------- record

Fornecedor FrmFornecedor::fornecedor() const
{
    Fornecedor f;
    f.codigo = TxtCodigo->text();
    f.fornecedor = TxtFornecedor->text();
    f.fantasia = TxtFantasia->text();
    f.endereco = TxtEndereco->text();
    f.bairro = TxtBairro->text();
    f.cidade = Txtcidade->text();
    f.uf = LblEstado->text();
    f.cep = txtCep->texto();
    f.documento = documento();
    f.numeroDocumento = TxtCnpj->texto();
    f.inscricao = TxtInscricao->text();
    f.telefone = TxtTelefone->texto();
    f.fax = TxtFax->texto();
    f.contato = TxtContato->text();
    f.email = TxtEmail->text();
    f.telefoneT1 = TxtTelefoneT1->texto();
    f.telefonet2 = TxtTelefoneT2->texto();
    f.telefonet3 = TxtTelefoneT3->texto();
    return f;
}

// The next free code for the code box; a failed read is reported and proposes nothing.
// One read: the next code, kept in Codigo. A failed read is said once, and nothing
// is proposed.
QString FrmFornecedor::proposta()
{
    BuscaCodigo();
    return codigos().cabe(Codigo) ? codigos().formata(Codigo) : QString();
}

// A stored supplier onto the screen as the path copies it; its city and district
// are shown as stored, never completed. Carregando is 1 meanwhile.
void FrmFornecedor::mostra(const Row &r, Caminho c)
{
    ctx().st.Carregando = 1;
    limpando_ = true;
    {
        BlocoEndereco::Mostrando mostrando(*endereco_);
        for (const Escrita &e : copiaParaTela(r, c)) {
            if (e.controle == u"OptCnpj" || e.controle == u"OptCpf") {
                QRadioButton *o = e.controle == u"OptCnpj" ? OptCnpj : OptCpf;
                o->setChecked(true);
                escolheTipo(o == OptCnpj ? Documento::Cnpj : Documento::Cpf);
            } else if (e.controle == u"LblEstado") {
                LblEstado->setText(e.texto);
            } else if (auto *box = findChild<QLineEdit *>(e.controle)) {
                escreve(box, e.texto);
            }
        }
    }
    limpando_ = false;
    ctx().st.Carregando = 0;
    setModo(Modo::Existente);
}

void FrmFornecedor::grava()
{
    if (!permite(ctx().st.PermiteGravar))
        return;
    // No code left: said before anything else, the screen kept.
    auto p = proximoCodigo(ctx());
    if (!p.ok())
        return mostraErro(ctx(), p.status);
    if (p.value.isEmpty())
        return mostraErro(ctx(), codigos().esgotados());
    if (!checaExigidos())
        return;
    // Always stored under the next free code. A failed store is reported (and may be
    // tried again); a store that did not happen hands nothing back and leaves the
    // boxes as typed.
    const Fornecedor f = fornecedor();
    QString codigo;
    // Named by the code its try took; found stored, that code is handed back.
    const Resultado r = repeteGravacao(
        [&] {
            return gravaNomeadaDoDono(
                ctx(), this, {QString(), nomeDoRegistro(QStringLiteral("fornecedor"), TxtCodigo->text(), {}, f.fornecedor)},
                [&](QString &nome) {
                    const Resultado g = gravaFornecedor(ctx(), f, codigo);
                    nome = nomeDoRegistro(QStringLiteral("fornecedor"), codigo, {}, f.fornecedor);
                    return g;
                },
                codigo);
        },
        [this](const DbStatus &st) { return tentaGravarDeNovo(ctx(), st); });
    if (r.desfecho == Desfecho::Falhou)
        return;
    if (r.desfecho == Desfecho::Recusado) {
        recusa(QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um fornecedor já cadastrado no sistema "
                              "com outro código. VERIFIQUE!!!"),
               true);
        limpaCampos();
        setModo(Modo::Vazio);
        return;
    }
    escreve(TxtCodigo, codigo);
    ctx().st.CodFornecedor = codigo;
    limpaCampos();
    setModo(Modo::Vazio);
}

void FrmFornecedor::altera()
{
    if (!permite(ctx().st.PermiteAlterar))
        return;
    if (!checaExigidos())
        return;
    const Fornecedor f = fornecedor();
    // An earlier alteration whose outcome was not known is settled first: this one
    // found done goes on as altered now.
    const Resultado r = gravaDoDono(ctx(), this, [&] { return alteraFornecedor(ctx(), f); },
                                    {.nome = nomeDoRegistro(QStringLiteral("fornecedor"), f.codigo, {}, f.fornecedor),
                                     .chave = {},
                                     .tipo = TipoGravacao::Alteracao});
    switch (r.desfecho) {
    case Desfecho::Falhou:
        // Locked, deleted meanwhile, refused or not known: said; the boxes stay as
        // typed.
        mostraErro(ctx(), r.status);
        return;
    case Desfecho::Recusado:
        recusa(QStringLiteral("Atenção!!! Você esta tentando gravar o nome de um fornecedor já cadastrado no sistema "
                              "com outro código. VERIFIQUE!!!"),
               true);
        break;
    case Desfecho::NaoEncontrado:
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar ou modificar o codigo e tentar fazer "
                              "modificações ou exclusão no mesmo registro."));
        break;
    case Desfecho::Feito:
        ctx().st.CodFornecedor = f.codigo;
        break;
    }
    limpaCampos();
    setModo(Modo::Vazio);
}

// A supplier that payables still name can be deleted; they keep its code.
void FrmFornecedor::exclui()
{
    if (!permite(ctx().st.PermiteExcluir))
        return;
    if (!confirmaExclusao()) {
        setModo(Modo::Vazio);
        limpaCamposFoco();
        return;
    }
    if (TxtCodigo->text().isEmpty()) {
        recusa(QStringLiteral("OPERAÇÃO ILEGAL. Você não pode apagar o codigo e tentar fazer modificações ou exclusão "
                              "no mesmo registro."));
    } else {
        const Resultado r = excluiFornecedor(ctx(), TxtCodigo->text());
        if (r.desfecho == Desfecho::Falhou)
            mostraErro(ctx(), r.status);
    }
    setModo(Modo::Vazio);
    limpaCamposFoco();
}

// ---------------------------------------------------------------- code and name

// Entering the code box drops the supplier shown and proposes the next code; a box
// waiting for its code, or showing one proposed late, keeps the screen
// (entraSemRecomecar).
void FrmFornecedor::entraCodigo()
{
    if (entraSemRecomecar(TxtCodigo, [this] { return proposta(); }))
        return;
    esvazia();
    propoe(TxtCodigo, proposta());
    setModo(Modo::Vazio);
    if (TxtCodigo->hasFocus())
        TxtCodigo->selectAll();
}

void FrmFornecedor::enterCodigo()
{
    // The code proposed, untouched, is worked out again: another workstation may
    // have stored a supplier under it since, which is not this one's to show.
    const bool renovada = renovaProposta(TxtCodigo, [this] { return proposta(); });
    if (renovada || TxtCodigo->text().isEmpty()) {
        if (!renovada)
            propoe(TxtCodigo, proposta());
        // No code proposed (the read failed, said already): the focus stays in the box.
        if (TxtCodigo->text().isEmpty())
            return;
        setModo(Modo::Novo);
        TxtFornecedor->setFocus();
        return;
    }
    escreve(TxtCodigo, codigos().formata(TxtCodigo->text()));
    auto r = buscaPorCodigo(ctx(), TxtCodigo->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        mostra(*r.value, Caminho::EnterCodigo);
    else
        setModo(Modo::Novo);
    TxtFornecedor->setFocus();
}

// Leaving settles the code: empty, or above the next free code, it becomes the next
// free code; a free code below it stays (a new supplier); a stored one is shown.
void FrmFornecedor::saiCodigo()
{
    if (renovaProposta(TxtCodigo, [this] { return proposta(); })) {
        setModo(Modo::Novo);
        return;
    }
    const QString codigo = codigos().formata(TxtCodigo->text());
    if (codigo != TxtCodigo->text())
        escreve(TxtCodigo, codigo);
    auto p = proximoCodigo(ctx());
    if (!p.ok())
        return mostraErro(ctx(), p.status);
    if (codigo.isEmpty() || (!p.value.isEmpty() && codigo > p.value)) {
        propoe(TxtCodigo, p.value);
        setModo(Modo::Novo);
        return;
    }
    auto r = buscaPorCodigo(ctx(), codigo);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value)
        mostra(*r.value, Caminho::SaiCodigo);
    else
        setModo(Modo::Novo);
}

// Enter on a corporate name typed in full: the supplier of that name is shown
// under its code, the name kept as typed. A name not stored is the new supplier's,
// unless no code is given.
void FrmFornecedor::enterNome()
{
    auto r = buscaPorNome(ctx(), TxtFornecedor->text());
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (r.value) {
        mostra(*r.value, Caminho::EnterNome);
        TxtFantasia->setFocus();
        return;
    }
    if (!TxtCodigo->text().isEmpty())
        return TxtFantasia->setFocus();
    recusa(QStringLiteral("Atenção!!! Você deve preencher o codigo do fornecedor de um registro novo."));
    escreve(TxtFornecedor, QString()); // the form cleared
    escreve(TxtCodigo, QString());
    TxtCodigo->setFocus();
}

// The code the lookup handed back, into the code box and sought.
DbResult<std::optional<Row>> FrmFornecedor::buscaDevolvido(const QString &codigo)
{
    escreve(TxtCodigo, codigo);
    return buscaPorCodigo(ctx(), codigo);
}

// Enter in the empty name box: the lookup, on the code and name emptied.
void FrmFornecedor::pesquisaNome()
{
    limpando_ = true;
    escreve(TxtCodigo, QString());
    escreve(TxtFornecedor, QString());
    limpando_ = false;
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaFornecedor"),
                    .variavel = &AppState::CodFornecedor,
                    .busca = [this](const QString &k) { return buscaDevolvido(k); },
                    .aoAchar = [this](const QString &, const Row &r) { mostra(r, Caminho::PesquisaNome); },
                    .focoAchou = TxtFantasia,
                    .focoVazia = TxtCodigo});
}

// The lookup button: the form cleared first.
void FrmFornecedor::pesquisaBotao()
{
    esvazia();
    setModo(Modo::Vazio);
    devolve(ctx(), {.formulario = QStringLiteral("PesquisaFornecedor"),
                    .variavel = &AppState::CodFornecedor,
                    .busca = [this](const QString &k) { return buscaDevolvido(k); },
                    .aoAchar = [this](const QString &, const Row &r) { mostra(r, Caminho::BotaoPesquisa); },
                    .focoAchou = TxtFornecedor,
                    .focoVazia = TxtCodigo});
}

// ---------------------------------------------------------------- tax identity

// The option chosen gives the box its mask and width; what it holds is not tested.
void FrmFornecedor::escolheTipo(Documento d)
{
    const TipoDocumento &t = tipo(d);
    if (TxtCnpj->vazio() != t.vazio)
        TxtCnpj->setMascara(QString::fromLatin1(t.mascara));
    place(TxtCnpj, 1680, 1320, t.largura, 315);
}

// Leaving the document box tests its check digits: a wrong one asks whether to keep
// it; a document kept (not the empty box) is sought among the other suppliers'.
// A box only passed through on the way to the trade name is not tested.
void FrmFornecedor::saiDocumento()
{
    if (TxtFantasia->text().isEmpty())
        return;
    const Documento d = documento();
    const TipoDocumento &t = tipo(d);
    const QString texto = TxtCnpj->texto();
    cgccpf_ = digitosDocumento(texto, d);
    if (documentoValido(texto, d)) {
        if (texto != t.vazio)
            checaDocumento(d);
        return;
    }
    if (msg(ctx(), 68, t.pergunta, true) == Resp::Yes) {
        if (texto != t.vazio)
            checaDocumento(d);
        return;
    }
    escreve(TxtCnpj, t.vazio);
    TxtCnpj->setFocus();
}

// ChecaCnpj, ChecaCpf: a document another supplier holds brings that supplier onto
// the screen, the document and its option kept.
void FrmFornecedor::checaDocumento(Documento d)
{
    auto r = buscaPorDocumento(ctx(), TxtCnpj->texto(), d);
    if (!r.ok())
        return mostraErro(ctx(), r.status);
    if (!r.value || r.value->text(QStringLiteral("codigo")) == TxtCodigo->text())
        return;
    msg(ctx(), 16, tipo(d).duplicado, true);
    mostra(*r.value, Caminho::Duplicado);
}

// ---------------------------------------------------------------- address, phones

bool FrmFornecedor::exigeFantasia()
{
    if (!TxtFantasia->text().isEmpty())
        return true;
    TxtFantasia->setFocus();
    return false;
}

void FrmFornecedor::telefonesExtras()
{
    if (!exigeFantasia())
        return;
    const QStringList t = editaTelefones(ctx(), QStringLiteral("FrmTelefoneF"),
                                         {TxtTelefoneT1->texto(), TxtTelefoneT2->texto(), TxtTelefoneT3->texto()});
    escreve(TxtTelefoneT1, t.value(0));
    escreve(TxtTelefoneT2, t.value(1));
    escreve(TxtTelefoneT3, t.value(2));
    TxtFax->setFocus();
}

KELMO_FORM(FrmFornecedor);

} // namespace kelmo

#include "FrmFornecedor.moc"
