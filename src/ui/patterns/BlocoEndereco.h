#pragma once
#include "data/Database.h"
#include <QObject>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelmo {

struct AppContext;
class FormBase;
class MaskedEdit;
class TypeAhead;

// The address rules the block works with (the address registers' rules, handed in
// by the register that holds the address).
struct RegrasEndereco {
    DbResult<std::optional<Row>> (*buscaCidade)(AppContext &, const QString &municipio) = nullptr;
    DbResult<std::optional<Row>> (*buscaBairro)(AppContext &, const QString &cidade, const QString &bairro) = nullptr;
    std::optional<QString> (*completaCidade)(AppContext &, const QString &digitado) = nullptr;
    std::optional<QString> (*completaBairro)(AppContext &, const QString &cidade, const QString &digitado) = nullptr;
};

// The boxes of an address, built by the register's field table.
struct CaixasEndereco {
    QLineEdit *cidade = nullptr;
    QLineEdit *bairro = nullptr; // none: an address of a city alone
    MaskedEdit *cep = nullptr;
    QLabel *estado = nullptr;
    QAbstractButton *botaoCidade = nullptr;
    QAbstractButton *botaoBairro = nullptr;
    // Where the focus goes when the lookup opened by Enter in the empty city or
    // district box hands nothing back (the box after the address).
    QWidget *depois = nullptr;
    // The same for the district's lookup opened by Enter (none: `depois`).
    QWidget *depoisBairro = nullptr;
};

// Where a register's city box departs from the usual one.
struct OpcoesEndereco {
    QString perguntaCidade = QStringLiteral("Atenção!!! Esta cidade não está cadastrada. Deseja cadastrar?");
    QString perguntaBairro = QStringLiteral("Atenção!!! Este bairro não está cadastrado. Deseja cadastrar?");
    bool perguntaPendente = false; // both asked through the pending question (with a beep), else style 36
    bool alternaApagar = false;    // Backspace and Delete flip the completion's stop (else set it)
    // Leaving the city or district checks it and hands over its CEP and state; when
    // off, a city or district found by Enter, its lookup or its register hands them
    // over at once.
    bool confereAoSair = true;
    bool cadastroComDigitado = false; // the city register opens on the name typed
    // The city button empties the city, district, CEP and state first; the district
    // button the district and CEP.
    bool botaoEsvazia = false;
    // A city found by Enter, its lookup, its register or the button (after it is shown).
    std::function<void()> aoAcharCidade;
};

// The city, district, CEP and state of a register that holds an address:
// - city and district complete what is typed from the registered names (the
//   districts of the city typed); Backspace and Delete stop the completion;
//   emptying the city resets the CEP to "0__.___-___" and empties the state;
// - Enter in the empty city or district box opens its lookup, Enter on a name not
//   registered asks whether to register it ("Atenção!!! Esta cidade não está
//   cadastrada. Deseja cadastrar?", style 36), the box emptied either way;
// - leaving either box on a name not registered warns and keeps the text; a
//   registered one hands over its CEP (unless stored as an empty mask) and the
//   city its state;
// - the lookup buttons of the city and the district;
// - no district before the city.
// A found city sends the focus to the district, or to the CEP where there is none.
class BlocoEndereco : public QObject {
    Q_OBJECT
public:
    BlocoEndereco(FormBase *form, const CaixasEndereco &caixas, const RegrasEndereco &regras,
                  OpcoesEndereco opcoes = {});

    // Runs before a lookup button does anything; false stops it (the register's
    // "name first" rule).
    std::function<bool()> antesDoBotao;

    // While an object of this class lives, what the program writes into the city and
    // district (a stored record shown) is shown as it is, never completed.
    class Mostrando {
    public:
        explicit Mostrando(BlocoEndereco &b);
        ~Mostrando();
        Mostrando(const Mostrando &) = delete;
        Mostrando &operator=(const Mostrando &) = delete;
    private:
        BlocoEndereco &b_;
    };

private:
    AppContext &ctx() const;
    void tomaCep(const Value &cep);
    void tomaCidade(const Row &c);
    QWidget *depoisDaCidade() const;
    void saiCidade();
    void saiBairro();
    void enterBairro();
    void pesquisaCidade();
    void pesquisaBairro(bool botao);
    DbResult<std::optional<Row>> buscaBairro(const QString &bairro) const;

    FormBase *form_;
    CaixasEndereco c_;
    RegrasEndereco r_;
    OpcoesEndereco o_;
    TypeAhead *completaCidade_ = nullptr, *completaBairro_ = nullptr;
};

} // namespace kelmo
