#pragma once

#include <QCoreApplication>
#include <QObject>
#include <memory>

// One dialog for the whole process: made on first use, kept hidden between showings, and
// deleted when the event loop ends, so it goes before the application object does.
template <class TDialogo> class TInstanciaDialogo {
public:
    TInstanciaDialogo() = default;
    TInstanciaDialogo(const TInstanciaDialogo&) = delete;
    TInstanciaDialogo& operator=(const TInstanciaDialogo&) = delete;

    ~TInstanciaDialogo() {
        // Past the end of main a widget can no longer be deleted; the process is ending anyway.
        if (!QCoreApplication::instance()) {
            (void)m_dialogo.release();
        }
    }

    TDialogo* get() const { return m_dialogo.get(); }

    TDialogo* guardar(std::unique_ptr<TDialogo> dialogo) {
        m_dialogo = std::move(dialogo);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         m_dialogo.get(), [this] { m_dialogo.reset(); });
        return m_dialogo.get();
    }

    void liberar() { m_dialogo.reset(); }

private:
    std::unique_ptr<TDialogo> m_dialogo;
};
