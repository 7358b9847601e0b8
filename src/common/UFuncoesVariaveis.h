#pragma once

#include <QString>

class TConexao;

// The single-instance guard: returns only when no other instance of the program whose host
// form has this name runs in this session. A second instance ends here, silently, with exit
// code 0. Safe to call again in the process that holds the guard.
void VerificaExeAberto(const QString& NomeForm);

// The name of a branch, read with a configuration and a connection of its own; empty when the
// branch table does not hold the code. A connection that cannot be opened raises ESemConexao
// with the client's reason; database errors reach the caller, after everything
// opened here has been released.
QString NomeFilial(const QString& CodFilial);
// The same look-up on a connection that is already open.
QString NomeFilialNaConexao(TConexao& conexao, const QString& CodFilial);

// The text without blanks and control characters at its ends, zero-filled on the left to the
// width; a longer text keeps its last VFTamanho characters.
QString StrZero(const QString& VFString, int VFTamanho);
// The last VFTamanho characters of the text, right-aligned in that width with blanks.
QString PadL(const QString& VFString, int VFTamanho);
// VFTamanho blanks (none for 0 or less).
QString Space(int VFTamanho);
