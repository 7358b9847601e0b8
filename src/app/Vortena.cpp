// vortena: a desktop gadget that shows a store's net sales for a period against its target.

#include "app/UNuvoro.h"
#include "common/UFuncoesVariaveis.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // A second instance ends here, silently, before anything else happens.
    VerificaExeAberto(QStringLiteral("frmNuvoro"));

    plat::TApplication app(argc, argv);
    try {
        TfrmNuvoro form;
        if (form.encerramentoPedido()) {
            return 0;
        }
        form.show();
        const int rc = app.exec();
        if (TNuvoro::AlgumaAtualizacaoEmAndamento()) {
            // The configuration is saved already; a database that keeps a refresh waiting must
            // not keep the program from ending.
            std::fflush(nullptr);
            std::_Exit(rc);
        }
        return rc;
    } catch (const plat::Exception& e) {
        // An error that start-up does not handle itself (the configuration file could not be
        // written): report it and end.
        plat::ShowError(e.message());
        return 1;
    }
}
