#pragma once
// The programme ticket: a 45-column strip printed on the ticket printer "COM1"
// with the gym's heading, the member, the plan and letter, the last load test, the
// rest intervals, the notes, the exercises in sheet order, the fee due day and the
// moment of printing. Accented letters go out as the printer's ABICOMP codes.
#include "data/Value.h"
#include "gym/alunos/ProgramaAlunoRegras.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>

namespace kelmo {
struct AppContext;
}

namespace kelmo::programas {

// Everything the ticket prints, gathered before the device is opened.
struct DadosTicket {
    QString abreviacao, endereco, telefone, cidade, uf; // the default company
    QString nome;                                        // the member
    QString descPlano, sequencia;
    QDate ultimoTcm; // invalid when the member has no load test
    QString interSerie, interAparelho, observacao;
    struct Exercicio {
        QString descricao;
        Value serie, repeticao, carga; // Null when blank
        QString tempo, observacao;
    };
    QList<Exercicio> exercicios;
    Value diaVencimento; // Null when not set
    QDateTime momento;
    int ejecao = 0; // line feeds after the last line
};

// The ticket's bytes.
QByteArray MontaTicket(const DadosTicket &d);

// The left offset that centres a text of `largura` columns on the 45-column line:
// (45 - largura) / 2 rounded to the nearest whole number, halves to the even one;
// never below 0.
int recuo(double largura);
// Upper case for Windows-1252 bytes, one byte for one byte: ASCII and Latin-1
// letters; the printer codes 161..223 that the conversion puts in are left as they are.
QByteArray maiusculas(const QByteArray &cp1252);

// FrmPrograma.Imprimir: prints programme `codigo` ("000000") on "COM1".
// - No programme: NaoImpresso, nothing printed.
// - No row of the default company: Falha with why and where to register it,
//   nothing printed.
// - A blocked member with `verMsg`: the question, then the manager authorisation,
//   which raises the level only for this print; a refusal gives NaoImpresso. With
//   `verMsg` false no box is shown and the ticket prints.
// - A database, setting or device failure: Falha with its text, the device closed,
//   no box shown (the caller tells the user).
alunos::ImpressaoPrograma Imprimir(AppContext &ctx, const QString &codigo, bool verMsg);

} // namespace kelmo::programas
