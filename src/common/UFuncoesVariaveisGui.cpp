#include "common/UFuncoesVariaveisGui.h"

#include "app/UNuvoro.h"
#include "gadgets/UImagensIcones.h"
#include "platform/Application.h"
#include "platform/Autostart.h"
#include "platform/Errors.h"
#include "platform/Tray.h"
#include "platform/WinePath.h"

#include <QCoreApplication>
#include <QTimer>

void EscondeBarraTarefa() {
    EscondeBarraTarefa(frmNuvoro);
}

void EscondeBarraTarefa(TForm* form) {
    if (form) {
        form->EscondeBarraTarefa();
    }
}

bool IniciarComWindows(const QString& Gadget, bool Adicionar) {
    if (!Adicionar) {
        plat::autostart::remove(Gadget);
        return true;
    }
    try {
        plat::autostart::Details detalhes;
        // Started by the session, the gadget must read the same configuration file.
        detalhes.winePrefix = plat::nonDefaultWinePrefix();
        detalhes.icon = QStringLiteral("vortena");
        detalhes.comment = QStringLiteral("Vendas líquidas do período contra a meta");
        plat::autostart::add(Gadget, QCoreApplication::applicationFilePath(), detalhes);
        return true;
    } catch (const plat::Exception& e) {
        // Starting with the session is a convenience; the gadget runs without it, and says so
        // once it is on the screen.
        const QString mensagem = e.message();
        QTimer::singleShot(0, qApp, [mensagem] { plat::TApplication::reportError(mensagem); });
        return false;
    }
}

void CriaIcone(TForm*, const QString& Nome) {
    // The tip holds at most 127 characters.
    plat::tray::show(IconePrograma(), Nome.left(127));
}

void DefineEstadoIcone(const QString& Estado) {
    plat::tray::setState(Estado);
}

void DestroiIcone() {
    plat::tray::remove();
}
