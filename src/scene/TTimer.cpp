/*
 * Wraps a QTimer: each change to enabled or interval goes through Reprograma, which runs the
 * QTimer only while enabled with a positive interval. Each timeout calls OnTimer, passing this
 * timer, when a handler is set.
 */
#include "scene/TTimer.h"

TTimer::TTimer() {
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (OnTimer) {
            OnTimer(this);
        }
    });
    Reprograma();
}

void TTimer::setEnabled(bool on) {
    if (on == m_ativo) {
        return;
    }
    m_ativo = on;
    Reprograma();
}

void TTimer::setInterval(int ms) {
    // Negative intervals become 0, which stops the timer.
    m_intervalo = std::max(0, ms);
    Reprograma();
}

void TTimer::Reprograma() {
    if (m_ativo && m_intervalo > 0) {
        m_timer.start(m_intervalo);
    } else {
        m_timer.stop();
    }
}
