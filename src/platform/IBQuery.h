#pragma once

// A query over TIBDatabase / TIBTransaction: SQL as a list of lines with named parameters
// (":name"), opened, then its rows walked first to last and read by field name.

#include "platform/Errors.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace plat {

class TIBDatabase;
class TIBTransaction;

// A parameter value set before the query opens.
class TParam {
public:
    void setAsString(const QString& value);
    void setAsDate(const QDate& value);
    void clear(); // NULL
    const QVariant& value() const { return m_value; }
    // false until one of the setters ran: opening a query with such a parameter is an error.
    bool isSet() const { return m_set; }

private:
    QVariant m_value; // QString, QDate or null
    bool m_set = false;
};

// One field of the current row.
class TField {
public:
    TField(const QString& name, const QVariant* value) : m_name(name), m_value(value) {}
    const QString& FieldName() const { return m_name; }
    bool IsNull() const;
    // Text: CHAR values without their trailing pad blanks; numbers as FloatToStr; dates as
    // DateToStr; NULL as empty text.
    QString AsString() const;
    // Numbers as they are; text through StrToFloat (EConvertError on bad text); NULL as 0.
    double AsFloat() const;

private:
    QString m_name;
    const QVariant* m_value;
};

class TIBQuery {
public:
    TIBQuery();
    ~TIBQuery();
    TIBQuery(const TIBQuery&) = delete;
    TIBQuery& operator=(const TIBQuery&) = delete;

    void setDatabase(TIBDatabase* database) { m_database = database; }
    void setTransaction(TIBTransaction* transaction) { m_transaction = transaction; }
    TIBDatabase* Database() const { return m_database; }
    TIBTransaction* Transaction() const { return m_transaction; }

    // The statement, one line per entry, joined with line breaks when the query opens.
    QStringList& SQL() { return m_sql; }

    // The parameter of that name (case-insensitive), created on first use.
    TParam& ParamByName(const QString& name);

    // Prepares and runs the statement and reads every row (EIBError on failure; a database that
    // is not attached or a transaction that is not active is an error). The cursor stands on
    // the first row. The statement is freed at once: the query then holds only its rows. An
    // open query is read again. Without a transaction of its own the query runs in the
    // database's default transaction.
    void Open();
    void Close();
    bool Active() const { return m_active; }

    void First();
    void Next();
    bool Eof() const;
    bool IsEmpty() const;
    int RecordCount() const;

    // A field of the current row by name, case-insensitive; EIBError for an unknown name or a
    // closed query. Past the last row (Eof) the fields are those of the last row.
    TField FieldByName(const QString& name) const;
    // Moves to the first row whose field equals the value (text comparison, CHAR pad blanks
    // ignored); returns false and stays put when there is none.
    bool Locate(const QString& fieldName, const QString& value);

    // The statement as sent: named parameters replaced by '?', and their names in order. Names
    // inside string literals, quoted identifiers and comments are not parameters.
    static QString parseParams(const QString& sql, QStringList& names);

private:
    int fieldIndex(const QString& name) const;
    const TParam* findParam(const QString& name) const;

    TIBDatabase* m_database = nullptr;
    TIBTransaction* m_transaction = nullptr;
    QStringList m_sql;
    std::vector<std::pair<QString, TParam>> m_params;
    QStringList m_fieldNames;
    std::vector<std::vector<QVariant>> m_rows;
    std::size_t m_current = 0;
    bool m_eof = true;
    bool m_active = false;
};

// A CHAR value without the blanks that pad it to its column's length (other white space
// stays): how `Locate` compares values.
QString RemovePadBlanks(QString s);

} // namespace plat
