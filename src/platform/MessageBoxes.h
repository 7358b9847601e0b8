#pragma once

#include <QString>

class QWidget;

namespace plat {

// Modal message boxes. A text's "\r\n" line breaks show as line breaks.
// A warning box with only an OK button.
void MessageDlgWarning(const QString& text, QWidget* parent = nullptr);
// A plain box with an OK button.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
// An error box with an OK button.
void ShowError(const QString& text, QWidget* parent = nullptr);

} // namespace plat
