#include "platform/Fontes.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <mutex>

namespace plat {

namespace {

// Where Wine's own fonts are installed (Debian's fonts-wine, then other layouts).
const char* const PASTAS_WINE[] = {
    "/usr/share/wine/fonts",
    "/usr/lib/wine/fonts",
    "/usr/lib/x86_64-linux-gnu/wine/fonts",
    "/usr/lib/i386-linux-gnu/wine/fonts",
    "/opt/wine-stable/share/wine/fonts",
};

const QString TAHOMA = QStringLiteral("Tahoma");

void carregaClonesTahoma() {
    if (QFontDatabase::hasFamily(TAHOMA)) {
        return;
    }
    for (const char* pasta : PASTAS_WINE) {
        const QDir dir(QString::fromLatin1(pasta));
        const QString regular = dir.filePath(QStringLiteral("tahoma.ttf"));
        if (!QFileInfo(regular).isFile()) {
            continue;
        }
        // Only the regular face: the clone's bold face (tahomabd.ttf) has the bold widths but
        // strokes no heavier than the regular ones, so bold texts would not look bold. Bold is
        // made from the regular face by the renderer instead: as heavy as expected, and
        // no wider than the regular text, so it fits wherever the true bold does.
        QFontDatabase::addApplicationFont(regular);
        return;
    }
}

} // namespace

void carregaFontes() {
    static std::once_flag feito;
    std::call_once(feito, [] {
        carregaClonesTahoma();
        // Measured on the settings dialog's texts at 12 px: Arial's metrics (Liberation Sans,
        // Arimo) come nearest Segoe UI and keep every text inside its box with room to spare;
        // the Tahoma clone fits too, only just. Condensed faces stand in for a missing Tahoma.
        const QStringList segoe = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                   TAHOMA, QStringLiteral("DejaVu Sans Condensed")};
        for (const char* familia : {"Segoe UI", "Segoe UI Semibold"}) {
            QFont::insertSubstitutions(QLatin1String(familia), segoe);
        }
        QFont::insertSubstitutions(TAHOMA, {QStringLiteral("DejaVu Sans Condensed"),
                                            QStringLiteral("Liberation Sans")});
    });
}

QString familiaTahoma() {
    return QFontInfo(QFont(TAHOMA)).family();
}

} // namespace plat
