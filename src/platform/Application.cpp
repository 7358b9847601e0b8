#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"

#include <exception>

namespace plat {

namespace {
bool reporting = false;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    carregaFontes();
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
