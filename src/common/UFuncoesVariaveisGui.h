#pragma once

#include <QString>

class TForm;

// Takes the host form's window off the taskbar and the task switcher. Repeated calls change
// nothing further.
void EscondeBarraTarefa();
// The same for a given form.
void EscondeBarraTarefa(TForm* form);

// Registers the running program to start with the user's session under the name Gadget
// (Adicionar true), or removes that registration (false). Removing a registration that does
// not exist changes nothing. A registration that cannot be written leaves the gadget running:
// the result is then false.
bool IniciarComWindows(const QString& Gadget, bool Adicionar);

// Shows the program's icon in the notification area with the tip Nome (cut to 127
// characters). The process never has more than one such icon: a second call replaces the tip.
void CriaIcone(TForm* Form, const QString& Nome);
// Removes the icon; without one, nothing happens.
void DestroiIcone();
