/*
 * Runs SQL through the Firebird OO API and keeps the whole result in memory. `TIBQuery::Open`
 * rewrites `:name` parameters to '?' with `parseParams`, binds each name to a `TParam`, builds an
 * input message from those values in `buildInput`, and then either fetches through a cursor or
 * executes once. Each output column is turned into a `QVariant` by `readValue`. The rows stay in
 * `m_rows`, and `m_current`/`m_eof` act as the cursor moved by `First`, `Next` and `Locate`.
 * `FieldByName` returns `TField` objects that point into `m_rows`, so they must not outlive the
 * next `Close` or `Open`.
 */
#include "platform/IBQuery.h"

#include "platform/Cp1252.h"
#include "platform/FbClient.h"
#include "platform/FormatSettings.h"
#include "platform/IBDatabase.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QTime>

#include <cstring>

namespace plat {

using namespace Firebird;

namespace {

// Character set ids of the engine (RDB$CHARACTER_SETS).
constexpr unsigned kCsNone = 0;
constexpr unsigned kCsOctets = 1;
constexpr unsigned kCsUnicodeFss = 3;
constexpr unsigned kCsUtf8 = 4;

// UNICODE_FSS is treated like UTF8, so both are decoded and encoded with Qt's UTF-8 routines.
bool isUtf8(unsigned charset) {
    return charset == kCsUtf8 || charset == kCsUnicodeFss;
}

// Text of a column as the engine stored it. NONE, WIN1252, ASCII and anything we do not know
// is read as Windows-1252, which is what the ERP writes.
QString decodeText(const char* bytes, qsizetype length, unsigned charset) {
    const QByteArrayView view(bytes, length);
    if (isUtf8(charset)) {
        return QString::fromUtf8(view);
    }
    // OCTETS uses Latin-1, which maps each byte to the code point of the same value, so binary
    // bytes come back unchanged through `encodeText`.
    if (charset == kCsOctets) {
        return QString::fromLatin1(view);
    }
    return fromCp1252(view);
}

// Picks the mapping by the same charset tests as `decodeText`, so a value read from a column and
// written back goes through the matching conversion.
QByteArray encodeText(const QString& text, unsigned charset) {
    if (isUtf8(charset)) {
        return text.toUtf8();
    }
    if (charset == kCsOctets) {
        return text.toLatin1();
    }
    return toCp1252(text);
}

// `memcpy` reads a T at any byte position of a message buffer without depending on its alignment
// or on type punning.
template <class T> T readAt(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void writeAt(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Firebird stores NUMERIC/DECIMAL values as integers with a negative scale; 12345 with scale -2
// gives a factor of 100 and 123.45. With a positive scale the loop does not run and the factor
// stays 1.
double scaled(qint64 value, int scale) {
    if (scale == 0) {
        return double(value);
    }
    double factor = 1.0;
    for (int i = 0; i < -scale; ++i) {
        factor *= 10.0;
    }
    return double(value) / factor;
}

QDate toQDate(ISC_DATE date) {
    unsigned y = 0, m = 0, d = 0;
    fb::util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

// `decodeTime` gives fractions in ten-thousandths of a second, so dividing by 10 gives
// milliseconds: 12345 becomes 1234 ms.
QTime toQTime(ISC_TIME time) {
    unsigned h = 0, mi = 0, s = 0, fr = 0;
    fb::util()->decodeTime(time, &h, &mi, &s, &fr);
    return QTime(int(h), int(mi), int(s), int(fr / 10));
}

// Days since 30 Dec 1899, the day count of the original runtime's date values.
double dayNumber(const QDate& date) {
    // Day 0 is 1899-12-30, so 1900-01-01 gives 2, and earlier dates give negative numbers.
    return double(QDate(1899, 12, 30).daysTo(date));
}

// 86,400,000 is the number of milliseconds in a day, so 12:00 gives 0.5 and 18:00 gives 0.75.
double dayFraction(const QTime& time) {
    return double(time.msecsSinceStartOfDay()) / 86400000.0;
}

// Uses hours, minutes and seconds joined by the configured separator; milliseconds are never
// shown.
QString timeText(const QTime& time) {
    const QString sep = FormatSettings().TimeSeparator;
    return time.toString(QStringLiteral("hh") + sep + QStringLiteral("mm") + sep +
                         QStringLiteral("ss"));
}

// One value of an output row.
QVariant readValue(IMessageMetadata* meta, CheckStatusWrapper* st, unsigned i,
                   const unsigned char* row) {
    // The null indicator is a short, and any nonzero value means NULL. It is tested first, so a
    // NULL column of any type, even an unsupported one, yields an empty `QVariant`.
    const unsigned nullOffset = meta->getNullOffset(st, i);
    if (readAt<short>(row + nullOffset) != 0) {
        return QVariant();
    }
    // The low bit of the type code is the nullable flag; clearing it lets nullable and
    // non-nullable columns match the same case.
    const unsigned type = meta->getType(st, i) & ~1u;
    const int scale = meta->getScale(st, i);
    // Only the low byte is compared with the charset ids above.
    const unsigned charset = meta->getCharSet(st, i) & 0xFFu;
    const unsigned length = meta->getLength(st, i);
    const unsigned char* p = row + meta->getOffset(st, i);

    switch (type) {
    // CHAR values are padded with blanks to the column's byte length. Trailing blanks are removed,
    // except for OCTETS, where they are data. A value that really ends in blanks loses them as
    // well.
    case SQL_TEXT: {
        qsizetype n = length;
        if (charset != kCsOctets) {
            while (n > 0 && p[n - 1] == ' ') {
                --n;
            }
        }
        return decodeText(reinterpret_cast<const char*>(p), n, charset);
    }
    // VARCHAR data is a two-byte length followed by that many bytes.
    case SQL_VARYING: {
        const auto n = readAt<unsigned short>(p);
        return decodeText(reinterpret_cast<const char*>(p + sizeof(unsigned short)), n, charset);
    }
    // Scaled integers become doubles and unscaled ones become qlonglong; `TField` formats and
    // converts by exactly these two variant types.
    case SQL_SHORT:
        return scale ? QVariant(scaled(readAt<qint16>(p), scale))
                     : QVariant(qlonglong(readAt<qint16>(p)));
    case SQL_LONG:
        return scale ? QVariant(scaled(readAt<qint32>(p), scale))
                     : QVariant(qlonglong(readAt<qint32>(p)));
    case SQL_INT64:
        return scale ? QVariant(scaled(readAt<qint64>(p), scale))
                     : QVariant(qlonglong(readAt<qint64>(p)));
    case SQL_FLOAT:
        return double(readAt<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAt<double>(p);
    case SQL_TYPE_DATE:
        return toQDate(readAt<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return toQTime(readAt<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = readAt<ISC_TIMESTAMP>(p);
        // Wall-clock values: kept apart from any time zone and its daylight-saving gaps.
        return QDateTime(toQDate(ts.timestamp_date), toQTime(ts.timestamp_time), Qt::UTC);
    }
    case SQL_BOOLEAN:
        return bool(readAt<FB_BOOLEAN>(p) != 0);
    case SQL_NULL:
        return QVariant();
    default:
        // Any other type, BLOB among them, raises an error naming the column alias and the raw
        // type code.
        throw EIBError(QStringLiteral("Coluna %1: o tipo de dado %2 não é suportado")
                           .arg(QString::fromUtf8(meta->getAlias(st, i)))
                           .arg(type));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TParam::setAsString(const QString& value) {
    // `m_set` marks the parameter as assigned, which `Open` requires even when the value is NULL.
    m_value = value;
    m_set = true;
}

void TParam::setAsDate(const QDate& value) {
    // An invalid date is stored as NULL, so `buildInput` sends a NULL for it.
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_set = true;
}

// Clearing also counts as setting: a NULL parameter is a deliberate value, unlike one never set.
void TParam::clear() {
    m_value = QVariant();
    m_set = true;
}

// ---------------------------------------------------------------------------------------------

bool TField::IsNull() const {
    // `m_value` is a null pointer when the result has no rows (see `FieldByName`), and that reads
    // as NULL.
    return !m_value || m_value->isNull();
}

QString TField::AsString() const {
    if (IsNull()) {
        return QString();
    }
    const QVariant& v = *m_value;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        return FloatToStr(v.toDouble());
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        QString s = DateToStr(dt.date());
        // A timestamp at exactly 00:00:00 prints as the date alone; any other time is appended
        // after a blank, without milliseconds.
        if (dt.time() != QTime(0, 0)) {
            s += u' ' + timeText(dt.time());
        }
        return s;
    }
    case QMetaType::QTime:
        return timeText(v.toTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// Dates and times become day numbers as in `dayNumber`/`dayFraction`; 1900-01-01 12:00 gives 2.5.
double TField::AsFloat() const {
    if (IsNull()) {
        return 0.0;
    }
    const QVariant& v = *m_value;
    switch (v.typeId()) {
    case QMetaType::QString:
        return StrToFloat(v.toString());
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::QDate:
        return dayNumber(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dayNumber(dt.date()) + dayFraction(dt.time());
    }
    case QMetaType::QTime:
        return dayFraction(v.toTime());
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        throw EConvertError(QStringLiteral("O campo %1 não pode ser lido como número").arg(m_name));
    }
}

// ---------------------------------------------------------------------------------------------

TIBQuery::TIBQuery() = default;
TIBQuery::~TIBQuery() = default;

// Linear, case-insensitive search. An unknown name is appended unset, so `Open` rejects it until a
// setter runs. The vector keeps the order of creation.
TParam& TIBQuery::ParamByName(const QString& name) {
    for (auto& [n, p] : m_params) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return p;
        }
    }
    m_params.emplace_back(name, TParam());
    return m_params.back().second;
}

// Unlike `ParamByName`, this never creates an entry, so `Open` can report a name the caller never
// set.
const TParam* TIBQuery::findParam(const QString& name) const {
    for (const auto& [n, p] : m_params) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return &p;
        }
    }
    return nullptr;
}

// Single pass over the text. For example, "WHERE A = :a AND B = ':b'" becomes "WHERE A = ? AND B =
// ':b'" with names ["a"]. A name used twice yields two '?' marks and two entries, both bound from
// the same `TParam`.
QString TIBQuery::parseParams(const QString& sql, QStringList& names) {
    names.clear();
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    // A name must start with an ASCII letter or underscore, so "::" and ":1" are copied unchanged.
    auto isNameStart = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    auto isNameChar = [&](QChar c) { return isNameStart(c) || c.isDigit() || c == u'$'; };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted identifier; a doubled quote stands for itself.
            qsizetype j = i + 1;
            // An unterminated quote runs to the end of the text and is copied as it is.
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // A line comment is copied up to its newline; the newline itself goes through the loop
            // as ordinary text.
            qsizetype j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j))) {
                ++j;
            }
            // The name keeps its spelling from the SQL; `findParam` matches it case-insensitively.
            names << sql.mid(i + 1, j - i - 1);
            out += u'?';
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

namespace {

// The input message: one field per '?', typed by the value set (text as VARCHAR, dates as
// DATE), text encoded in the character set the statement describes for that place.
struct InputMessage {
    // Both members are left unset when the statement has no parameters; `Open` then passes nullptr
    // as the input buffer.
    fb::Ref<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
};

// Checks the count against the server's description, then builds its own metadata typed by the
// values, so the server converts the value to the column's type. `getMetadata` fixes the offsets,
// so the buffer is filled in a second pass.
InputMessage buildInput(IStatement* stmt, const std::vector<const TParam*>& values) {
    InputMessage msg;
    fb::Status status;
    CheckStatusWrapper* st = status.get();
    fb::Ref<IMessageMetadata> described(stmt->getInputMetadata(st));
    status.check();
    const unsigned count = described->getCount(st);
    status.check();
    // `parseParams` gives one value per '?' it writes, so a mismatch comes from a '?' already
    // present in the SQL text.
    if (count != values.size()) {
        throw EIBError(QStringLiteral("O comando tem %1 parâmetros, mas %2 foram informados")
                           .arg(count)
                           .arg(values.size()));
    }
    if (count == 0) {
        return msg;
    }

    std::vector<QByteArray> texts(count);
    fb::Ref<IMetadataBuilder> builder(fb::master()->getMetadataBuilder(st, count));
    status.check();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = values[i]->value();
        // A NULL takes the server's own description with the nullable bit set; only its indicator
        // is written later.
        if (v.isNull()) {
            builder->setType(st, i, described->getType(st, i) | 1u);
            builder->setSubType(st, i, described->getSubType(st, i));
            builder->setLength(st, i, described->getLength(st, i));
            builder->setScale(st, i, described->getScale(st, i));
            builder->setCharSet(st, i, described->getCharSet(st, i));
        } else if (v.typeId() == QMetaType::QDate) {
            builder->setType(st, i, SQL_TYPE_DATE | 1u);
            builder->setLength(st, i, sizeof(ISC_DATE));
        } else {
            // Non-text targets get charset NONE, so the text is sent as Windows-1252 and the
            // server converts it, e.g. "12.5" into a NUMERIC column.
            const unsigned dtype = described->getType(st, i) & ~1u;
            unsigned charset = kCsNone;
            if (dtype == SQL_TEXT || dtype == SQL_VARYING) {
                charset = described->getCharSet(st, i) & 0xFFu;
            }
            texts[i] = encodeText(v.toString(), charset);
            // The limit applies to encoded bytes, so UTF-8 text with accents reaches it with fewer
            // characters.
            if (texts[i].size() > 32765) {
                throw EIBError(QStringLiteral("Parâmetro %1: texto longo demais").arg(i + 1));
            }
            builder->setType(st, i, SQL_VARYING | 1u);
            builder->setCharSet(st, i, charset);
            // The declared length is at least 1, so an empty string still gets a usable VARCHAR;
            // its length prefix is written as 0.
            builder->setLength(st, i, unsigned(std::max<qsizetype>(1, texts[i].size())));
        }
        status.check();
    }
    msg.meta.reset(builder->getMetadata(st));
    status.check();
    // Zero-filling makes every null indicator start as "not NULL".
    msg.buffer.assign(msg.meta->getMessageLength(st), 0);
    status.check();

    for (unsigned i = 0; i < count; ++i) {
        unsigned char* data = msg.buffer.data() + msg.meta->getOffset(st, i);
        unsigned char* null = msg.buffer.data() + msg.meta->getNullOffset(st, i);
        status.check();
        const QVariant& v = values[i]->value();
        if (v.isNull()) {
            // -1 in the indicator marks the field NULL; its data bytes stay zero.
            writeAt<short>(null, -1);
        } else if (v.typeId() == QMetaType::QDate) {
            const QDate d = v.toDate();
            writeAt<ISC_DATE>(data, fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()),
                                                           unsigned(d.day())));
        } else {
            // Fits the slot: the declared length is at least the byte count, which was checked
            // against the limit above.
            writeAt<unsigned short>(data, static_cast<unsigned short>(texts[i].size()));
            std::memcpy(data + sizeof(unsigned short), texts[i].constData(),
                        std::size_t(texts[i].size()));
        }
    }
    return msg;
}

} // namespace

void TIBQuery::Open() {
    // Closing first means a failure below leaves the query closed, with no rows from an earlier
    // `Open`.
    Close();
    if (!m_database || !m_database->Connected()) {
        throw EIBError(QStringLiteral("O banco de dados não está conectado"));
    }
    // The query's own transaction wins; otherwise the database's default transaction is used.
    TIBTransaction* transaction = m_transaction ? m_transaction : m_database->DefaultTransaction();
    if (!transaction || !transaction->Active()) {
        throw EIBError(QStringLiteral("A transação não está ativa"));
    }

    QStringList names;
    const QString sql = parseParams(m_sql.join(u'\n'), names);
    std::vector<const TParam*> values;
    values.reserve(std::size_t(names.size()));
    for (const QString& name : names) {
        const TParam* p = findParam(name);
        // Each occurrence must map to a parameter that a setter has assigned; otherwise `Open`
        // fails before anything is sent.
        if (!p || !p->isSet()) {
            throw EIBError(QStringLiteral("O parâmetro \"%1\" não tem valor").arg(name));
        }
        values.push_back(p);
    }

    IAttachment* att = m_database->attachment();
    ITransaction* tra = transaction->transaction();
    fb::Status status;
    CheckStatusWrapper* st = status.get();

    // Identifiers are ASCII; literals travel as the ERP's code page, like the data.
    const QByteArray sqlBytes = toCp1252(sql);
    fb::Ref<IStatement> stmt(att->prepare(st, tra, unsigned(sqlBytes.size()), sqlBytes.constData(),
                                          SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA));
    status.check();

    struct Freer { // frees the statement on the server whatever happens below
        fb::Ref<IStatement>& s;
        // Declared after `stmt`, this object is destroyed first, while `stmt` still holds the
        // statement, on both return and throw.
        ~Freer() {
            if (s) {
                fb::Status fs;
                s->free(fs.get());
                if (!fs.failed()) {
                    s.take();
                }
            }
        }
    } freer{stmt};

    InputMessage in = buildInput(stmt.get(), values);
    fb::Ref<IMessageMetadata> outMeta(stmt->getOutputMetadata(st));
    status.check();
    const unsigned columns = outMeta->getCount(st);
    status.check();
    QStringList fieldNames;
    for (unsigned i = 0; i < columns; ++i) {
        // The alias is preferred, with the field name as fallback. Duplicate names can occur, and
        // `fieldIndex` then finds the first.
        QString name = QString::fromUtf8(outMeta->getAlias(st, i));
        if (name.isEmpty()) {
            name = QString::fromUtf8(outMeta->getField(st, i));
        }
        status.check();
        fieldNames << name;
    }
    // One buffer serves every fetch; `keepRow` converts it into `QVariant`s before the next fetch
    // overwrites it.
    std::vector<unsigned char> row(outMeta->getMessageLength(st));
    status.check();
    std::vector<std::vector<QVariant>> rows;
    auto keepRow = [&] {
        std::vector<QVariant> values;
        values.reserve(columns);
        for (unsigned i = 0; i < columns; ++i) {
            values.push_back(readValue(outMeta.get(), st, i, row.data()));
            status.check();
        }
        rows.push_back(std::move(values));
    };

    const unsigned flags = stmt->getFlags(st);
    status.check();
    // Statements with a cursor are fetched to the end; the others run through `execute` and give
    // at most one output row.
    if (flags & IStatement::FLAG_HAS_CURSOR) {
        fb::Ref<IResultSet> cursor(stmt->openCursor(st, tra, in.meta.get(),
                                                    in.buffer.empty() ? nullptr : in.buffer.data(),
                                                    outMeta.get(), 0));
        status.check();
        for (;;) {
            const int r = cursor->fetchNext(st, row.data());
            status.check();
            // Errors are raised by `status.check()` above, so any other result here ends the rows.
            if (r != IStatus::RESULT_OK) {
                break;
            }
            keepRow();
        }
        cursor->close(st);
        status.check();
        cursor.take();
    } else {
        stmt->execute(st, tra, in.meta.get(), in.buffer.empty() ? nullptr : in.buffer.data(),
                      columns ? outMeta.get() : nullptr, columns ? row.data() : nullptr);
        status.check();
        if (columns) {
            keepRow();
        }
    }

    // State is assigned only after every step succeeded; a throw leaves the query as `Close` left
    // it.
    m_fieldNames = fieldNames;
    m_rows = std::move(rows);
    m_active = true;
    First();
}

void TIBQuery::Close() {
    m_active = false;
    m_rows.clear();
    m_fieldNames.clear();
    m_current = 0;
    m_eof = true;
}

void TIBQuery::First() {
    m_current = 0;
    // An empty result is at Eof at once.
    m_eof = m_rows.empty();
}

void TIBQuery::Next() {
    if (m_eof) {
        return;
    }
    // On the last row `Next` sets `m_eof` but keeps `m_current`, so fields still read from the
    // last row.
    if (m_current + 1 < m_rows.size()) {
        ++m_current;
    } else {
        m_eof = true;
    }
}

bool TIBQuery::Eof() const {
    // A closed query always reports Eof.
    return !m_active || m_eof;
}

bool TIBQuery::IsEmpty() const {
    return m_rows.empty();
}

int TIBQuery::RecordCount() const {
    return int(m_rows.size());
}

int TIBQuery::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fieldNames.size(); ++i) {
        if (m_fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

TField TIBQuery::FieldByName(const QString& name) const {
    if (!m_active) {
        throw EIBError(QStringLiteral("A consulta não está aberta (campo \"%1\")").arg(name));
    }
    const int index = fieldIndex(name);
    if (index < 0) {
        throw EIBError(QStringLiteral("Campo \"%1\" não encontrado").arg(name));
    }
    // An empty result yields a field with no value, which reads as NULL.
    if (m_rows.empty()) {
        return TField(m_fieldNames.at(index), nullptr);
    }
    return TField(m_fieldNames.at(index), &m_rows[m_current][std::size_t(index)]);
}

// Only ' ' is removed; tabs and other white space stay.
QString RemovePadBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') {
        --n;
    }
    s.truncate(n);
    return s;
}

bool TIBQuery::Locate(const QString& fieldName, const QString& value) {
    // Called for its checks: a closed query or an unknown name raises here.
    const TField probe = FieldByName(fieldName); // raises for an unknown name
    const int index = fieldIndex(fieldName);
    const QString wanted = RemovePadBlanks(value);
    // Searches from the first row whatever the current one is. Values compare as `AsString` text,
    // so numbers match by their `FloatToStr` form, and NULL fields never match, not even an empty
    // value.
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const TField f(probe.FieldName(), &m_rows[r][std::size_t(index)]);
        if (!f.IsNull() && RemovePadBlanks(f.AsString()) == wanted) {
            // A match also clears Eof, even when it was set by `Next` past the last row.
            m_current = r;
            m_eof = false;
            return true;
        }
    }
    return false;
}

} // namespace plat
