#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <QFont>
#include <QStringList>

#include <exception>

namespace plat {

namespace {
bool reporting = false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The gadget's layout was made for the narrow Windows interface fonts; where they are
    // missing, condensed fonts of the same width keep its texts inside their boxes.
    const QStringList estreitas = {QStringLiteral("DejaVu Sans Condensed"),
                                   QStringLiteral("Liberation Sans Narrow"),
                                   QStringLiteral("Liberation Sans")};
    for (const char* familia : {"Tahoma", "Segoe UI", "Segoe UI Semibold"}) {
        QFont::insertSubstitutions(QLatin1String(familia), estreitas);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& e) {
        reportError(e.message());
    } catch (const std::exception& e) {
        reportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Erro inesperado."));
    }
    return false;
}

void TApplication::reportError(const QString& message) {
    if (reporting) {
        return;
    }
    reporting = true;
    ShowError(message);
    reporting = false;
}

} // namespace plat
