#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWindow>

namespace plat {

namespace {

// Room that a window manager's title bar takes beside the title: the window's icon and its
// buttons.
constexpr int ESPACO_BOTOES_TITULO = 130;
constexpr int LARGURA_MINIMA = 260;

// The box is made wide enough for its whole title in the window manager's title bar.
void alargaParaTitulo(QMessageBox& box) {
    QFont negrito = box.font();
    negrito.setBold(true);
    const int largura = std::max(LARGURA_MINIMA, QFontMetrics(negrito).horizontalAdvance(
                                                     box.windowTitle()) +
                                                     ESPACO_BOTOES_TITULO);
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout())) {
        // Owned by the layout.
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                       grade->rowCount(), 0, 1, grade->columnCount());
    }
}

void showBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
             QWidget* parent) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Not a child of the window it speaks for: a child would take that window's style sheet
    // (the settings dialog's dark one: grey text on the box's light ground). The box keeps the
    // desktop's own look, stays modal for the whole program and is kept above that window.
    QMessageBox box(icon, caption, shown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    alargaParaTitulo(box);
    if (QWidget* janela = parent ? parent->window() : nullptr) {
        if (janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        }
        box.winId();
        if (box.windowHandle() && janela->windowHandle()) {
            box.windowHandle()->setTransientParent(janela->windowHandle());
        }
        // Centred over that window, as a child box would be.
        box.adjustSize();
        box.move(janela->geometry().center() - box.rect().center());
    }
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
