#pragma once

#include <QGraphicsScene>

// The scene of a host window. It counts the changes to what its controls draw, so the window
// can tell a gadget that only moved, whose drawing and shape are those it had, translated,
// from one whose drawing changed. Controls report their changes themselves (TControl).
class TCena : public QGraphicsScene {
public:
    using QGraphicsScene::QGraphicsScene;

    // Goes up at every change to a control's look, size, visibility, opacity, rotation or place
    // within its owner, and whenever a control comes or goes; not when a top control moves.
    quint64 Alteracoes() const { return m_alteracoes; }
    void RegistraAlteracao() { ++m_alteracoes; }

private:
    quint64 m_alteracoes = 0;
};
