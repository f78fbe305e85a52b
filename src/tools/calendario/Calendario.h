#pragma once
#include <QDate>
#include <QString>

namespace kelmo {

// The month grid of the calendar date picker: 6 rows of 7 cells, Sunday first,
// holding only the days of the shown month, and the selected day in it.
class Calendario {
public:
    enum class Direcao { Cima, Baixo, Esquerda, Direita };
    static constexpr int Celulas = 42;
    static constexpr int AnoMinimo = 1900, AnoMaximo = 2100;

    // A date from year, month and day with overflow carried forward: month 0 is
    // December of the year before, 31 January plus one month is 3 March.
    static QDate dataSerial(int ano, int mes, int dia);

    // MostraData: shows the month of the date and selects its day. Years beyond
    // 2100 wrap to 1900 and years before 1900 to 2100, month and day kept.
    void mostraData(const QDate &data);
    void selecionaDia(int dia);          // within the shown month
    void moveSelecao(Direcao d);         // arrow keys
    int proximaCelula(int celula, int passo) const;

    // Changing month or year keeps the selected day by the overflow rule.
    void mudaMes(int delta) { mostraData(dataSerial(ano_, mes_ + delta, dia_)); }
    void mudaAno(int delta) { mostraData(dataSerial(ano_ + delta, mes_, dia_)); }
    void escolheMes(int mes) { mostraData(dataSerial(ano_, mes, dia_)); }
    void escolheAno(int ano) { mostraData(dataSerial(ano, mes_, dia_)); }

    int dia() const { return dia_; }
    int mes() const { return mes_; }
    int ano() const { return ano_; }
    QDate data() const { return QDate(ano_, mes_, dia_); }
    int primeiroDiaSemana() const { return primeiro_; } // 1 = Sunday .. 7 = Saturday
    int ultimoDia() const;
    int celulaDoDia(int dia) const { return dia + primeiro_ - 2; }
    // The day a cell shows, 0 for an empty cell.
    int diaDaCelula(int celula) const;
    // "dd/mm/yyyy" of the selected date.
    QString texto() const;
    // Weekday name of the selected date ("Domingo" .. "Sábado").
    QString diaSemana() const;

    static QString nomeMes(int mes);      // "Janeiro" .. "Dezembro"
    static int diaSemanaDe(const QDate &d); // 1 = Sunday .. 7 = Saturday

private:
    int dia_ = 1, mes_ = 1, ano_ = 2000, primeiro_ = 7;
};

} // namespace kelmo
