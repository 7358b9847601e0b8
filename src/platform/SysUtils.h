#pragma once

// Number, date and text routines with the semantics of the original runtime library,
// under the process-wide format settings (FormatSettings.h). Conversion failures raise
// plat::EConvertError whose message quotes the text that failed.

#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace plat {

int StrToInt(const QString& s);
double StrToFloat(const QString& s);
double StrToFloat(const QString& s, const TFormatSettings& fs);
// Like StrToFloat, but returns false instead of raising.
bool TryStrToFloat(const QString& s, double& value);
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& fs);
// Patterns with 0 (forced digit), # (optional digit), ',' (thousands grouping on) and the
// first '.' (decimal point), e.g. "#,###0.00", "##0.00". Rounds half away from zero on the
// value's 15-significant-digit decimal form.
QString FormatFloat(const QString& pattern, double value);
QString FormatFloat(const QString& pattern, double value, const TFormatSettings& fs);

QDate StrToDate(const QString& s);
QDate StrToDate(const QString& s, const TFormatSettings& fs);
QTime StrToTime(const QString& s);
QTime StrToTime(const QString& s, const TFormatSettings& fs);
QString DateToStr(const QDate& date);
QString DateToStr(const QDate& date, const TFormatSettings& fs);

// The clock: the system's local time unless a test has fixed it.
QDateTime Now();
QDate Date();
QTime Time();
void setFixedNow(const QDateTime& now); // an invalid QDateTime goes back to the system clock

// Whole days / hours in the absolute difference of two local moments (remainder dropped).
// Computed on integer milliseconds of the wall-clock values; time zones play no part.
qint64 DaysBetween(const QDateTime& a, const QDateTime& b);
qint64 HoursBetween(const QDateTime& a, const QDateTime& b);

// Remove characters with codes 0 to 32 from the ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// The parts of `s` between runs of the characters that `separator` accepts, empty parts
// dropped: what a split on a pattern such as "[;\s]+" gives, without loading the pattern
// engine at start-up.
template <typename Separator>
QStringList SplitOnRuns(const QString& s, Separator separator) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i == s.size() || separator(s.at(i))) {
            if (i > start)
                parts << s.mid(start, i - start);
            start = i + 1;
        }
    }
    return parts;
}

} // namespace plat
