/*
 * Builds and writes XDG autostart entries. add reads the entry already on disk, entryText merges
 * it with the keys this program sets, and the result replaces the file through
 * writeFileAtomically. execArgument quotes and escapes one Exec argument and then applies
 * escapeString, so each Exec value is escaped at two levels.
 */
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
        // For example, a value starting with two blanks begins with "\s " after this; once the
        // first blank is escaped, the second is no longer leading.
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
    // Any of these characters, or an empty argument, makes the whole argument quoted; an empty one
    // comes out as "".
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool aspas =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(),
                                          [](QChar c) { return reservados.contains(c); });
    QString arg;
    for (const QChar c : argument) {
        // A percent is always doubled, since Exec reads a single one as the start of a field code.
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
        // For example, a\b c holds a blank, so it becomes "a\\b c" here and "a\\\\b c" after
        // escapeString, which doubles each backslash again.
        arg = QLatin1Char('"') + arg + QLatin1Char('"');
    }
    return escapeString(arg);
}

namespace {

// The keys this program writes; any other key of the user's entry is kept.
bool chavePropria(const QString& chave) {
    static const QStringList proprias = {
        QStringLiteral("Type"),    QStringLiteral("Name"),     QStringLiteral("Comment"),
        QStringLiteral("Exec"),    QStringLiteral("TryExec"),  QStringLiteral("Icon"),
        QStringLiteral("Terminal"), QStringLiteral("Hidden"),
        QStringLiteral("X-GNOME-Autostart-enabled")};
    return proprias.contains(chave);
}

} // namespace

QString entryText(const QString& name, const QString& program, const Details& details,
                  const QString& existing) {
    // What the user's entry says, in its main group, and what follows that group.
    bool oculto = false;
    bool desligado = false;
    QStringList outrasChaves;
    QStringList outrosGrupos;
    QString grupo;
    // grupo holds the last header seen. Lines before any header are dropped, and every line of
    // another group, its header included, is kept as it stands.
    for (const QString& linha : existing.split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            grupo = t;
        }
        if (grupo != QLatin1String("[Desktop Entry]")) {
            if (!grupo.isEmpty()) {
                outrosGrupos << linha;
            }
            continue;
        }
        const qsizetype igual = t.indexOf(QLatin1Char('='));
        // Comment lines, lines without '=' and lines that start with '=' are skipped.
        if (igual <= 0 || t.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QString chave = t.left(igual).trimmed();
        const QString valor = t.mid(igual + 1).trimmed();
        // Only the exact values true and false count as the opt-out, and when a key is repeated
        // the last one decides.
        if (chave == QLatin1String("Hidden")) {
            oculto = valor == QLatin1String("true");
        } else if (chave == QLatin1String("X-GNOME-Autostart-enabled")) {
            desligado = valor == QLatin1String("false");
        } else if (!chavePropria(chave)) {
            outrasChaves << t;
        }
    }

    QString exec = execArgument(program);
    if (!details.winePrefix.isEmpty()) {
        // For example, prefix /p and program /a/b give Exec=env WINEPREFIX=/p /a/b, with each part
        // quoted on its own only when it needs it.
        exec = QStringLiteral("env ") +
               execArgument(QStringLiteral("WINEPREFIX=") + details.winePrefix) +
               QLatin1Char(' ') + exec;
    }
    QString texto = QStringLiteral("[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=%1\n")
                        .arg(escapeString(name));
    if (!details.comment.isEmpty()) {
        texto += QStringLiteral("Comment=") + escapeString(details.comment) + QLatin1Char('\n');
    }
    texto += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
    // TryExec gets the path with string escapes only, without Exec quoting.
    texto += QStringLiteral("TryExec=") + escapeString(program) + QLatin1Char('\n');
    if (!details.icon.isEmpty()) {
        texto += QStringLiteral("Icon=") + escapeString(details.icon) + QLatin1Char('\n');
    }
    texto += QStringLiteral("Terminal=false\n");
    if (oculto) {
        texto += QStringLiteral("Hidden=true\n");
    }
    texto += desligado ? QStringLiteral("X-GNOME-Autostart-enabled=false\n")
                       : QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    for (const QString& linha : std::as_const(outrasChaves)) {
        texto += linha + QLatin1Char('\n');
    }
    // Reading back a written entry leaves one empty line after the kept groups, because the file
    // ends in a newline. Cutting trailing blank lines keeps each rewrite from adding another.
    while (!outrosGrupos.isEmpty() && outrosGrupos.constLast().trimmed().isEmpty()) {
        outrosGrupos.removeLast();
    }
    if (!outrosGrupos.isEmpty()) {
        texto += QLatin1Char('\n') + outrosGrupos.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return texto;
}

void add(const QString& name, const QString& program, const Details& details) {
    QDir().mkpath(folder());
    QString existente;
    // A missing or unreadable entry leaves existente empty, and a fresh entry is written.
    if (QFile atual(entryPath(name)); atual.open(QIODevice::ReadOnly)) {
        existente = QString::fromUtf8(atual.readAll());
    }
    const QString texto = entryText(name, program, details, existente);
    writeFileAtomically(entryPath(name), texto.toUtf8());
}

void remove(const QString& name) {
    QFile::remove(entryPath(name));
}

} // namespace plat::autostart
