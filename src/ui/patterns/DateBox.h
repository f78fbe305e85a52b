#pragma once
#include "core/Validacoes.h"
#include "ui/patterns/MaskedEdit.h"
#include <functional>
#include <initializer_list>

namespace kelmo {

struct AppContext;

// The masked date box "__/__/____" of the registers and working forms.
// - F2: the calendar opens (escolheData), then the box takes the date picked and the
//   focus moves on; closing the calendar without a pick leaves the box as it was.
// - Enter in an empty box of the registration kind gives today, Ctrl+Enter the first
//   day of the current month; then the focus moves on. In a birth date Enter only
//   moves on.
// - Leaving a box that is not the empty mask runs the validation; a text refused is
//   reported ("Data inválida. ..."), the box is reset to the empty mask and takes
//   the focus again.
class DateBox : public MaskedEdit {
    Q_OBJECT
public:
    enum class Tipo { Cadastro, Nascimento };
    // Who reports a refused text: the box, or the validation itself (ValidaData does).
    enum class Aviso { DaCaixa, DoValidador };
    // Completes and checks the text in place; true when it is a date.
    using Validador = std::function<bool(QString &)>;

    static constexpr const char *Vazia = "__/__/____";

    DateBox(AppContext &ctx, QWidget *parent = nullptr, Tipo tipo = Tipo::Cadastro);

    void setValidador(Validador v, Aviso aviso = Aviso::DaCaixa);
    // Where the focus goes after Enter and F2 (default: the next control in tab order).
    void setProximo(std::function<void()> fn) { proximo_ = std::move(fn); }
    // What Ctrl+Enter does instead (a form's own lookup of the dates it stores).
    void setCtrlEnter(std::function<void()> fn) { ctrlEnter_ = std::move(fn); }
    // Where the focus goes after a date picked in the calendar (default: as after Enter).
    void setAposCalendario(std::function<void()> fn) { aposCalendario_ = std::move(fn); }
    // F2 left to the form, which opens the calendar through its function keys and
    // then hands the box the date (the report forms); the box's calendar() stays.
    void setF2DoFormulario(bool sim) { f2DoFormulario_ = sim; }

    // The check run on leaving; public so that a form can run it before it saves.
    bool valida();
    // F2 and the form's calendar button: the calendar opens; a date picked goes into
    // the box and the focus moves on, otherwise the focus comes (back) to the box.
    void calendario();

private:
    void segue();
    AppContext &ctx_;
    Tipo tipo_;
    Validador validador_;
    Aviso aviso_ = Aviso::DaCaixa;
    std::function<void()> proximo_;
    std::function<void()> ctrlEnter_;
    std::function<void()> aposCalendario_;
    bool f2DoFormulario_ = false;
};

// Opens the calendar with `DataCalendario` emptied first, so that a calendar closed
// without a pick (Esc) hands back nothing rather than an earlier pick; the date
// picked ("dd/mm/yyyy") or "".
QString escolheData(AppContext &ctx);

// The check a save makes of a date box it takes, before anything is written: the
// empty mask passes (the form's own check of an empty box applies) and so does a
// whole date (dataInteira). A text partly typed, or one that is no date, is refused:
// `mensagem` (style 16, with a beep), then `foca` (by default the focus goes to the
// box). The box keeps what was typed and nothing else on the screen changes.
using FocaCaixa = std::function<void(QWidget *)>;
bool exigeDataInteira(AppContext &ctx, MaskedEdit *caixa, const QString &mensagem = AvisoDataInvalida,
                      const FocaCaixa &foca = {});
// The same for several boxes in order; the first one refused ends the check.
bool exigeDatasInteiras(AppContext &ctx, std::initializer_list<MaskedEdit *> caixas,
                        const QString &mensagem = AvisoDataInvalida, const FocaCaixa &foca = {});

} // namespace kelmo
