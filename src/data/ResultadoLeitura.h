#pragma once
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace kelmo {

// The result of one statement, its rows read one after the other: through the Qt
// driver's query (SQLite) or from the PostgreSQL client library's result, read
// whole. Either way each value comes as the Qt driver gives it (on PostgreSQL with
// high numerical precision: numeric as text).
class ResultadoLeitura {
public:
    virtual ~ResultadoLeitura() = default;
    virtual int colunas() const = 0;
    virtual QString nome(int coluna) const = 0;
    // The next row; false past the last one, or when reading it failed (erro()).
    virtual bool proxima() = 0;
    virtual QVariant valor(int coluna) const = 0;
    virtual bool nulo(int coluna) const = 0;
    // Rows a write changed.
    virtual int afetadas() const = 0;
    // A failure met while the rows were read (not valid: none).
    virtual QSqlError erro() const = 0;
};

// Over a query of the statement cache: finished when the reading ends.
class LeituraQt final : public ResultadoLeitura {
public:
    explicit LeituraQt(QSqlQuery *q);
    ~LeituraQt() override;
    int colunas() const override;
    QString nome(int coluna) const override;
    bool proxima() override;
    QVariant valor(int coluna) const override;
    bool nulo(int coluna) const override;
    int afetadas() const override;
    QSqlError erro() const override;

private:
    QSqlQuery *q_;
    QStringList nomes_;
};

// Over a result of the client library, which it owns (cleared with it).
class LeituraPq final : public ResultadoLeitura {
public:
    explicit LeituraPq(void *res);
    ~LeituraPq() override;
    LeituraPq(const LeituraPq &) = delete;
    LeituraPq &operator=(const LeituraPq &) = delete;
    int colunas() const override { return colunas_; }
    QString nome(int coluna) const override;
    bool proxima() override { return ++linha_ < linhas_; }
    QVariant valor(int coluna) const override;
    bool nulo(int coluna) const override;
    int afetadas() const override;
    QSqlError erro() const override { return QSqlError(); }

    // The value at `linha`, `coluna` of a result, as the Qt PostgreSQL driver makes
    // it of the column's type: bool; int2/int4 int; int8 qlonglong (qulonglong when
    // not negative); numeric text; float4/float8 double; date, time, timestamp(tz)
    // QDate, QTime, QDateTime (local time); bytea unescaped; anything else UTF-8
    // text. A null is a null value of the column's type.
    static QVariant valorDoDriver(const void *res, int linha, int coluna);
    // The type the driver gives a column of PostgreSQL type `oid`.
    static QMetaType tipoDoDriver(unsigned oid);
    // A value bound to a statement as the text the server reads for it, meaning what
    // the driver's literal meant; false for a null (the driver's NULL).
    static bool textoDoValor(const QVariant &v, QByteArray &texto);

private:
    void *res_;
    int linhas_ = 0;
    int colunas_ = 0;
    int linha_ = -1;
    QList<QMetaType> tipos_;
};

} // namespace kelmo
