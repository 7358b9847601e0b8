#include "platform/WinePath.h"

#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>

namespace plat {

namespace {

QString winePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return prefix.isEmpty() ? QDir::homePath() + QStringLiteral("/.wine") : QDir::cleanPath(prefix);
}

// The entry of a folder named 'name': the exact spelling when it exists, else the first entry
// (in name order) equal to it without regard to case, else 'name' as given.
QString matchEntry(const QString& folder, const QString& name) {
    if (QFileInfo::exists(folder + u'/' + name) || name == u"." || name == u"..")
        return name;
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString nonDefaultWinePrefix() {
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty()) {
        return QString();
    }
    const QString absoluto = QDir::cleanPath(QFileInfo(prefix).absoluteFilePath());
    return absoluto == QDir::cleanPath(QDir::homePath() + QStringLiteral("/.wine")) ? QString()
                                                                                   : absoluto;
}

QString localPathForWindowsPath(const QString& windowsPath) {
    // "X:" alone or followed by a separator; anything else is a path of this system already.
    const auto separator = [](QChar c) { return c == u'\\' || c == u'/'; };
    const bool letter = windowsPath.size() >= 2 && windowsPath.at(0).isLetter() &&
                        windowsPath.at(0).unicode() < 128;
    if (!letter || windowsPath.at(1) != u':' ||
        (windowsPath.size() > 2 && !separator(windowsPath.at(2))))
        return windowsPath;

    const QChar drive = windowsPath.at(0).toLower();
    QString path = winePrefix();
    if (drive == u'c')
        path += QStringLiteral("/drive_c");
    else
        path += QStringLiteral("/dosdevices/") + drive + u':';

    // The components between runs of separators.
    for (const QString& component : SplitOnRuns(windowsPath.mid(2), separator))
        path += u'/' + matchEntry(path, component);
    return path;
}

} // namespace plat
