#pragma once

#include "scene/TComponent.h"

#include <QTimer>

// A timer that calls its handler every Interval milliseconds while enabled. An interval of 0
// never fires. Changing the interval of a running timer starts its period anew.
class TTimer : public TComponent {
public:
    TTimer();

    bool Enabled() const { return m_ativo; }
    void setEnabled(bool on);
    int Interval() const { return m_intervalo; }
    void setInterval(int ms);
    // True while the timer is counting towards a tick.
    bool IsCounting() const { return m_timer.isActive(); }

    TNotifyEvent OnTimer;

private:
    void Reprograma();

    QTimer m_timer;
    bool m_ativo = true;
    int m_intervalo = 1000;
};
