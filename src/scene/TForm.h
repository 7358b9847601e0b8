#pragma once

#include "scene/TCena.h"

#include <QList>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include <optional>

class QGraphicsItem;
class QGraphicsView;
class QTimer;

// A borderless, translucent top-level window that shows a scene of controls. Wherever no
// control draws, the pointer reaches the windows below: on X11 with a compositing manager by
// the window's input shape, without one by its bounding shape, cut to the pixels the scene
// paints (which also clips the drawing). The shape follows every visible change of the
// scene; when the only change is that gadgets moved, the last shape is translated instead of
// being computed again. Staying on top is switched on the live window, without recreating it; should the
// native window be replaced anyway, its shape and taskbar state are put back.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    QGraphicsScene* cena() const { return m_cena; }
    QGraphicsView* vista() const { return m_vista; }

    bool TopMost() const { return m_topo; }
    void setTopMost(bool on);

    // Takes the window off the taskbar and the pager, now and whenever its native window is
    // made anew.
    void EscondeBarraTarefa();
    bool foraDaBarraTarefa() const { return m_semBarra; }

    // The part of the window that the scene's visible controls cover, in window coordinates.
    QRegion regiaoDesenhada() const;
    // The shape the window is given, computed anew (not translated from the last one): where
    // the controls draw, or without a compositing manager the pixels they paint; in window
    // coordinates. Empty when the window gets no shape (no X11 nor Wayland, not shown).
    QRegion formaCalculada() const;

    // Closes the window and ends the event loop.
    void Close();

protected:
    bool event(QEvent* e) override;

private:
    void agendaForma();
    void aplicaForma();
    void verificaJanelaNativa();
    void reafirmaEstados();
    QRegion regiaoPintada(const QRegion& desenhada) const;
    enum class Modo { Nenhum, Wayland, Composto, Recortado };
    Modo modoForma() const;
    QList<QGraphicsItem*> controlesTopo() const;
    std::optional<QPoint> deslocamentoDaForma(Modo modo) const;

    TCena* m_cena = nullptr;
    QGraphicsView* m_vista = nullptr;
    QTimer* m_formaTimer = nullptr;
    bool m_topo = false;
    bool m_semBarra = false;
    WId m_idNativo = 0;
    QRegion m_ultimaForma;
    bool m_formaAplicada = false;

    // The last shape computed, and what it was computed from: while nothing but the top
    // controls' places changed since, it is translated rather than computed again.
    struct FormaGuardada {
        bool valida = false;
        Modo modo = Modo::Nenhum;
        quint64 alteracoes = 0;
        QList<QGraphicsItem*> topos;
        QList<QPointF> posicoes;
        QRectF cena;
        QRect janela;
        QPoint vista;
        qreal dpr = 1;
        QRegion desenhada;
        QRegion pintada; // without a compositing manager, once computed
        bool temPintada = false;
    };
    FormaGuardada m_guardada;
};
