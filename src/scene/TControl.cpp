/*
 * Turns a graphics item into a control with a size, a rotation centre given as a fraction of that
 * size, hit testing and pointer callbacks. Whatever alters the drawing reaches the scene through
 * RegistraAlteracao: setters do it through Changed, and changes Qt applies itself do it through
 * itemChange. The rotation origin is always centre fraction times size, so both setSize and
 * setRotationCenter recompute it. A press only records whether the left button went down; the
 * matching release decides whether OnClick fires.
 */
#include "scene/TControl.h"

#include "scene/TCena.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>

TControl::TControl(TControl* owner) : QGraphicsObject(owner) {
    init();
}

// The control has no parent item; a null scene leaves it outside any scene until someone adds it.
TControl::TControl(QGraphicsScene* scene) : QGraphicsObject(nullptr) {
    init();
    if (scene) {
        scene->addItem(this);
    }
}

TControl::~TControl() {
    // Runs while the item is still in its scene, so the host learns that this control's drawing is
    // going away.
    RegistraAlteracao();
}

void TControl::init() {
    // Moves, rotations and the rest come through itemChange, where the scene learns of them.
    setFlag(ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    // With the default 50 by 50 box and centre (0.5, 0.5), the origin starts at (25, 25).
    setTransformOriginPoint(m_largura * m_centroRotacao.x(), m_altura * m_centroRotacao.y());
}

TControl* TControl::Owner() const {
    // A parent item that is not a TControl gives null.
    return dynamic_cast<TControl*>(parentItem());
}

QList<TControl*> TControl::Controls() const {
    QList<TControl*> out;
    // Children that are not TControls are skipped; order is as childItems returns it.
    for (QGraphicsItem* item : childItems()) {
        if (auto* c = dynamic_cast<TControl*>(item)) {
            out.append(c);
        }
    }
    return out;
}

void TControl::BringToFront() {
    // Children are kept in stacking order; a new highest value puts this one last.
    qreal topo = zValue();
    // For a top control the scene's whole item list is scanned, and the parent test below keeps
    // only the other top items.
    const QList<QGraphicsItem*> irmaos =
        parentItem() ? parentItem()->childItems()
                     : (scene() ? scene()->items() : QList<QGraphicsItem*>());
    for (const QGraphicsItem* i : irmaos) {
        if (i != this && i->parentItem() == parentItem()) {
            // Never lowers the value: with siblings at 0 and 2 and this at 1 the result is 3; at 5
            // it stays 5; with no siblings nothing changes.
            topo = std::max(topo, i->zValue() + 1);
        }
    }
    setZValue(topo);
}

void TControl::setSize(double w, double h) {
    // Negative sizes become 0, and an unchanged size returns before Resized or Changed run.
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    if (w == m_largura && h == m_altura) {
        return;
    }
    // Must come before the fields change, because boundingRect is computed from them.
    prepareGeometryChange();
    m_largura = w;
    m_altura = h;
    // For example, 100 by 40 with centre (0.5, 0.5) puts the origin at (50, 20).
    setTransformOriginPoint(m_largura * m_centroRotacao.x(), m_altura * m_centroRotacao.y());
    // Resized runs before Changed so subclasses drop cached shapes before the scene is told.
    Resized();
    Changed();
}

void TControl::setRotationCenter(double x, double y) {
    m_centroRotacao = QPointF(x, y);
    // No Changed here: the origin change reaches the scene through itemChange, which init enabled
    // with ItemSendsGeometryChanges.
    setTransformOriginPoint(m_largura * x, m_altura * y);
}

void TControl::setHitTest(bool on) {
    m_hitTest = on;
    setAcceptHoverEvents(on);
    // With hit testing off, hover and every button are refused, so events pass to the items below.
    setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
}

bool TControl::PointInObject(const QPointF& local) const {
    // Tests only the box in local coordinates, without Overhang.
    return LocalRect().contains(local);
}

QPainterPath TControl::DrawnShape() const {
    return {};
}

QRectF TControl::boundingRect() const {
    const double m = Overhang();
    // An Overhang of 1.5 on a 50 by 50 box gives the rectangle (-1.5, -1.5) sized 53 by 53.
    return LocalRect().adjusted(-m, -m, m, m);
}

QPainterPath TControl::shape() const {
    QPainterPath p;
    // The hit and collision shape is the plain box, without the overhang.
    p.addRect(LocalRect());
    return p;
}

void TControl::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void TControl::Changed() {
    RegistraAlteracao();
    update();
}

void TControl::RegistraAlteracao() const {
    if (auto* cena = dynamic_cast<TCena*>(scene())) {
        cena->RegistraAlteracao();
    }
}

QVariant TControl::itemChange(GraphicsItemChange change, const QVariant& value) {
    switch (change) {
    // A top control's move is not registered; TForm then treats it as a pure translation of the
    // last shape. A child's move changes its gadget's drawing and does register.
    case ItemPositionHasChanged:
        // A top control that moves draws what it drew, elsewhere.
        if (!parentItem()) {
            break;
        }
        [[fallthrough]];
    case ItemVisibleHasChanged:
    case ItemOpacityHasChanged:
    case ItemTransformHasChanged:
    case ItemRotationHasChanged:
    case ItemScaleHasChanged:
    case ItemTransformOriginPointHasChanged:
    case ItemZValueHasChanged:
    case ItemEnabledHasChanged:
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
    case ItemParentHasChanged:
    case ItemSceneChange:
    case ItemSceneHasChanged:
        RegistraAlteracao();
        break;
    default:
        break;
    }
    // The value is passed on unchanged to the base class.
    return QGraphicsObject::itemChange(change, value);
}

void TControl::setGuardaDesenho(bool on) {
    // In device coordinates: a picture that only moves is drawn as it is, and one that must
    // be turned or scaled is made again.
    setCacheMode(on ? DeviceCoordinateCache : NoCache);
    // Recurses through TControl children; other children are switched directly, but their own
    // descendants are left as they are.
    for (QGraphicsItem* filho : childItems()) {
        if (auto* c = dynamic_cast<TControl*>(filho)) {
            c->setGuardaDesenho(on);
        } else {
            filho->setCacheMode(on ? DeviceCoordinateCache : NoCache);
        }
    }
}

void TControl::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!m_hitTest) {
        // Ignoring the press lets it reach the item below.
        event->ignore();
        return;
    }
    // Accepting the press is what makes Qt send the release to this item.
    event->accept();
    // Only a left press arms a click; any other button clears it.
    m_pressionado = event->button() == Qt::LeftButton;
    if (OnMouseDown) {
        OnMouseDown(this, {event->button(), event->buttons(), event->modifiers(), event->pos()});
    }
}

void TControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // A click needs a left press and a left release inside the box: pressing at (10, 10) and
    // releasing at (60, 10) on a 50 wide control gives none.
    const bool clique =
        m_pressionado && event->button() == Qt::LeftButton && PointInObject(event->pos());
    if (event->button() == Qt::LeftButton) {
        m_pressionado = false;
    }
    if (OnMouseUp) {
        OnMouseUp(this, {event->button(), event->buttons(), event->modifiers(), event->pos()});
    }
    // OnClick fires after OnMouseUp.
    if (clique && OnClick) {
        OnClick(this);
    }
}

void TControl::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    if (OnMouseEnter) {
        OnMouseEnter(this);
    }
}

void TControl::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}
