#pragma once

#include <QPointF>
#include <QString>
#include <Qt>
#include <functional>

// The root of everything that can send an event: shapes, timers, gadgets. A component has a
// name, which parts of the gadget use to tell one control from another.
class TComponent {
public:
    virtual ~TComponent() = default;

    const QString& Name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

private:
    QString m_name;
};

// What a press or a release reports: the button that changed, the buttons held down with it
// (the shift state) and the pointer's position in the control's own coordinates.
struct TMouseInfo {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Buttons;
    Qt::KeyboardModifiers Modifiers;
    QPointF Pos;
};

using TNotifyEvent = std::function<void(TComponent* Sender)>;
using TMouseEvent = std::function<void(TComponent* Sender, const TMouseInfo& info)>;

// Binds an event to a member function of an object. A virtual member dispatches on the
// object's dynamic type, so a subclass's override is what the event calls.
template <class C> TNotifyEvent Evento(C* obj, void (C::*metodo)(TComponent*)) {
    return [obj, metodo](TComponent* sender) { (obj->*metodo)(sender); };
}

template <class C> TMouseEvent Evento(C* obj, void (C::*metodo)(TComponent*, const TMouseInfo&)) {
    return
        [obj, metodo](TComponent* sender, const TMouseInfo& info) { (obj->*metodo)(sender, info); };
}
