/*
 * Holds the date shown by a month calendar and converts between grid cells and days. mostraData
 * sets the year, month and day together with the weekday of the 1st, on which diaDaCelula and
 * through it the arrow moves rely, so a change of month has to go through it.
 */
#include "tools/calendario/Calendario.h"

namespace kelmo {

QDate Calendario::dataSerial(int ano, int mes, int dia)
{
    // Month 0 is December of the year before, 13 January of the year after.
    const int m0 = mes - 1;
    // Rounds down for negative values too, where plain division would round toward zero: month 0
    // gives m0 = -1 and -((1 + 11) / 12) = -1 year.
    const int anos = m0 >= 0 ? m0 / 12 : -((-m0 + 11) / 12);
    const QDate primeiro(ano + anos, m0 - anos * 12 + 1, 1);
    return primeiro.addDays(dia - 1);
}

int Calendario::diaSemanaDe(const QDate &d)
{
    return d.dayOfWeek() % 7 + 1; // Qt: Monday 1 .. Sunday 7
}

void Calendario::mostraData(const QDate &data)
{
    int ano = data.year();
    if (ano > AnoMaximo)
        ano = AnoMinimo;
    else if (ano < AnoMinimo)
        ano = AnoMaximo;
    ano_ = ano;
    mes_ = data.month();
    // The day is kept; a 29 February landing on a common year runs on into March.
    const QDate d = dataSerial(ano_, mes_, data.day());
    mes_ = d.month();
    dia_ = d.day();
    primeiro_ = diaSemanaDe(QDate(ano_, mes_, 1));
}

int Calendario::ultimoDia() const
{
    return QDate(ano_, mes_, 1).daysInMonth();
}

int Calendario::diaDaCelula(int celula) const
{
    // Cells count from 0 and weekdays from 1 for Sunday. If the 1st is a Wednesday, primeiro_ is
    // 4, so cell 3 gives day 1 and cell 2 gives 0, no day.
    const int d = celula - primeiro_ + 2;
    return d >= 1 && d <= ultimoDia() ? d : 0;
}

void Calendario::selecionaDia(int dia)
{
    if (dia >= 1 && dia <= ultimoDia())
        dia_ = dia;
}

int Calendario::proximaCelula(int celula, int passo) const
{
    // Skips blank cells and wraps at both ends, so a step right from the last day reaches the 1st.
    // Started on a cell with a day, the loop ends there at the latest.
    do {
        celula += passo;
        if (celula < 0)
            celula += Celulas;
        else if (celula > Celulas - 1)
            celula -= Celulas;
    } while (diaDaCelula(celula) == 0);
    return celula;
}

void Calendario::moveSelecao(Direcao d)
{
    int passo = 0;
    switch (d) {
    case Direcao::Cima: passo = -7; break;
    case Direcao::Baixo: passo = 7; break;
    case Direcao::Esquerda: passo = -1; break;
    case Direcao::Direita: passo = 1; break;
    }
    selecionaDia(diaDaCelula(proximaCelula(celulaDoDia(dia_), passo)));
}

QString Calendario::texto() const
{
    return QStringLiteral("%1/%2/%3").arg(dia_, 2, 10, QChar(u'0')).arg(mes_, 2, 10, QChar(u'0')).arg(ano_, 4, 10,
                                                                                                      QChar(u'0'));
}

QString Calendario::diaSemana() const
{
    static const char *const nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return QString::fromUtf8(nomes[diaSemanaDe(data()) - 1]);
}

QString Calendario::nomeMes(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? QString::fromUtf8(nomes[mes - 1]) : QString();
}

} // namespace kelmo
