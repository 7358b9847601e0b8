#include "platform/WinePath.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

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
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):([\\\\/].*)?$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = drivePath.match(windowsPath);
    if (!match.hasMatch())
        return windowsPath;

    const QChar drive = match.captured(1).at(0).toLower();
    QString path = winePrefix();
    if (drive == u'c')
        path += QStringLiteral("/drive_c");
    else
        path += QStringLiteral("/dosdevices/") + drive + u':';

    static const QRegularExpression separators(QStringLiteral("[\\\\/]+"));
    const QStringList components = match.captured(2).split(separators, Qt::SkipEmptyParts);
    for (const QString& component : components)
        path += u'/' + matchEntry(path, component);
    return path;
}

} // namespace plat
