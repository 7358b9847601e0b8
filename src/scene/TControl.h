#pragma once

#include "scene/TComponent.h"

#include <QGraphicsObject>
#include <QList>
#include <QPainterPath>
#include <typeinfo>

class QGraphicsScene;

// A visual part of a gadget. Its owner is its parent: the controls it owns are its children,
// are drawn inside it, move and fade with it and are freed with it. Position and size are in
// pixels relative to the owner; opacity multiplies into the children; a rotation turns the
// control around a centre given as a point of its own box (0,0 top left, 1,1 bottom right).
//
// Pointer events go to the topmost control under the pointer that takes part in hit testing;
// a control with hit testing off lets them through to what lies below.
class TControl : public QGraphicsObject, public TComponent {
public:
    // A control owned by another control.
    explicit TControl(TControl* owner);
    // A top control placed directly on a scene.
    explicit TControl(QGraphicsScene* scene);
    ~TControl() override;

    TControl* Owner() const;
    // The controls this one owns, in index order.
    QList<TControl*> Controls() const;
    // Moves the control to the end of its owner's list: it is drawn above its siblings.
    void BringToFront();

    // True when the control's class is exactly T (a subclass of T does not count).
    template <class T> bool IsExactly() const { return typeid(*this) == typeid(T); }

    double X() const { return pos().x(); }
    double Y() const { return pos().y(); }
    void setX(double x) { setPos(x, pos().y()); }
    void setY(double y) { setPos(pos().x(), y); }
    void setPosition(double x, double y) { setPos(x, y); }

    double Width() const { return m_largura; }
    double Height() const { return m_altura; }
    void setWidth(double w) { setSize(w, m_altura); }
    void setHeight(double h) { setSize(m_largura, h); }
    void setSize(double w, double h);

    double RotationAngle() const { return rotation(); }
    void setRotationAngle(double degrees) { setRotation(degrees); }
    QPointF RotationCenter() const { return m_centroRotacao; }
    void setRotationCenter(double x, double y);

    bool HitTest() const { return m_hitTest; }
    void setHitTest(bool on);
    // True when a point in the control's own coordinates lies on it.
    bool PointInObject(const QPointF& local) const;

    // Keeps the drawing of this control and of all it owns in pictures while on, so that a
    // gadget that only moves is not drawn again: each control's picture is made anew when its
    // look changes, and dropped when this is switched off. For a drag.
    void setGuardaDesenho(bool on);

    // What the control draws, in its own coordinates; empty when it draws nothing.
    // The host window lets the pointer through wherever no control draws.
    virtual QPainterPath DrawnShape() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QRectF LocalRect() const { return QRectF(0, 0, m_largura, m_altura); }
    // Called after the size changed.
    virtual void Resized() {}
    // Extra room that the drawing takes outside the box (a stroke's outer half).
    virtual double Overhang() const { return 0; }
    // Called when the look changed: redraw and let the host window know.
    void Changed();
    // Tells the host window's scene that what is drawn changed (Changed does it too).
    void RegistraAlteracao() const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    QPainterPath shape() const override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void init();

    double m_largura = 50;
    double m_altura = 50;
    QPointF m_centroRotacao{0.5, 0.5};
    bool m_hitTest = true;
    bool m_pressionado = false;
};
