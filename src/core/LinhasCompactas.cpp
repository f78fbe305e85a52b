/*
 * Packs lines one after another as UTF-8 into heap blocks and finds each by its block number and
 * starting offset. No length is stored: a line ends where the next one in its block starts, or at
 * the block's used mark. Lines are therefore only appended, and dropped all together by clear().
 */
#include "core/LinhasCompactas.h"
#include <QStringDecoder>
#include <QStringEncoder>

namespace kelmo {

namespace {
constexpr quint32 kBloco = 64 * 1024;
}

void LinhasCompactas::acrescenta(QStringView linha)
{
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype maximo = utf8.requiredSpace(linha.size());
    // The room asked for is the encoder's worst case, since appendToBuffer checks no bounds. Only
    // the last block takes new lines, so the unused tail of an earlier one stays empty.
    if (blocos_.empty() || blocos_.back().capacidade - blocos_.back().usado < maximo) {
        // A line longer than a block has a block of its own size.
        const quint32 cap = std::max<quint32>(kBloco, quint32(maximo));
        blocos_.push_back(Bloco{std::make_unique_for_overwrite<char[]>(cap), 0, cap});
    }
    Bloco &b = blocos_.back();
    char *fim = utf8.appendToBuffer(b.dados.get() + b.usado, linha);
    lugares_.push_back(Lugar{quint32(blocos_.size() - 1), b.usado});
    b.usado = quint32(fim - b.dados.get());
}

const char *LinhasCompactas::bytes(qsizetype i, qsizetype &tamanho) const
{
    const Lugar &l = lugares_[size_t(i)];
    const Bloco &b = blocos_[l.bloco];
    // With lines starting at 0 and 40 in a block used up to 100, the first takes 40 bytes and the
    // second 60.
    const bool seguinteNoBloco = i + 1 < size() && lugares_[size_t(i) + 1].bloco == l.bloco;
    tamanho = qsizetype(seguinteNoBloco ? lugares_[size_t(i) + 1].inicio : b.usado) - l.inicio;
    return b.dados.get() + l.inicio;
}

QString LinhasCompactas::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return QString();
    qsizetype n = 0;
    const char *p = bytes(i, n);
    return QString::fromUtf8(p, n);
}

QStringList LinhasCompactas::todas() const
{
    QStringList l;
    l.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        l << at(i);
    return l;
}

bool LinhasCompactas::comeca(qsizetype i, const QString &prefixo) const
{
    if (i < 0 || i >= size())
        return false;
    qsizetype n = 0;
    const char *p = bytes(i, n);
    // Plain ASCII on both sides compares byte by byte; anything else as QString does.
    bool ascii = n >= prefixo.size();
    for (qsizetype k = 0; ascii && k < prefixo.size(); ++k) {
        const char16_t c = prefixo[k].unicode();
        const uchar b = uchar(p[k]);
        if (c >= 0x80 || b >= 0x80) {
            ascii = false;
            break;
        }
        if (c != b && QChar::toCaseFolded(c) != QChar::toCaseFolded(char16_t(b)))
            return false;
    }
    if (ascii)
        return true;
    // A character takes at most three bytes per UTF-16 unit: the prefix's length in
    // characters lies within these bytes.
    const qsizetype bastam = std::min(n, 3 * prefixo.size() + 4);
    // The cut may split a character, but only past the prefix: for 5 units, at most 19 bytes are
    // decoded.
    return QString::fromUtf8(p, bastam).startsWith(prefixo, Qt::CaseInsensitive);
}

void LinhasCompactas::clear()
{
    blocos_.clear();
    lugares_.clear();
    lugares_.shrink_to_fit();
}

} // namespace kelmo
