/*
 * Gives list lines a batch at a time through one interface, whether the records are already in
 * memory (DeRegistros), the lines are (DeLinhas), or rows are still to be read through a
 * LeituraEmLotes (EmLotes). The caller repeats mais until acabou, looking at the status of each
 * batch; todasAsLinhas is that loop. EmLotes can also jump to a line by its opening text,
 * splitting itself into the part before it and a new source from that line on. The four fonte
 * functions near the end choose the class.
 */
#include "core/FonteLinhas.h"
#include <limits>

namespace kelmo {

namespace {

class DeRegistros : public FonteLinhas {
public:
    DeRegistros(DbResult<QList<Row>> r, LinhaDoRegistro linha) : r_(std::move(r)), linha_(std::move(linha)) {}
    DbResult<QStringList> mais(int n) override
    {
        DbResult<QStringList> out;
        // The status of the finished read goes out with the first batch only; later batches keep
        // the default one.
        if (!dito_) {
            out.status = r_.status;
            dito_ = true;
        }
        const qsizetype fim = std::min<qsizetype>(r_.value.size(), proxima_ + std::max(0, n));
        out.value.reserve(fim - proxima_);
        for (; proxima_ < fim; ++proxima_)
            out.value << linha_(r_.value[proxima_]);
        return out;
    }
    // dito_ is required so that an empty or failed read is not over before its status has been
    // handed out.
    bool acabou() const override { return dito_ && proxima_ >= r_.value.size(); }
    qsizetype total() const override { return r_.value.size(); }

private:
    DbResult<QList<Row>> r_;
    LinhaDoRegistro linha_;
    qsizetype proxima_ = 0;
    bool dito_ = false;
};

class DeLinhas : public FonteLinhas {
public:
    explicit DeLinhas(DbResult<QStringList> l) : l_(std::move(l)) {}
    DbResult<QStringList> mais(int n) override
    {
        DbResult<QStringList> out;
        if (!dito_) {
            out.status = l_.status;
            dito_ = true;
        }
        // A negative n takes nothing; passed on as it is, -1 would make mid take all the rest.
        out.value = l_.value.mid(proxima_, std::max(0, n));
        proxima_ += out.value.size();
        return out;
    }
    bool acabou() const override { return dito_ && proxima_ >= l_.value.size(); }
    qsizetype total() const override { return l_.value.size(); }

private:
    DbResult<QStringList> l_;
    qsizetype proxima_ = 0;
    bool dito_ = false;
};

// A record makes one line (`linha`) or several (`linhas`).
class EmLotes : public FonteLinhas {
public:
    EmLotes(LeituraEmLotes leitura, LinhaDoRegistro linha, LinhasDoRegistro linhas,
            std::function<bool(const Row &)> fica, BuscaDoRegistro busca = {}, std::optional<QString> primeira = {})
        : leitura_(std::move(leitura)), linha_(std::move(linha)), linhas_(std::move(linhas)), fica_(std::move(fica)),
          busca_(std::move(busca)), primeira_(std::move(primeira))
    {
    }
    DbResult<QStringList> mais(int n) override
    {
        DbResult<QStringList> out;
        if (primeira_ && n > 0) {
            out.value << *primeira_;
            primeira_.reset();
        }
        // Rows the test turns away are made up for by reading on; the rows wanted
        // follow the lines a record has made so far.
        while (out.value.size() < n && !leitura_.acabou()) {
            const qsizetype faltam = n - out.value.size();
            // Rounds up the records needed: 50 lines at 4 per record ask for (50 + 3) / 4 = 13.
            // That can hand over 52, as a record's lines are not split between batches.
            auto r = leitura_.proximas(int(std::max<qsizetype>(1, (faltam + porRegistro_ - 1) / porRegistro_)));
            for (const Row &row : std::as_const(r.value)) {
                if (fica_ && !fica_(row))
                    continue;
                if (linha_) {
                    out.value << linha_(row);
                } else {
                    const QStringList l = linhas_(row);
                    // Kept at 1 or more: a record that makes no lines would otherwise bring a
                    // division by zero at the next request.
                    porRegistro_ = std::max<qsizetype>(1, l.size());
                    out.value << l;
                }
            }
            if (!r.ok()) {
                out.status = r.status;
                break;
            }
        }
        return out;
    }
    bool acabou() const override { return !primeira_ && leitura_.acabou(); }

    // No value means this source cannot seek; an ok result without daLinha means no line was
    // found. On success this source itself is shortened to end before the line.
    std::optional<DbResult<LinhaAchada>> procura(const QString &texto) override
    {
        // Records of several lines are not sought so; a line held back (the one a seek
        // found) is the caller's to look at first.
        if (!linha_ || !busca_ || primeira_)
            return std::nullopt;
        DbResult<LinhaAchada> out;
        if (leitura_.acabou())
            return out;
        const std::optional<FiltroDeBusca> filtro = busca_(texto);
        if (!filtro)
            return std::nullopt;
        std::optional<QString> achada;
        QVariantList chave;
        // The statement only narrows the rows: each candidate's line is built and compared here.
        // Returning true moves on to the next candidate, false stops at the first match.
        out.status = leitura_.procura(filtro->sql, filtro->valores, filtro->indiceProprio, kCandidatos,
                                      [&](const Row &row, const QVariantList &k) {
                                          if (fica_ && !fica_(row))
                                              return true;
                                          QString l = linha_(row);
                                          if (!l.startsWith(texto, Qt::CaseInsensitive))
                                              return true;
                                          achada = std::move(l);
                                          chave = k;
                                          return false;
                                      });
        if (!out.ok() || !achada)
            return out;
        auto antes = leitura_.contaAntes(chave);
        if (!antes.ok()) {
            out.status = antes.status;
            return out;
        }
        // With keys 1 to 10 and the line at 6, this source keeps up to 5, and the new one hands
        // over 6 from primeira_ and then reads from 7. The copy must come before terminaAntes, or
        // it would carry that end too.
        LeituraEmLotes resto = leitura_;
        resto.continuaDepois(chave);
        leitura_.terminaAntes(chave);
        out.value.antes = antes.value;
        out.value.daLinha = std::make_unique<EmLotes>(std::move(resto), linha_, LinhasDoRegistro(), fica_, busca_,
                                                      std::move(achada));
        return out;
    }

    std::optional<DbResult<QStringList>> ultimas(int n) override
    {
        if (!linha_ || primeira_)
            return std::nullopt;
        DbResult<QStringList> out;
        // Rows fica_ turns away are not made up for here, so fewer than n lines may come.
        auto r = leitura_.anteriores(n);
        for (const Row &row : std::as_const(r.value))
            if (!fica_ || fica_(row))
                out.value << linha_(row);
        out.status = r.status;
        return out;
    }

private:
    // Rows a seek's statement reads at a time: few pass the filter but the one sought.
    static constexpr int kCandidatos = 64;
    LeituraEmLotes leitura_;
    LinhaDoRegistro linha_;
    LinhasDoRegistro linhas_;
    std::function<bool(const Row &)> fica_;
    BuscaDoRegistro busca_;
    std::optional<QString> primeira_; // a line to hand over before those read
    qsizetype porRegistro_ = 1;
};

} // namespace

std::unique_ptr<FonteLinhas> fonteDeRegistros(DbResult<QList<Row>> registros, LinhaDoRegistro linha)
{
    return std::make_unique<DeRegistros>(std::move(registros), std::move(linha));
}

std::unique_ptr<FonteLinhas> fonteDeLinhas(DbResult<QStringList> linhas)
{
    return std::make_unique<DeLinhas>(std::move(linhas));
}

std::unique_ptr<FonteLinhas> fonteEmLotes(LeituraEmLotes leitura, LinhaDoRegistro linha,
                                          std::function<bool(const Row &)> fica, BuscaDoRegistro busca)
{
    return std::make_unique<EmLotes>(std::move(leitura), std::move(linha), LinhasDoRegistro(), std::move(fica),
                                     std::move(busca));
}

// With linha_ empty, procura and ultimas give no value for this source.
std::unique_ptr<FonteLinhas> fonteEmLotesDeVarias(LeituraEmLotes leitura, LinhasDoRegistro linhas,
                                                  std::function<bool(const Row &)> fica)
{
    return std::make_unique<EmLotes>(std::move(leitura), LinhaDoRegistro(), std::move(linhas), std::move(fica));
}

DbResult<QStringList> todasAsLinhas(FonteLinhas &fonte)
{
    DbResult<QStringList> out;
    // A source with no lines still has a status to tell, so mais runs once before acabou is asked.
    // On failure the lines gathered so far stay beside the status.
    do {
        auto r = fonte.mais(std::numeric_limits<int>::max() / 2);
        out.value << r.value;
        if (!r.ok()) {
            out.status = r.status;
            break;
        }
    } while (!fonte.acabou());
    return out;
}

} // namespace kelmo
