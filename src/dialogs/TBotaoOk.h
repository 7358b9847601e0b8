#pragma once

#include <QColor>
#include <QPushButton>

class QGraphicsDropShadowEffect;
class QVariantAnimation;

// The About box's button: light grey, turning light blue in 0.2 s while the pointer is over
// it, shaded inside while pressed, and glowing blue around while it has the focus.
class TBotaoOk : public QPushButton {
    Q_OBJECT
public:
    explicit TBotaoOk(const QString& texto, QWidget* parent = nullptr);

    static constexpr QRgb CorNormal = 0xFFEFEFEF;
    static constexpr QRgb CorSobre = 0xFFA5D9FF;

    QColor corFundo() const { return FCorFundo; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void animaPara(const QColor& cor);

    QColor FCorFundo{CorNormal};
    QVariantAnimation* FAnimacao;
    QGraphicsDropShadowEffect* FBrilhoFoco;
};
