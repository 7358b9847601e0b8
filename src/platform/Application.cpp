#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"

#include <QTextStream>

#include <exception>

namespace plat {

namespace {
bool reporting = false;
}

void escolhePlataforma() {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

bool waylandNativo() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    carregaFontes();
    if (waylandNativo()) {
        QTextStream(stderr)
            << "vortena: numa sessão Wayland nativa, a posição do painel, ficar sobre as outras "
               "janelas e ficar fora da barra de tarefas não estão disponíveis; o painel os tem "
               "pelo XWayland (DISPLAY definido e QT_QPA_PLATFORM=xcb).\n";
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
