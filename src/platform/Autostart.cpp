#include "platform/Autostart.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>

namespace plat::autostart {

namespace {

// The escapes of a Desktop Entry string value.
QString escapeString(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    // A leading blank would be dropped by readers.
    if (out.startsWith(QLatin1Char(' '))) {
        out.replace(0, 1, QStringLiteral("\\s"));
    }
    return out;
}

} // namespace

QString folder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/autostart");
}

QString entryPath(const QString& name) {
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return folder() + QLatin1Char('/') + file + QStringLiteral(".desktop");
}

QString execArgument(const QString& argument) {
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool aspas =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                          [](QChar c) { return reservados.contains(c); });
    QString arg;
    for (const QChar c : argument) {
        if (c == QLatin1Char('%')) {
            arg += QStringLiteral("%%");
        } else if (aspas && (c == QLatin1Char('"') || c == QLatin1Char('`') ||
                             c == QLatin1Char('$') || c == QLatin1Char('\\'))) {
            arg += QLatin1Char('\\');
            arg += c;
        } else {
            arg += c;
        }
    }
    if (aspas) {
        arg = QLatin1Char('"') + arg + QLatin1Char('"');
    }
    return escapeString(arg);
}

void add(const QString& name, const QString& program) {
    QDir().mkpath(folder());
    const QString texto = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(escapeString(name), execArgument(program));
    writeFileAtomically(entryPath(name), texto.toUtf8());
}

void remove(const QString& name) {
    QFile::remove(entryPath(name));
}

} // namespace plat::autostart
