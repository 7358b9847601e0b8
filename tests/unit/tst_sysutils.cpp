// Number, date, clock and text routines under explicit format settings and a fixed clock.

#include "platform/SysUtils.h"

#include <QTest>
#include <QTimeZone>

#include <array>
#include <functional>

using namespace plat;

// Registering the type lets TFormatSettings be a QTest data column, as forLocale_data uses it.
Q_DECLARE_METATYPE(plat::TFormatSettings)

namespace {

// Day-first dates with comma decimals and dot grouping; init installs these before every test, so
// rows named "pt" and unnamed tests use them.
TFormatSettings ptBR() {
    TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    fs.ShortTimeFormat = QStringLiteral("hh:mm");
    return fs;
}

// Only the separators and the date order are set; every other field keeps the value a default
// TFormatSettings has.
TFormatSettings enUS() {
    TFormatSettings fs;
    fs.DecimalSeparator = u'.';
    fs.ThousandSeparator = u',';
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    return fs;
}

// Same as ptBR except the field order, so StrToDate can be shown to follow the format's order of
// year, month and day.
TFormatSettings yearFirst() {
    TFormatSettings fs = ptBR();
    fs.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    return fs;
}

// Any name other than "en" or "ymd", including "pt", yields ptBR.
TFormatSettings settingsNamed(const QString& name) {
    if (name == u"en")
        return enUS();
    if (name == u"ymd")
        return yearFirst();
    return ptBR();
}

// Runs a conversion that must fail and checks that the message quotes the failing text.
void expectConvertError(const QString& text, const std::function<void()>& convert) {
    try {
        convert();
        // QFAIL returns from this function, so reaching it means the conversion did not throw;
        // exceptions other than EConvertError are not caught here.
        QFAIL(qPrintable(QStringLiteral("'%1' was accepted").arg(text)));
    } catch (const EConvertError& e) {
        // The rejected text must appear inside single quotes, e.g. "'abc'", so the message names
        // exactly what was refused.
        QVERIFY2(e.message().contains(u'\'' + text + u'\''), qPrintable(e.message()));
    }
}

// Saves the locale variables and puts them back, so tests can set them freely.
class LocaleEnvironment {
public:
    // Both presence and value are kept, because an unset variable and one set to an empty string
    // are not the same to a locale lookup.
    LocaleEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            m_set[i] = qEnvironmentVariableIsSet(kNames[i]);
            m_saved[i] = qgetenv(kNames[i]);
        }
    }
    // Restoring in the destructor puts the environment back even when a failed QCOMPARE returns
    // early from the test.
    ~LocaleEnvironment() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            if (m_set[i])
                qputenv(kNames[i], m_saved[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    // An empty value stands for "unset", so data rows can leave a variable out by giving "".
    void set(const char* name, const QString& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // m_set and m_saved are indexed in this same order.
    static constexpr std::array<const char*, 4> kNames = {"LC_ALL", "LC_NUMERIC", "LC_TIME",
                                                          "LANG"};

private:
    std::array<bool, 4> m_set{};
    std::array<QByteArray, 4> m_saved;
};

} // namespace

class TestSysUtils : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test starts with ptBR and a fixed clock, so results that depend on the current moment,
    // such as a date typed without a year, are repeatable.
    void init() {
        setFormatSettings(ptBR());
        setFixedNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
    // An invalid QDateTime releases the fixed clock, as clock() checks, so no test leaves it fixed
    // for the next one.
    void cleanup() { setFixedNow(QDateTime()); }

    void strToInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "123" << true << 123;
        QTest::newRow("leading blanks") << "  \t42" << true << 42;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-8" << true << -8;
        // Hex may start with '$' or "0x"/"0X" in either case, and a sign may come before the
        // prefix, so "-$10" is -16.
        QTest::newRow("hex $") << "$FF" << true << 255;
        QTest::newRow("hex 0x lower") << "0xff" << true << 255;
        QTest::newRow("hex 0X") << "0X1A" << true << 26;
        QTest::newRow("negative hex") << "-$10" << true << -16;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The literal is built as long long and cast, because 2147483648 does not fit in int
        // before the minus applies.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
        // Hexadecimal may use all 32 bits, read as two's complement.
        QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
        // Decimal text past the int range is an error instead of wrapping; hex gets all 32 bits
        // but not a 33rd, as "$100000000" shows.
        QTest::newRow("over max") << "2147483648" << false << 0;
        QTest::newRow("under min") << "-2147483649" << false << 0;
        QTest::newRow("hex over 32 bits") << "$100000000" << false << 0;
        QTest::newRow("huge") << "99999999999999999999" << false << 0;
        // Only leading blanks are skipped; a trailing blank, a thousands separator or a blank
        // after the sign makes the text invalid.
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("thousands separator") << "1.000" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "0x" << false << 0;
        QTest::newRow("bad hex digit") << "$FG" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
    }
    void strToInt() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, expected);
        if (valid)
            QCOMPARE(StrToInt(text), expected);
        else
            expectConvertError(text, [&] { StrToInt(text); });
    }

    void strToFloat_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        // The settings column picks the separators for each row, so the same text can be valid
        // under one and refused under another.
        QTest::newRow("pt decimal") << "pt"
                                    << "1,5" << true << 1.5;
        QTest::newRow("pt blanks and sign") << "pt"
                                            << "  -1,5 \t" << true << -1.5;
        QTest::newRow("pt plus") << "pt"
                                 << "+2" << true << 2.0;
        // The exponent takes 'E' or 'e' and an optional sign, so "1,5E-2" is 0.015.
        QTest::newRow("pt exponent") << "pt"
                                     << "1,5E-2" << true << 0.015;
        QTest::newRow("pt lower exponent") << "pt"
                                           << "2e3" << true << 2000.0;
        QTest::newRow("pt no integer part") << "pt"
                                            << ",25" << true << 0.25;
        // In pt the point is neither a decimal nor an accepted grouping mark, so both "1.5" and
        // "1.234,5" fail.
        QTest::newRow("pt point refused") << "pt"
                                          << "1.5" << false << 0.0;
        QTest::newRow("pt grouped refused") << "pt"
                                            << "1.234,5" << false << 0.0;
        QTest::newRow("pt two separators") << "pt"
                                           << "1,2,3" << false << 0.0;
        QTest::newRow("pt empty") << "pt"
                                  << "" << false << 0.0;
        QTest::newRow("pt blanks only") << "pt"
                                        << "   " << false << 0.0;
        QTest::newRow("pt separator only") << "pt"
                                           << "," << false << 0.0;
        QTest::newRow("pt exponent without digits") << "pt"
                                                    << "1,5E" << false << 0.0;
        QTest::newRow("pt inner blank") << "pt"
                                        << "1 5" << false << 0.0;
        // A value beyond the range of double is refused instead of becoming infinity.
        QTest::newRow("pt out of range") << "pt"
                                         << "1E999" << false << 0.0;
        QTest::newRow("pt word") << "pt"
                                 << "abc" << false << 0.0;
        QTest::newRow("en decimal") << "en"
                                    << "1.5" << true << 1.5;
        QTest::newRow("en comma refused") << "en"
                                          << "1,5" << false << 0.0;
    }
    void strToFloat() {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        setFormatSettings(settingsNamed(settings));
        // Seeding with -1 shows on valid rows that TryStrToFloat wrote the result; on refused rows
        // its value is not checked.
        double tried = -1;
        QCOMPARE(TryStrToFloat(text, tried), valid);
        if (valid) {
            // StrToFloat and TryStrToFloat must agree on every valid row.
            QCOMPARE(StrToFloat(text), expected);
            QCOMPARE(tried, expected);
        } else {
            expectConvertError(text, [&] { StrToFloat(text); });
        }
    }

    void conversionMessage() {
        try {
            // This overload takes the settings as an argument instead of reading the global ones.
            StrToFloat(QStringLiteral("abc"), ptBR());
            QFAIL("accepted");
        } catch (const EConvertError& e) {
            // The whole message is checked: the quoted text followed by the Portuguese phrase.
            QCOMPARE(e.message(), QStringLiteral("'abc' não é um número válido"));
        }
    }

    void floatToStr_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "pt" << 1250.0 << "1250";
        QTest::newRow("negative whole") << "pt" << -8.0 << "-8";
        QTest::newRow("fraction") << "pt" << 1.5 << "1,5";
        // FloatToStr keeps at most 15 significant digits, so 0.1 + 0.2 prints "0,3" and 1/3 prints
        // fifteen 3s after the comma.
        QTest::newRow("binary noise dropped") << "pt" << 0.1 + 0.2 << "0,3";
        QTest::newRow("one third") << "pt" << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("zero") << "pt" << 0.0 << "0";
        // Negative zero prints without a minus sign.
        QTest::newRow("negative zero") << "pt" << -0.0 << "0";
        QTest::newRow("15 integer digits") << "pt" << 999999999999999.0 << "999999999999999";
        // Once the integer part needs 16 digits the exponent form takes over, so 1e15 is "1E15";
        // 999999999999999.9 rounds up to 16 digits and prints the same way.
        QTest::newRow("16 integer digits") << "pt" << 1e15 << "1E15";
        QTest::newRow("rounds up to 16 digits") << "pt" << 999999999999999.9 << "1E15";
        // The mantissa keeps 15 significant digits and rounds the last one: 1.2345678901234567…
        // becomes "1,23456789012346".
        QTest::newRow("long mantissa") << "pt" << 123456789012345678.0 << "1,23456789012346E17";
        // Plain notation reaches down to 1e-5; from 1e-6 the exponent form is used, with no
        // padding in the exponent.
        QTest::newRow("smallest plain") << "pt" << 1e-5 << "0,00001";
        QTest::newRow("below plain") << "pt" << 1e-6 << "1E-6";
        QTest::newRow("small negative") << "pt" << -1.5e-7 << "-1,5E-7";
        QTest::newRow("en separator") << "en" << 1.5 << "1.5";
    }
    void floatToStr() {
        QFETCH(QString, settings);
        QFETCH(double, value);
        QFETCH(QString, expected);
        setFormatSettings(settingsNamed(settings));
        QCOMPARE(FloatToStr(value), expected);
    }

    void formatFloat_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // In the pattern ',' marks grouping and '.' the decimal point; the output uses the current
        // separators, so pt turns 1234567.891 into "1.234.567,89".
        QTest::newRow("grouped") << "pt"
                                 << "#,###0.00" << 1234567.891 << "1.234.567,89";
        // Rounding 999.995 to two places gives 1000,00, which needs a new thousands group.
        QTest::newRow("carry into a new group") << "pt"
                                                << "#,###0.00" << 999.995 << "1.000,00";
        QTest::newRow("grouped negative") << "pt"
                                          << "#,###0.00" << -1234.5 << "-1.234,50";
        QTest::newRow("grouped zero") << "pt"
                                      << "#,###0.00" << 0.0 << "0,00";
        QTest::newRow("short") << "pt"
                               << "##0.00" << 45.678 << "45,68";
        QTest::newRow("more digits than places") << "pt"
                                                 << "##0.00" << 1234.5 << "1234,50";
        // Ties round half away from zero, so 0.125 becomes 0,13.
        QTest::newRow("exact tie") << "pt"
                                   << "##0.00" << 0.125 << "0,13";
        // 2.675 is stored a little below 2,675; ties are judged on the 15-digit form.
        QTest::newRow("tie on the decimal form") << "pt"
                                                 << "0.00" << 2.675 << "2,68";
        // Like 2.675, 1.005 is stored slightly low, yet its 15-digit form is a tie and rounds up.
        QTest::newRow("tie 1.005") << "pt"
                                   << "0.00" << 1.005 << "1,01";
        // A negative value that rounds to zero loses its minus sign.
        QTest::newRow("tiny negative") << "pt"
                                       << "0.00" << -0.001 << "0,00";
        QTest::newRow("one forced integer") << "pt"
                                            << "#0.00" << 5.0 << "5,00";
        QTest::newRow("integer half up") << "pt"
                                         << "0" << 2.5 << "3";
        QTest::newRow("integer half away") << "pt"
                                           << "0" << -2.5 << "-3";
        QTest::newRow("one decimal") << "pt"
                                     << "0.0" << 0.05 << "0,1";
        QTest::newRow("integer grouped") << "pt"
                                         << "#,##0" << 1234567.0 << "1.234.567";
        QTest::newRow("integer grouped carry") << "pt"
                                               << "#,##0" << 999.5 << "1.000";
        // A "0" pattern prints every integer digit, even beyond 15 significant ones.
        QTest::newRow("large") << "pt"
                               << "0" << 1e20 << "100000000000000000000";
        // '#' after the point is an optional place, dropped when it would be zero; when no place
        // remains, the decimal separator goes too.
        QTest::newRow("optional decimals") << "pt"
                                           << "0.##" << 1.0 << "1";
        QTest::newRow("optional decimal used") << "pt"
                                               << "0.##" << 1.5 << "1,5";
        // Text in single quotes is copied as written.
        QTest::newRow("quoted text") << "pt"
                                     << "'R$ '#,##0.00" << 5.0 << "R$ 5,00";
        QTest::newRow("en grouped") << "en"
                                    << "#,##0.00" << 1234.5 << "1,234.50";
    }
    void formatFloat() {
        QFETCH(QString, settings);
        QFETCH(QString, pattern);
        QFETCH(double, value);
        QFETCH(QString, expected);
        setFormatSettings(settingsNamed(settings));
        QCOMPARE(FormatFloat(pattern, value), expected);
    }

    void strToDate_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: an error
        QTest::newRow("padded") << "pt"
                                << "01/05/2024" << QDate(2024, 5, 1);
        QTest::newRow("unpadded") << "pt"
                                  << "1/5/2024" << QDate(2024, 5, 1);
        QTest::newRow("blanks around") << "pt"
                                       << " 1/5/2024  " << QDate(2024, 5, 1);
        // Without a year, the year of the fixed clock is used.
        QTest::newRow("day and month") << "pt"
                                       << "1/5" << QDate(2026, 5, 1);
        // Short years are placed by the century window: with the fixed clock here, 75 becomes 2075
        // while 76 becomes 1976.
        QTest::newRow("window top") << "pt"
                                    << "1/5/75" << QDate(2075, 5, 1);
        QTest::newRow("window bottom") << "pt"
                                       << "1/5/76" << QDate(1976, 5, 1);
        // A one-digit year also goes through the window, but three digits are taken literally, so
        // "024" is year 24.
        QTest::newRow("one-digit year") << "pt"
                                        << "1/5/7" << QDate(2007, 5, 1);
        QTest::newRow("three-digit year") << "pt"
                                          << "1/5/024" << QDate(24, 5, 1);
        QTest::newRow("leap day") << "pt"
                                  << "29/02/2024" << QDate(2024, 2, 29);
        // Impossible dates raise an error instead of rolling over into the next month.
        QTest::newRow("impossible day") << "pt"
                                        << "31/02/2024" << QDate();
        QTest::newRow("not a leap year") << "pt"
                                         << "29/02/2026" << QDate();
        QTest::newRow("month 13") << "pt"
                                  << "1/13/2024" << QDate();
        QTest::newRow("day zero") << "pt"
                                  << "0/1/2024" << QDate();
        QTest::newRow("year zero") << "pt"
                                   << "1/1/0000" << QDate();
        // Only the date separator may divide the fields, so a time part, dashes or dots all fail
        // under pt.
        QTest::newRow("time part") << "pt"
                                   << "01/05/2024 10:00" << QDate();
        QTest::newRow("dashes") << "pt"
                                << "01-05-2024" << QDate();
        QTest::newRow("dots") << "pt"
                              << "01.05.2024" << QDate();
        // Exactly two or three numbers are accepted, and none of them may be empty.
        QTest::newRow("four numbers") << "pt"
                                      << "1/5/2024/1" << QDate();
        QTest::newRow("one number") << "pt"
                                    << "15" << QDate();
        QTest::newRow("empty part") << "pt"
                                    << "1//2024" << QDate();
        QTest::newRow("empty") << "pt"
                               << "" << QDate();
        // The field order comes from ShortDateFormat, so en reads the month first.
        QTest::newRow("en month first") << "en"
                                        << "5/1/2024" << QDate(2024, 5, 1);
        QTest::newRow("en day and month") << "en"
                                          << "5/1" << QDate(2026, 5, 1);
        QTest::newRow("year first") << "ymd"
                                    << "2024/05/01" << QDate(2024, 5, 1);
        // In year-first order a two-digit year also goes through the century window.
        QTest::newRow("year first short") << "ymd"
                                          << "75/5/1" << QDate(2075, 5, 1);
    }
    void strToDate() {
        QFETCH(QString, settings);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        setFormatSettings(settingsNamed(settings));
        if (expected.isValid())
            QCOMPARE(StrToDate(text), expected);
        else
            expectConvertError(text, [&] { StrToDate(text); });
    }

    void strToTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected"); // invalid: an error
        // Times are read with the ptBR settings from init, whose TimeSeparator is ':'.
        QTest::newRow("h:mm") << "9:30" << QTime(9, 30);
        QTest::newRow("hh:mm") << "09:30" << QTime(9, 30);
        QTest::newRow("seconds") << "9:30:15" << QTime(9, 30, 15);
        QTest::newRow("last second") << "23:59:59" << QTime(23, 59, 59);
        QTest::newRow("blanks around") << " 9:30 " << QTime(9, 30);
        // An hour alone is read as the full hour.
        QTest::newRow("hour alone") << "9" << QTime(9, 0);
        // Hours must be 0 to 23 and minutes and seconds 0 to 59; a trailing separator with nothing
        // after it fails too.
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "9:60" << QTime();
        QTest::newRow("second 60") << "9:30:60" << QTime();
        QTest::newRow("missing minutes") << "9:" << QTime();
        QTest::newRow("other separator") << "9.30" << QTime();
        QTest::newRow("four parts") << "1:2:3:4" << QTime();
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("word") << "noon" << QTime();
    }
    void strToTime() {
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        if (expected.isValid())
            QCOMPARE(StrToTime(text), expected);
        else
            expectConvertError(text, [&] { StrToTime(text); });
    }

    void dateToStr_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // Date format and separator are set separately, so each row shows how DateToStr combines
        // them.
        QTest::newRow("pt") << "dd/MM/yyyy" << QChar(u'/') << "01/05/2024";
        QTest::newRow("en") << "M/d/yyyy" << QChar(u'/') << "5/1/2024";
        // Each '/' in the format prints as DateSeparator, and lowercase "mm" prints the month
        // here, giving "01-05-24".
        QTest::newRow("slash is the separator") << "dd/mm/yy" << QChar(u'-') << "01-05-24";
        // Characters other than '/' are copied as they stand.
        QTest::newRow("other text as written") << "yyyy.MM.dd" << QChar(u'/') << "2024.05.01";
    }
    void dateToStr() {
        QFETCH(QString, format);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        TFormatSettings fs = ptBR();
        fs.ShortDateFormat = format;
        fs.DateSeparator = separator;
        setFormatSettings(fs);
        QCOMPARE(DateToStr(QDate(2024, 5, 1)), expected);
    }

    void clock() {
        // Now, Date and Time all follow the fixed moment.
        QCOMPARE(Now(), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        QCOMPARE(Date(), QDate(2026, 3, 15));
        QCOMPARE(Time(), QTime(10, 0));
        setFixedNow(QDateTime());
        // After clearing, Now follows the system clock; the 5-second margin absorbs the time the
        // test itself takes.
        QVERIFY(qAbs(Now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void between_data() {
        QTest::addColumn<QDateTime>("a");
        QTest::addColumn<QDateTime>("b");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("hours");
        // Builds moments in May 2024 from day, hour and minute, with optional milliseconds.
        auto at = [](int day, int h, int m, int ms = 0) {
            return QDateTime(QDate(2024, 5, day), QTime(h, m).addMSecs(ms));
        };
        // Both functions count only whole units and truncate: 23 h 59 min is 0 days and 23 hours.
        QTest::newRow("a minute short of a day") << at(2, 0, 0) << at(1, 0, 1) << 0LL << 23LL;
        QTest::newRow("23 hours") << at(2, 8, 0) << at(1, 9, 0) << 0LL << 23LL;
        // The order of the arguments does not matter; the result is never negative.
        QTest::newRow("reversed") << at(1, 9, 0) << at(2, 8, 0) << 0LL << 23LL;
        QTest::newRow("exact day") << at(2, 9, 0) << at(1, 9, 0) << 1LL << 24LL;
        // One millisecond short of 24 hours still truncates to 0 days and 23 hours.
        QTest::newRow("a millisecond short") << at(2, 9, 0) << at(1, 9, 0, 1) << 0LL << 23LL;
        QTest::newRow("same moment") << at(1, 9, 0) << at(1, 9, 0) << 0LL << 0LL;
        // 1 March to 1 May 2024 is 31 + 30 = 61 days, and 61 × 24 = 1464 hours.
        QTest::newRow("across months")
            << at(1, 0, 0) << QDateTime(QDate(2024, 3, 1), QTime(0, 0)) << 61LL << 1464LL;
        // The wall-clock values count, not the instants: across a change from UTC+1 to UTC+2,
        // midnight to midnight is one whole day although only 23 hours pass.
        QTest::newRow("offset change")
            << QDateTime(QDate(2024, 4, 1), QTime(0, 0), QTimeZone(7200))
            << QDateTime(QDate(2024, 3, 31), QTime(0, 0), QTimeZone(3600)) << 1LL << 24LL;
    }
    void between() {
        QFETCH(QDateTime, a);
        QFETCH(QDateTime, b);
        QFETCH(qint64, days);
        QFETCH(qint64, hours);
        QCOMPARE(DaysBetween(a, b), days);
        QCOMPARE(HoursBetween(a, b), hours);
    }

    void trim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("both");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // NUL, tab, CR, LF, 0x1F and space are all trimmed, while non-breaking space and '!' (code
        // 33) stay, as the rows below show.
        const QString controls = QString(QChar(0)) + QStringLiteral("\t\r\n\x1f ");
        const QString word = QStringLiteral("a b");
        QTest::newRow("controls and spaces")
            << controls + word + controls << word << word + controls << controls + word;
        const QString nbsp = QStringLiteral("\u00A0x\u00A0");
        QTest::newRow("nbsp stays") << nbsp << nbsp << nbsp << nbsp;
        QTest::newRow("code 33 stays") << "!x!"
                                       << "!x!"
                                       << "!x!"
                                       << "!x!";
        QTest::newRow("all blank") << " \t "
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void trim() {
        QFETCH(QString, text);
        QFETCH(QString, both);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(Trim(text), both);
        QCOMPARE(TrimLeft(text), left);
        QCOMPARE(TrimRight(text), right);
    }

    void splitOnRuns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        // Any run of separator characters counts as one break and no empty pieces are produced, so
        // leading or trailing separators, or text made only of separators, add no parts.
        QTest::newRow("runs of mixed separators") << "a;; b\t;c" << QStringList{"a", "b", "c"};
        QTest::newRow("separators at both ends") << " ;a; " << QStringList{"a"};
        QTest::newRow("no separator") << "abc" << QStringList{"abc"};
        QTest::newRow("separators only") << "; ;" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void splitOnRuns() {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        // The predicate treats ';' and any whitespace as separators.
        QCOMPARE(SplitOnRuns(text, [](QChar c) { return c == u';' || c.isSpace(); }), parts);
    }

    void forLocale_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TFormatSettings>("expected");
        TFormatSettings pt = ptBR();
        pt.ShortTimeFormat = QStringLiteral("hh:mm");
        QTest::newRow("pt_BR.UTF-8") << "pt_BR.UTF-8" << pt;
        QTest::newRow("pt_BR") << "pt_BR" << pt;
        TFormatSettings en = enUS();
        // en_US gets a 12-hour time format with an AM/PM marker.
        en.ShortTimeFormat = QStringLiteral("h:mm AP");
        QTest::newRow("en_US") << "en_US.UTF-8" << en;
        // C, C.UTF-8, POSIX and an empty name all give default-constructed settings.
        QTest::newRow("C") << "C" << TFormatSettings();
        QTest::newRow("C.UTF-8") << "C.UTF-8" << TFormatSettings();
        QTest::newRow("POSIX") << "POSIX" << TFormatSettings();
        QTest::newRow("empty") << "" << TFormatSettings();
    }
    void forLocale() {
        QFETCH(QString, name);
        QFETCH(TFormatSettings, expected);
        // Every field is compared on its own, and the century window must be 50 for every locale
        // name.
        const TFormatSettings fs = TFormatSettings::forLocale(name);
        QCOMPARE(fs.DecimalSeparator, expected.DecimalSeparator);
        QCOMPARE(fs.ThousandSeparator, expected.ThousandSeparator);
        QCOMPARE(fs.DateSeparator, expected.DateSeparator);
        QCOMPARE(fs.TimeSeparator, expected.TimeSeparator);
        QCOMPARE(fs.ShortDateFormat, expected.ShortDateFormat);
        QCOMPARE(fs.ShortTimeFormat, expected.ShortTimeFormat);
        QCOMPARE(fs.TwoDigitYearCenturyWindow, 50);
    }

    void fromEnvironment_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcNumeric");
        QTest::addColumn<QString>("lcTime");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QString>("shortDate");
        // LC_ALL overrides all the others.
        QTest::newRow("LC_ALL first") << "pt_BR.UTF-8"
                                      << "en_US"
                                      << "en_US"
                                      << "en_US" << QChar(u',') << "dd/MM/yyyy";
        // LC_NUMERIC decides only the decimal separator and LC_TIME only the date format; each
        // falls back to LANG when unset.
        QTest::newRow("LC_NUMERIC over LANG") << ""
                                              << "pt_BR"
                                              << ""
                                              << "en_US.UTF-8" << QChar(u',') << "M/d/yyyy";
        QTest::newRow("LC_TIME over LANG") << ""
                                           << ""
                                           << "pt_BR"
                                           << "en_US" << QChar(u'.') << "dd/MM/yyyy";
        QTest::newRow("LANG alone") << ""
                                    << ""
                                    << ""
                                    << "pt_BR.UTF-8" << QChar(u',') << "dd/MM/yyyy";
        // With nothing set, the decimal separator is '.' and the date format "M/d/yyyy".
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << ""
                                     << "" << QChar(u'.') << "M/d/yyyy";
    }
    void fromEnvironment() {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcNumeric);
        QFETCH(QString, lcTime);
        QFETCH(QString, lang);
        QFETCH(QChar, decimal);
        QFETCH(QString, shortDate);
        // env restores all four variables when it is destroyed at the end of the test, even on an
        // early return.
        LocaleEnvironment env;
        env.set("LC_ALL", lcAll);
        env.set("LC_NUMERIC", lcNumeric);
        env.set("LC_TIME", lcTime);
        env.set("LANG", lang);
        const TFormatSettings fs = TFormatSettings::fromEnvironment();
        QCOMPARE(fs.DecimalSeparator, decimal);
        QCOMPARE(fs.ShortDateFormat, shortDate);
    }
};

QTEST_GUILESS_MAIN(TestSysUtils)
#include "tst_sysutils.moc"
