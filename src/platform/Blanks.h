#pragma once

#include <QChar>
#include <QStringView>

namespace plat {

// Blanks as the runtime's parsers and the profile calls know them: space and tab.
inline bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The text with blanks removed from both ends.
inline QStringView trimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s.at(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(s.at(end - 1))) {
        --end;
    }
    return s.sliced(begin, end - begin);
}

} // namespace plat
