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
// characters) as its first line. The icon is one for the life of the process: a second call
// sets its tip again and the icon keeps its place.
void CriaIcone(TForm* Form, const QString& Nome);
// The lines of the icon's tip below the title: the gadget's state, set at each refresh.
void DefineEstadoIcone(const QString& Estado);
// Takes the icon out of the notification area; without one, nothing happens.
void DestroiIcone();
