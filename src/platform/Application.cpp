/*
 * Builds the application object with the toolkit's messages held back until it exists, prefers X11
 * over native Wayland when an X server is reachable, and turns errors that escape event delivery
 * into one error box at a time. abreAplicacao installs retemMensagem only around the constructor,
 * and the reporting flag is the only state reportError keeps between calls.
 */
#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"

#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace plat {

namespace {

// Set while an error box is open, so an error raised by events that the box's own loop delivers is
// dropped instead of opening a second box.
bool reporting = false;

// The toolkit's messages while the application object is built.
QStringList* mensagensRetidas = nullptr;

void retemMensagem(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    // A fatal message while the object is being built means the display or platform plugin could
    // not be opened, so the program leaves with status 1 before the toolkit would abort.
    if (tipo == QtFatalMsg) {
        const QByteArray tela = qgetenv("DISPLAY");
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("vortena: não foi possível abrir a tela (DISPLAY=\"%1\"); o "
                                    "gadget só funciona numa sessão gráfica.")
                         .arg(QString::fromLocal8Bit(tela))
                         .toLocal8Bit()
                         .constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (mensagensRetidas) {
        mensagensRetidas->append(qFormatLogMessage(tipo, contexto, texto));
    }
}

} // namespace

std::unique_ptr<TApplication> abreAplicacao(int& argc, char** argv) {
    QStringList retidas;
    mensagensRetidas = &retidas;
    // The previous handler comes back right after the constructor, so only start-up messages are
    // held and every later one goes to it.
    const QtMessageHandler anterior = qInstallMessageHandler(retemMensagem);
    auto app = std::make_unique<TApplication>(argc, argv);
    qInstallMessageHandler(anterior);
    mensagensRetidas = nullptr;
    for (const QString& m : std::as_const(retidas)) {
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    }
    return app;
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
