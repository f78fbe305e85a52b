#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace kelmo {

// The lines of a long list kept as UTF-8 in blocks of 64 KiB, with eight bytes more
// per line to find it: some 95 bytes for a line of 90 plain characters, where a
// QString of it takes over 300. A line is made a QString again when it is wanted.
class LinhasCompactas {
public:
    LinhasCompactas() = default;
    LinhasCompactas(LinhasCompactas &&) noexcept = default;
    LinhasCompactas &operator=(LinhasCompactas &&) noexcept = default;

    void acrescenta(QStringView linha);
    qsizetype size() const { return qsizetype(lugares_.size()); }
    bool isEmpty() const { return lugares_.empty(); }
    QString at(qsizetype i) const;
    QStringList todas() const;
    // Whether line `i` begins with `prefixo`, letter case aside (as QString::startsWith
    // with Qt::CaseInsensitive).
    bool comeca(qsizetype i, const QString &prefixo) const;
    void clear();

private:
    struct Bloco {
        std::unique_ptr<char[]> dados;
        quint32 usado = 0, capacidade = 0;
    };
    struct Lugar {
        quint32 bloco, inicio;
    };
    // Where line `i` is and how many bytes it takes.
    const char *bytes(qsizetype i, qsizetype &tamanho) const;
    std::vector<Bloco> blocos_;
    std::vector<Lugar> lugares_;
};

} // namespace kelmo
