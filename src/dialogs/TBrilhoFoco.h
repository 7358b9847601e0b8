#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QWidget;

// Makes the control that has the focus inside a dialog glow in one colour: the glow follows
// the focus from control to control and goes when the focus leaves the dialog.
class TBrilhoFoco : public QObject {
    Q_OBJECT
public:
    TBrilhoFoco(QWidget* dialogo, const QColor& cor);

    // The control that glows now, or null.
    QWidget* controle() const { return FControle; }

private:
    void focoMudou(QWidget* anterior, QWidget* atual);

    QWidget* FDialogo;
    QColor FCor;
    QPointer<QWidget> FControle;
};
