#pragma once
#include "core/Compasso.h"
#include "data/Database.h"
#include "data/Value.h"
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace kelmo {
struct AppContext;
struct PlatformContext;
class ImpressaoTexto;
}

// The fee receipt: a 45-column ticket in ESC/P for the text printer "lpt1", and the
// printer's bell after it. No widget: the fee list calls these, and the tests read
// the exact bytes through the recording devices.
namespace kelmo::mensalidades {

constexpr int ColunasRecibo = 45;
constexpr const char *DispositivoRecibo = "lpt1";

// The horizontal skip (ESC f 0 k) before a centred text of that many characters:
// (45 - L) / 2, a half going to the even neighbour. Never below 0, never above 255.
int saltoCentrado(qsizetype caracteres);
// The same before a double-width heading, whose letters take 1.98 columns each:
// (45 - 1.98 L) / 2.
int saltoExpandido(qsizetype caracteres);

// A Config.ini value sent as one byte (Programa/Desvio, Programa/Ejecao): the
// number rounded (a half to the even neighbour), held within 0 to 255; a text that
// is not a number counts as 0, like the missing key.
int byteDeConfig(const QString &texto);

// The amount in words for the receipt, in capitals, cut into pieces of 45
// characters without regard to words; no piece for an amount that has no words.
QStringList extensoEmLinhas(const Value &valor);

// What the ticket prints, read from the fee, the default company, the member and
// Config.ini. Empty fields are "".
struct DadosRecibo {
    QString codigo;      // "000123"
    Value valor;         // the fee's amount (Null when it has none)
    QDate vencimento;
    QString abreviacao, endereco, telefone, cidade, uf, razaoSocial, cgc;
    QString aluno;       // the member's name
    int desvio = 0;      // left margin in columns
    int ejecao = 0;      // lines fed at the end
    QDateTime agora;     // the moment of printing
};

// Reads what the receipt of a fee prints. Nullopt when there is nothing to print: no
// fee of that code, or no default company (then `semEmpresa`, when given, takes why
// and where to register it). A fee whose member is no longer stored prints with an
// empty name. A failed read comes back as the failure.
DbResult<std::optional<DadosRecibo>> dadosRecibo(AppContext &ctx, const QString &codigo,
                                                 QString *semEmpresa = nullptr);

// Writes the whole ticket into the job, control codes included.
void escreveRecibo(ImpressaoTexto &job, const DadosRecibo &d);

// What paces the bell: the shared repeating timer.
using Temporizador = Compasso;
using TemporizadorQt = CompassoQt;

// The printer's bell after a receipt: one BEL byte sent to the device `vezes` times,
// each as a job of its own, the first at once and the others `intervaloMs` apart,
// paced by the timer, so the program keeps running meanwhile. `terminou` comes one
// interval after the last bell, or at once after a bell the device refused (its
// message shown once, by the text-device layer).
class Campainha : public QObject {
    Q_OBJECT
public:
    Campainha(PlatformContext &ctx, QString dispositivo, std::shared_ptr<Temporizador> temporizador,
              int vezes = 10, int intervaloMs = 300, QObject *parent = nullptr);
    ~Campainha() override;
    void inicia();
    // Stops the bell where it is, without `terminou`.
    void para() { temporizador_->para(); }
    int tocadas() const { return tocadas_; }
    bool ativa() const { return temporizador_->ativo(); }

signals:
    void terminou();

private:
    void passo();
    bool toca();
    void termina();
    PlatformContext &ctx_;
    QString dispositivo_;
    std::shared_ptr<Temporizador> temporizador_;
    int vezes_;
    int intervaloMs_;
    int tocadas_ = 0;
};

} // namespace kelmo::mensalidades
