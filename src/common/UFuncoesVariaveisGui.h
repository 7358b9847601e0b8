#pragma once

// Takes the host form's window off the taskbar and the task switcher. Repeated calls change
// nothing further.
void EscondeBarraTarefa();
