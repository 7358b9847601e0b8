#include "common/UFuncoesVariaveis.h"

#include "platform/SingleInstance.h"

#include <cstdlib>

void VerificaExeAberto(const QString& NomeForm) {
    if (!plat::acquireNamedLock(NomeForm.toStdString())) {
        std::exit(0);
    }
}
