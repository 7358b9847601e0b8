/*
 * Listens to the application-wide focus changes and moves one drop-shadow glow onto the focused
 * control. Only an edit, combo box, button or tab bar inside the watched dialog gets the glow. At
 * most one control glows at a time, because the previous one loses its effect before the next one
 * gets it.
 */
#include "dialogs/TBrilhoFoco.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QTabBar>

namespace {

bool brilha(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTabBar*>(w);
}

} // namespace

TBrilhoFoco::TBrilhoFoco(QWidget* dialogo, const QColor& cor)
    : QObject(dialogo), FDialogo(dialogo), FCor(cor) {
    connect(qApp, &QApplication::focusChanged, this, &TBrilhoFoco::focoMudou);
}

void TBrilhoFoco::focoMudou(QWidget*, QWidget* atual) {
    // A repeated notification for the same control keeps its glow as it is.
    if (FControle == atual) {
        return;
    }
    if (FControle) {
        // Deletes the glow, which the control owned.
        FControle->setGraphicsEffect(nullptr);
    }
    FControle = nullptr;
    // When the focus goes outside the dialog, onto no widget, or onto a control of another kind,
    // nothing is left glowing.
    if (!atual || !FDialogo->isAncestorOf(atual) || !brilha(atual)) {
        return;
    }
    auto* efeito = new QGraphicsDropShadowEffect;
    efeito->setColor(FCor);
    efeito->setOffset(0, 0);
    efeito->setBlurRadius(10);
    atual->setGraphicsEffect(efeito); // the control takes it over
    FControle = atual;
}
