#pragma once

#include <QLoggingCategory>

// What the program writes to standard error: each failed refresh with its reason, and each
// recovery. Turned off with QT_LOGGING_RULES="vortena.*=false".
Q_DECLARE_LOGGING_CATEGORY(lcAtualizacao)

// Every line on standard error carries the date and time, the category and the level, unless
// QT_MESSAGE_PATTERN asks for another form.
void InstalaFormatoRegistro();
