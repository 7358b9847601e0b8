#pragma once

#include <QChar>
#include <QString>

namespace plat {

// Process-wide regional settings used by the number and date routines (SysUtils.h).
// Date formats use the tokens d, dd, M, MM, yy, yyyy (m/mm are read as month too).
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString ShortTimeFormat = QStringLiteral("hh:mm");
    // Two-digit years fall within this many years before the current year and after it.
    int TwoDigitYearCenturyWindow = 50;

    // Settings of a named locale, e.g. "pt_BR", "pt_BR.UTF-8", "en_US", "C".
    static TFormatSettings forLocale(const QString& localeName);
    // Settings of the system locale: numbers from LC_ALL, LC_NUMERIC, LANG; dates and times
    // from LC_ALL, LC_TIME, LANG (the first one set wins).
    static TFormatSettings fromEnvironment();
};

// The settings in force for this process. Taken from the environment on first use.
const TFormatSettings& FormatSettings();
// Replaces the settings in force (start-up and tests).
void setFormatSettings(const TFormatSettings& settings);

} // namespace plat
