/*
 * Parses and formats integers, floating-point numbers, dates and times under a TFormatSettings,
 * and supplies a clock that tests can fix. Number formatting goes through DecimalDigits:
 * decimalDigits turns a double into at most 15 significant decimal digits and a point position,
 * roundToDecimals rounds them, and integerDigits and fractionDigits read them back for FloatToStr
 * and FormatFloat. Date parsing splits on the date separator and takes the field order from
 * ShortDateFormat through dateOrder. Now, Date and Time read the shared fixedNow under clockMutex,
 * so a clock set by setFixedNow also governs two-digit year expansion and the year of a two-part
 * date.
 */
#include "platform/SysUtils.h"

#include "platform/Blanks.h"

#include <QMutex>
#include <QMutexLocker>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace plat {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int hexValue(QChar c) {
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// what: the kind of value, as the message names it ("um número inteiro válido").
[[noreturn]] void raiseConvert(const QString& s, const char* what) {
    throw EConvertError(QStringLiteral("'%1' não é %2").arg(s, QString::fromUtf8(what)));
}

// ---- decimal digits of a double -------------------------------------------------------------

// A finite value's magnitude as decimal digits: value = 0.<digits> * 10^pointPos.
// The digits are the value's 15-significant-digit form, so 2.675 (stored as 2.67499999...) is
// "267500000000000" and rounding it to two places gives 2.68, as a person reading 2.675 expects.
struct DecimalDigits {
    std::string digits; // no leading zeros; empty for zero
    int pointPos = 0;
};

DecimalDigits decimalDigits(double value) {
    DecimalDigits d;
    if (value == 0.0)
        return d;
    char buffer[64];
    // Scientific form with precision 14 gives one digit before the point and 14 after, 15
    // significant in all: 2.675 becomes "2.67500000000000e+00".
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14);
    const std::string text(buffer, res.ptr);
    const auto e = text.find('e');
    // Drops the point at index 1; pointPos is the exponent plus one, so "e+00" gives 1, meaning
    // 0.2675 times 10^1.
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.pointPos = std::stoi(text.substr(e + 1)) + 1;
    // Trailing zeros go, so the last stored digit is nonzero: 2.675 keeps "2675".
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to 'decimals' places after the point, half away from zero (we hold the magnitude).
void roundToDecimals(DecimalDigits& d, int decimals) {
    // keep is how many stored digits remain. Example: "2675", pointPos 1, two decimals: keep 3,
    // the fourth digit '5' rounds up, "267" becomes "268".
    const int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // A negative keep means the value is below half of the last kept place: 0.0006 (pointPos -3)
    // to two places gives keep -1 and rounds to zero. With keep 0 the first digit still decides:
    // 0.006 becomes 0.01.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // The carry runs through nines: 9.996 to two places turns "999" into "000", then a leading
        // '1' is added and pointPos grows to 2, giving 10.
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // Empty digits mean zero; pointPos is reset to match the form decimalDigits gives for zero.
    if (d.digits.empty())
        d.pointPos = 0;
}

// The digits before the point ("" for a value below one) and the 'decimals' digits after it.
std::string integerDigits(const DecimalDigits& d) {
    if (d.pointPos <= 0)
        return {};
    // Zeros fill the places between the last stored digit and the point: "12" with pointPos 4
    // gives "1200".
    std::string out = d.digits.substr(0, std::min<size_t>(d.pointPos, d.digits.size()));
    out.append(d.pointPos - out.size(), '0');
    return out;
}

std::string fractionDigits(const DecimalDigits& d, int decimals) {
    std::string out;
    for (int i = 0; i < decimals; ++i) {
        const int index = d.pointPos + i;
        // Places before the first stored digit or past the last read as zero: "5" with pointPos -1
        // and three decimals gives "005".
        out += (index >= 0 && index < static_cast<int>(d.digits.size())) ? d.digits[index] : '0';
    }
    return out;
}

// ---- the clock ------------------------------------------------------------------------------

QMutex clockMutex;
// Empty means the real clock is used.
std::optional<QDateTime> fixedNow;

qint64 wallClockMsecs(const QDateTime& t) {
    // A count of wall-clock milliseconds from each value's own date and time readings, so their
    // time specs and offsets play no part.
    return t.date().toJulianDay() * 86'400'000LL + t.time().msecsSinceStartOfDay();
}

qint64 msecsApart(const QDateTime& a, const QDateTime& b) {
    // An invalid value makes both day and hour differences zero.
    if (!a.isValid() || !b.isValid())
        return 0;
    const qint64 diff = wallClockMsecs(a) - wallClockMsecs(b);
    return diff < 0 ? -diff : diff;
}

// ---- dates ----------------------------------------------------------------------------------

enum class DateOrder { DMY, MDY, YMD };

// The order of day, month and year in a short date format, judged by which comes first.
DateOrder dateOrder(const QString& format) {
    const qsizetype d = format.indexOf(u'd', 0, Qt::CaseInsensitive);
    const qsizetype m = format.indexOf(u'm', 0, Qt::CaseInsensitive);
    const qsizetype y = format.indexOf(u'y', 0, Qt::CaseInsensitive);
    // A letter missing from the format counts as lying past its end, so it never comes first:
    // "dd/MM/yyyy" has d at 0, M at 3, y at 6 and reads as DMY.
    auto pos = [](qsizetype p) { return p < 0 ? std::numeric_limits<qsizetype>::max() : p; };
    if (pos(y) < pos(m) && pos(y) < pos(d))
        return DateOrder::YMD;
    if (pos(m) < pos(d))
        return DateOrder::MDY;
    return DateOrder::DMY;
}

// A year written with one or two digits, placed in the window around the current year:
// with a window of 50 in 2026 the years run from 1976 to 2075.
int expandTwoDigitYear(int year, int window) {
    // Date() goes through Now(), so a fixed clock sets the window too.
    const int current = Date().year();
    // No window puts the digits in the current century.
    if (window <= 0)
        return current / 100 * 100 + year;
    // The window's start century is added; a result before the window's start moves up one
    // century.
    const int windowStart = current - window;
    year += windowStart / 100 * 100;
    if (year < windowStart)
        year += 100;
    return year;
}

} // namespace

// ---- integers -------------------------------------------------------------------------------

int StrToInt(const QString& s) {
    // Accepts leading blanks, one sign, a '$' or "0x" prefix, then digits only; trailing blanks
    // fail.
    QStringView t = s;
    qsizetype i = 0;
    while (i < t.size() && isBlank(t.at(i)))
        ++i;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t.at(i) == u'0' &&
               (t.at(i + 1) == u'x' || t.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == t.size())
        raiseConvert(s, "um número inteiro válido");
    // Decimal text must fit in 32 signed bits. Hexadecimal text may use all 32 bits and is
    // read as their two's complement, so "$FFFFFFFF" is -1, as the original runtime reads it.
    const quint64 limit =
        base == 16 ? 0xFFFF'FFFFULL : (negative ? 0x8000'0000ULL : 0x7FFF'FFFFULL);
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const int digit = base == 16 ? hexValue(t.at(i))
                                     : (isAsciiDigit(t.at(i)) ? t.at(i).unicode() - u'0' : -1);
        if (digit < 0)
            raiseConvert(s, "um número inteiro válido");
        magnitude = magnitude * base + digit;
        // Checked after each digit, so magnitude stays below 16 * 2^32 and never overflows its 64
        // bits.
        if (magnitude > limit)
            raiseConvert(s, "um número inteiro válido");
    }
    // Negation is done in 64 bits and then cut to 32: "-2147483648" gives the lowest int, and
    // "-$1" gives the same bits as "$FFFFFFFF", -1.
    const auto bits = static_cast<quint32>(negative ? (~magnitude + 1) : magnitude);
    return static_cast<int>(bits);
}

// ---- floating point -------------------------------------------------------------------------

namespace {

// [sign] digits [separator digits] [e [sign] digits], at least one digit before the exponent,
// the settings' decimal separator only, blanks allowed at both ends.
bool tryStrToFloat(const QString& s, const TFormatSettings& fs, double& value) {
    // An ASCII copy is built for from_chars, with the settings' separator mapped to '.'; with ','
    // as separator, "1,5" reads as 1.5 while "1.5" fails because the '.' is left over.
    const QStringView t = trimBlanks(s);
    std::string ascii;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
        if (t.at(i) == u'-')
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; i < t.size() && isAsciiDigit(t.at(i)); ++i, ++mantissaDigits)
        ascii += static_cast<char>(t.at(i).unicode());
    if (i < t.size() && t.at(i) == fs.DecimalSeparator) {
        ascii += '.';
        for (++i; i < t.size() && isAsciiDigit(t.at(i)); ++i, ++mantissaDigits)
            ascii += static_cast<char>(t.at(i).unicode());
    }
    // mantissaDigits counts digits on both sides of the separator, so one side alone may be empty,
    // but a bare sign or separator fails.
    if (mantissaDigits == 0)
        return false;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-')) {
            ascii += static_cast<char>(t.at(i).unicode());
            ++i;
        }
        int exponentDigits = 0;
        for (; i < t.size() && isAsciiDigit(t.at(i)); ++i, ++exponentDigits)
            ascii += static_cast<char>(t.at(i).unicode());
        if (exponentDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    double result = 0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
    // from_chars reports out of range for values like "1e999", which fail here instead of giving
    // infinity.
    if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size())
        return false;
    value = result;
    return true;
}

} // namespace

double StrToFloat(const QString& s) {
    return StrToFloat(s, FormatSettings());
}

double StrToFloat(const QString& s, const TFormatSettings& fs) {
    double value = 0;
    if (!tryStrToFloat(s, fs, value))
        raiseConvert(s, "um número válido");
    return value;
}

bool TryStrToFloat(const QString& s, double& value) {
    return tryStrToFloat(s, FormatSettings(), value);
}

QString FloatToStr(double value) {
    return FloatToStr(value, FormatSettings());
}

QString FloatToStr(double value, const TFormatSettings& fs) {
    // NaN and infinities have no digit form and get fixed words.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const DecimalDigits d = decimalDigits(value);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const int exponent = d.pointPos - 1;
    const QString digits = QString::fromLatin1(d.digits);
    // Exponents outside -5..14 use E notation: 1e15 gives "1E15" and 1.5e-6 gives "1", separator,
    // "5E-6", while 0.00001 (exponent -5) is written out.
    if (exponent >= 15 || exponent < -5) {
        out += digits.at(0);
        if (digits.size() > 1)
            out += fs.DecimalSeparator + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (d.pointPos <= 0) {
        // pointPos at or below zero means a value below one: 0.05 is "5" with pointPos -1, written
        // as "0", separator, "05".
        out += u'0' + QString(fs.DecimalSeparator) + QString(-d.pointPos, u'0') + digits;
    } else {
        // 123.45 is "12345" with pointPos 3: "123", separator, "45".
        out += QString::fromLatin1(integerDigits(d));
        if (digits.size() > d.pointPos)
            out += fs.DecimalSeparator + digits.mid(d.pointPos);
    }
    return out;
}

QString FormatFloat(const QString& pattern, double value) {
    return FormatFloat(pattern, value, FormatSettings());
}

QString FormatFloat(const QString& pattern, double value, const TFormatSettings& fs) {
    if (!std::isfinite(value) || pattern.isEmpty())
        return FloatToStr(value, fs);

    // Read the pattern: placeholders before and after the first '.', where the forced digits
    // start and end, and whether a ',' asks for grouping. Text in quotes is copied as written.
    int intPlaces = 0, forcedInt = 0, fracPlaces = 0, forcedFrac = 0;
    // forcedInt counts the integer placeholders from the first '0' on, and forcedFrac is the place
    // of the last '0' after the point: "#0.0#" gives 2 and 1 integer places, 2 and 1 fraction
    // places.
    bool grouping = false, seenPoint = false, seenZero = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            i = close < 0 ? pattern.size() : close;
        } else if (c == u'0' || c == u'#') {
            if (seenPoint) {
                ++fracPlaces;
                if (c == u'0')
                    forcedFrac = fracPlaces;
            } else {
                ++intPlaces;
                seenZero = seenZero || c == u'0';
                if (seenZero)
                    ++forcedInt;
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c == u',') {
            grouping = true;
        }
    }

    DecimalDigits d = decimalDigits(value);
    // Rounding uses every fraction placeholder, forced or not; unforced trailing zeros are removed
    // afterwards.
    roundToDecimals(d, fracPlaces);
    std::string intDigits = integerDigits(d);
    if (static_cast<int>(intDigits.size()) < forcedInt)
        intDigits.insert(0, forcedInt - intDigits.size(), '0');
    std::string frac = fractionDigits(d, fracPlaces);
    // With "0.0#", 2.5 rounds to "50" and is cut to "5"; 2 gives "00" and stops at the forced "0".
    while (static_cast<int>(frac.size()) > forcedFrac && frac.back() == '0')
        frac.pop_back();
    // A value that rounds to zero prints without a minus: -0.001 with "0.00" is "0,00".
    const bool negative = value < 0 && !d.digits.empty();

    QString out;
    const int intCount = static_cast<int>(intDigits.size());
    int intPlaceSeen = 0, fracPlaceSeen = 0;
    seenPoint = false;
    auto emitIntDigit = [&](int posFromRight) {
        out += QChar::fromLatin1(intDigits[intCount - 1 - posFromRight]);
        if (grouping && posFromRight > 0 && posFromRight % 3 == 0)
            out += fs.ThousandSeparator;
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end;
        } else if ((c == u'0' || c == u'#') && !seenPoint) {
            // pos numbers integer placeholders from the right, 0 being the units place, while
            // intPlaceSeen counts them from the left.
            const int pos = intPlaces - 1 - intPlaceSeen;
            if (intPlaceSeen == 0) {
                if (negative)
                    out += u'-';
                // The first placeholder also carries the digits the pattern has no room for.
                for (int p = intCount - 1; p > pos; --p)
                    emitIntDigit(p);
            }
            // Digits are emitted right to left by place, and grouping adds a separator after every
            // third from the units: 12345 with "#,##0" gives "12", separator, "345".
            if (pos < intCount)
                emitIntDigit(pos);
            ++intPlaceSeen;
        } else if (c == u'0' || c == u'#') {
            // frac was trimmed, so '#' places past its end write nothing.
            if (fracPlaceSeen < static_cast<int>(frac.size()))
                out += QChar::fromLatin1(frac[fracPlaceSeen]);
            ++fracPlaceSeen;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            // A pattern with no integer placeholder (".00") still writes the sign and all integer
            // digits at the point.
            if (intPlaces == 0) {
                if (negative)
                    out += u'-';
                for (int p = intCount - 1; p >= 0; --p)
                    emitIntDigit(p);
            }
            // The separator appears only when some fraction digit does: 3 with "0.##" gives "3".
            if (!frac.empty())
                out += fs.DecimalSeparator;
        } else if (c != u',' && c != u'.') {
            out += c;
        }
    }
    return out;
}

// ---- dates and times ------------------------------------------------------------------------

QDate StrToDate(const QString& s) {
    return StrToDate(s, FormatSettings());
}

QDate StrToDate(const QString& s, const TFormatSettings& fs) {
    const QStringView t = trimBlanks(s);
    // Empty parts are kept by the split and then rejected, so "1//2" fails; at most four digits
    // per part keep the numbers small.
    const QList<QStringView> parts = t.split(fs.DateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        raiseConvert(s, "uma data válida");
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        if (part.isEmpty() || part.size() > 4)
            raiseConvert(s, "uma data válida");
        for (const QChar c : part) {
            if (!isAsciiDigit(c))
                raiseConvert(s, "uma data válida");
            numbers[i] = numbers[i] * 10 + (c.unicode() - u'0');
        }
    }
    const DateOrder order = dateOrder(fs.ShortDateFormat);
    int day = 0, month = 0, year = 0;
    // With two parts, MDY and YMD both read the month first.
    if (parts.size() == 2) {
        // Two numbers are a day and a month of the current year.
        year = Date().year();
        if (order == DateOrder::DMY) {
            day = numbers[0];
            month = numbers[1];
        } else {
            month = numbers[0];
            day = numbers[1];
        }
    } else {
        int yearIndex = 2;
        switch (order) {
        case DateOrder::DMY:
            day = numbers[0], month = numbers[1], year = numbers[2];
            break;
        case DateOrder::MDY:
            month = numbers[0], day = numbers[1], year = numbers[2];
            break;
        case DateOrder::YMD:
            year = numbers[0], month = numbers[1], day = numbers[2];
            yearIndex = 0;
            break;
        }
        // Only a year written with one or two digits is expanded; "0026" stays year 26.
        if (parts.at(yearIndex).size() <= 2)
            year = expandTwoDigitYear(year, fs.TwoDigitYearCenturyWindow);
    }
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        raiseConvert(s, "uma data válida");
    return date;
}

QTime StrToTime(const QString& s) {
    return StrToTime(s, FormatSettings());
}

// Accepts h, h:m and h:m:s, each number of one or two digits. An hour alone ("9") is read as
// 9:00, the same moment a person writing it means.
QTime StrToTime(const QString& s, const TFormatSettings& fs) {
    const QStringView t = trimBlanks(s);
    // An empty text splits into one empty part, which the loop rejects.
    const QList<QStringView> parts = t.split(fs.TimeSeparator);
    if (parts.size() > 3)
        raiseConvert(s, "uma hora válida");
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts.at(i);
        if (part.isEmpty() || part.size() > 2)
            raiseConvert(s, "uma hora válida");
        for (const QChar c : part) {
            if (!isAsciiDigit(c))
                raiseConvert(s, "uma hora válida");
            numbers[i] = numbers[i] * 10 + (c.unicode() - u'0');
        }
    }
    // Missing parts stay zero: "9:5" gives 9:05:00.
    if (numbers[0] > 23 || numbers[1] > 59 || numbers[2] > 59)
        raiseConvert(s, "uma hora válida");
    return QTime(numbers[0], numbers[1], numbers[2]);
}

QString DateToStr(const QDate& date) {
    return DateToStr(date, FormatSettings());
}

// Writes the short date format: d/dd day, M/MM (or m/mm) month, yy or yyyy year, '/' the
// settings' date separator; quoted text and any other character as written.
QString DateToStr(const QDate& date, const TFormatSettings& fs) {
    if (!date.isValid())
        return {};
    const QString& format = fs.ShortDateFormat;
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype close = format.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            out += format.mid(i + 1, end - i - 1);
            // An unclosed quote copies the rest of the format.
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        // A run of the same letter, in either case, is one field: "dd" pads the day to two digits,
        // and three or more 'y's write the four-digit year.
        while (i + run < format.size() && format.at(i + run).toLower() == c.toLower())
            ++run;
        const QChar lower = c.toLower();
        if (lower == u'd')
            out += QString::number(date.day()).rightJustified(run >= 2 ? 2 : 1, u'0');
        else if (lower == u'm')
            out += QString::number(date.month()).rightJustified(run >= 2 ? 2 : 1, u'0');
        else if (lower == u'y')
            out += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0')
                            : QString::number(date.year()).rightJustified(4, u'0');
        else if (c == u'/')
            out += QString(run, fs.DateSeparator);
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

// ---- the clock ------------------------------------------------------------------------------

QDateTime Now() {
    {
        // The lock guards only the read of fixedNow; the real clock is read outside it.
        QMutexLocker lock(&clockMutex);
        if (fixedNow)
            return *fixedNow;
    }
    return QDateTime::currentDateTime();
}

QDate Date() {
    return Now().date();
}

QTime Time() {
    return Now().time();
}

void setFixedNow(const QDateTime& now) {
    QMutexLocker lock(&clockMutex);
    // An invalid value turns the fixed clock off.
    if (now.isValid())
        fixedNow = now;
    else
        fixedNow.reset();
}

qint64 DaysBetween(const QDateTime& a, const QDateTime& b) {
    // Whole days by truncation, in either argument order: 47 hours apart gives 1.
    return msecsApart(a, b) / 86'400'000LL;
}

qint64 HoursBetween(const QDateTime& a, const QDateTime& b) {
    return msecsApart(a, b) / 3'600'000LL;
}

// ---- text -----------------------------------------------------------------------------------

namespace {
bool isTrimmed(QChar c) {
    // Space and every control character below it are trimmed; no other character is.
    return c.unicode() <= 32;
}
} // namespace

QString Trim(const QString& s) {
    return TrimRight(TrimLeft(s));
}

QString TrimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && isTrimmed(s.at(i)))
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && isTrimmed(s.at(end - 1)))
        --end;
    return s.left(end);
}

} // namespace plat
