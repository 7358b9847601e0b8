#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace plat {

namespace {

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
             QWidget* parent) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, caption, shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString programName() {
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("vortena") : name;
}

} // namespace

void MessageDlgWarning(const QString& text, QWidget* parent) {
    showBox(QMessageBox::Warning, QStringLiteral("Aviso"), text, parent);
}

void ShowMessage(const QString& text, QWidget* parent) {
    showBox(QMessageBox::NoIcon, programName(), text, parent);
}

void ShowError(const QString& text, QWidget* parent) {
    showBox(QMessageBox::Critical, QStringLiteral("Erro"), text, parent);
}

} // namespace plat
