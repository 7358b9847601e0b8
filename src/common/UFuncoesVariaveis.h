#pragma once

#include <QString>

// The single-instance guard: returns only when no other instance of the program whose host
// form has this name runs in this session. A second instance ends here, silently, with exit
// code 0. Safe to call again in the process that holds the guard.
void VerificaExeAberto(const QString& NomeForm);
