// vortena: a desktop gadget that shows a store's net sales for a period against its target.

#include "app/UNuvoro.h"
#include "common/UFuncoesVariaveis.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void terminaJa(int) {
    _exit(0);
}

// Ending the session (SIGTERM, SIGHUP) or Ctrl+C ends the gadget at once: everything it keeps is
// saved when it changes. Installed after start-up, over the handlers the embedded database
// engine puts in place when it opens a database.
void instalaSinaisDeFim() {
    struct sigaction acao {};
    acao.sa_handler = terminaJa;
    sigemptyset(&acao.sa_mask);
    for (const int sinal : {SIGTERM, SIGHUP, SIGINT}) {
        sigaction(sinal, &acao, nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    // A second instance ends here, silently, before anything else happens.
    VerificaExeAberto(QStringLiteral("frmNuvoro"));

    plat::TApplication app(argc, argv);
    try {
        TfrmNuvoro form;
        if (form.encerramentoPedido()) {
            return 0;
        }
        instalaSinaisDeFim();
        form.show();
        const int rc = app.exec();
        // The configuration is saved by now. The start-up object, the configuration and the
        // connection live until the process ends; a database that no longer answers (a refresh
        // in flight, a rollback on a dead connection) must not keep the program from ending.
        std::fflush(nullptr);
        std::_Exit(rc);
    } catch (const plat::Exception& e) {
        // An error that start-up does not handle itself (the configuration file could not be
        // written): report it and end.
        plat::ShowError(e.message());
        return 1;
    }
}
