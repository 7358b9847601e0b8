#include "platform/FormatSettings.h"

#include <QLocale>

#include <optional>

namespace plat {

namespace {

// "pt_BR.UTF-8" and "de_DE@euro" name the same regional settings as "pt_BR" and "de_DE".
QString baseLocaleName(const QString& name) {
    QString base = name.trimmed();
    for (const QChar mark : {u'.', u'@'}) {
        const qsizetype cut = base.indexOf(mark);
        if (cut >= 0)
            base.truncate(cut);
    }
    return base;
}

// The locale a name stands for; nothing for "C", "POSIX", an empty name or a name the locale
// data does not know (those keep the built-in defaults).
std::optional<QLocale> localeFor(const QString& name) {
    const QString base = baseLocaleName(name);
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return std::nullopt;
    QLocale locale(base);
    if (locale.language() == QLocale::C)
        return std::nullopt;
    return locale;
}

// Brings a locale's short date to the tokens our date routines know: days d/dd, months M/MM
// and four-digit years, whatever the locale abbreviates ("M/d/yy" becomes "M/d/yyyy").
QString normalisedShortDate(const QString& format) {
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'y')
            out += QStringLiteral("yyyy");
        else if (c == u'd' || c == u'M')
            out += QString(qMin<qsizetype>(run, 2), c);
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

// The first character of a format that is neither a letter nor a blank.
QChar firstSeparator(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'')
            return c;
    }
    return fallback;
}

void applyNumbers(TFormatSettings& fs, const QLocale& locale) {
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!decimal.isEmpty())
        fs.DecimalSeparator = decimal.at(0);
    if (!group.isEmpty())
        fs.ThousandSeparator = group.at(0);
}

void applyDatesAndTimes(TFormatSettings& fs, const QLocale& locale) {
    fs.ShortDateFormat = normalisedShortDate(locale.dateFormat(QLocale::ShortFormat));
    fs.DateSeparator = firstSeparator(fs.ShortDateFormat, fs.DateSeparator);
    // Our time formats write hours as h/hh whatever the clock; the locale's 'H' means the same.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.replace(u'H', u'h');
    fs.ShortTimeFormat = time;
    fs.TimeSeparator = firstSeparator(time, fs.TimeSeparator);
}

QString firstSetVariable(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

TFormatSettings& settingsInForce() {
    static TFormatSettings settings = TFormatSettings::fromEnvironment();
    return settings;
}

} // namespace

TFormatSettings TFormatSettings::forLocale(const QString& localeName) {
    TFormatSettings fs;
    if (const auto locale = localeFor(localeName)) {
        applyNumbers(fs, *locale);
        applyDatesAndTimes(fs, *locale);
    }
    return fs;
}

TFormatSettings TFormatSettings::fromEnvironment() {
    TFormatSettings fs;
    if (const auto numbers = localeFor(firstSetVariable({"LC_ALL", "LC_NUMERIC", "LANG"})))
        applyNumbers(fs, *numbers);
    if (const auto dates = localeFor(firstSetVariable({"LC_ALL", "LC_TIME", "LANG"})))
        applyDatesAndTimes(fs, *dates);
    return fs;
}

// Replacing the settings is meant for start-up and tests, before other threads read them, so
// neither side takes a lock.
const TFormatSettings& FormatSettings() {
    return settingsInForce();
}

void setFormatSettings(const TFormatSettings& settings) {
    settingsInForce() = settings;
}

} // namespace plat
