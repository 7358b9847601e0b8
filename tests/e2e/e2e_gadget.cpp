// A gadget frame on a real X11 desktop, for the end-to-end script.
//   e2e_gadget host   the full-screen host window with a 200 x 100 gadget at (600, 100),
//                     started three times over (three tray icons made and removed)
//   e2e_gadget target <file>   a plain 300 x 300 window at (0, 0), coloured #D0E0F0, that appends
//                     "click <x> <y>" (screen position) to <file> for every press it receives
//   e2e_gadget arrasto <file>   the host with the gadget at (600, 100) and an empty white
//                     label of 80 x 10 just below its panel, at (20, 100), within the gadget
//                     but where nothing else draws, so that its text changes the window's
//                     shape too; watched while it is dragged: once the drag has taken it
//                     80 px from where it started, the label's text becomes two full blocks
//                     (white, 10 px) and "texto <x> <y>" is appended to
//                     <file>; whenever the gadget has rested 150 ms during the drag, the shape
//                     the X server holds for the window (its input shape with a compositing
//                     manager, its bounding shape without) is compared with the shape computed
//                     anew there: "forma <x> <y> ok" or "forma <x> <y> difere <n rectangles
//                     apart>"; "solto <x> <y>" once the drag ends.

#include "../ui/GadgetTeste.h"

#include "gadgets/TConfig.h"
#include "platform/Application.h"
#include "platform/X11Desktop.h"
#include "scene/TText.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QElapsedTimer>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

class Alvo : public QWidget {
public:
    explicit Alvo(const QString& arquivo) : m_arquivo(arquivo) {
        setWindowTitle(QStringLiteral("e2e-target"));
        setGeometry(0, 0, 300, 300);
        // A colour of its own, so screenshots tell it from the desktop and the gadget.
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xD0, 0xE0, 0xF0));
        setPalette(p);
        setAutoFillBackground(true);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QFile f(m_arquivo);
        if (f.open(QIODevice::Append)) {
            const QPoint p = e->globalPosition().toPoint();
            f.write(QStringLiteral("click %1 %2\n").arg(p.x()).arg(p.y()).toLatin1());
        }
    }

private:
    QString m_arquivo;
};

void anota(const QString& arquivo, const QString& linha) {
    QFile f(arquivo);
    if (f.open(QIODevice::Append)) {
        f.write(linha.toUtf8() + '\n');
    }
}

// The window's shape as the X server holds it, in window coordinates.
QRegion formaNoServidor(const QWidget& janela, int tipo) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QRegion r;
    if (!x11) {
        return r;
    }
    int n = 0;
    int ordem = 0;
    XRectangle* rets = XShapeGetRectangles(x11->display(), static_cast<Window>(janela.winId()),
                                           tipo, &n, &ordem);
    for (int i = 0; i < n; ++i) {
        r += QRect(rets[i].x, rets[i].y, rets[i].width, rets[i].height);
    }
    if (rets) {
        XFree(rets);
    }
    return r;
}

// Watches the gadget while it is dragged; see the top of the file.
class Observador : public QObject {
public:
    Observador(TForm& form, GadgetTeste& gadget, TLabel& rotulo, QString arquivo)
        : m_form(form), m_gadget(gadget), m_rotulo(rotulo), m_arquivo(std::move(arquivo)) {
        auto* t = new QTimer(this);
        connect(t, &QTimer::timeout, this, &Observador::olha);
        t->start(10);
    }

private:
    void olha() {
        const QPointF p = m_gadget.rtgGadget->pos();
        const QString onde = QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
        if (!m_gadget.Capturando()) {
            if (m_arrastando) {
                anota(m_arquivo, QStringLiteral("solto ") + onde);
            }
            m_arrastando = false;
            return;
        }
        if (!m_arrastando) {
            m_arrastando = true;
            m_inicio = p;
        }
        if (!m_textoPosto && (p - m_inicio).manhattanLength() >= 80) {
            m_textoPosto = true;
            m_rotulo.setText(QStringLiteral("\u2588\u2588"));
            anota(m_arquivo, QStringLiteral("texto ") + onde);
        }
        if (p != m_ultima) {
            m_ultima = p;
            m_parado.restart();
            m_conferida = false;
            return;
        }
        if (!m_conferida && m_parado.elapsed() >= 150) {
            m_conferida = true;
            const int tipo = plat::x11::compositorRunning() ? ShapeInput : ShapeBounding;
            const QRegion servidor = formaNoServidor(m_form, tipo);
            const QRegion nova = m_form.formaCalculada();
            // The same pixels, however the two sides cut them into rectangles.
            const QRegion fora = servidor ^ nova;
            anota(m_arquivo, QStringLiteral("forma ") + onde +
                                 (fora.isEmpty() && !nova.isEmpty()
                                      ? QStringLiteral(" ok")
                                      : QStringLiteral(" difere %1").arg(fora.rectCount())));
        }
    }

    TForm& m_form;
    GadgetTeste& m_gadget;
    TLabel& m_rotulo;
    QString m_arquivo;
    bool m_arrastando = false;
    bool m_textoPosto = false;
    bool m_conferida = false;
    QPointF m_inicio;
    QPointF m_ultima;
    QElapsedTimer m_parado;
};

} // namespace

int main(int argc, char** argv) {
    plat::TApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("target")) {
        Alvo alvo(args.value(2));
        alvo.show();
        return app.exec();
    }

    TForm form;
    form.setWindowTitle(QStringLiteral("e2e-host"));
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    form.setGeometry(tela);
    form.cena()->setSceneRect(0, 0, tela.width(), tela.height());
    TConfig config(QStringLiteral("GadGetVendas"));
    config.FAtualizaDados = QStringLiteral("5");
    config.FTransparencia = QStringLiteral("100");
    config.FSempreVisivel = QStringLiteral("1");
    GadgetTeste gadget(&form);
    gadget.setConfig(&config);
    gadget.setInformacoes(QStringLiteral("Nuvoro"), {}, {}, {});
    gadget.basePassos = true;
    gadget.rtgGadget->setPosition(600, 100);
    std::unique_ptr<Observador> observador;
    if (args.value(1) == QLatin1String("arrasto")) {
        auto* rotulo = new TLabel(gadget.rtgPrincipal);
        rotulo->setPosition(20, 100);
        rotulo->setSize(80, 10);
        rotulo->setWordWrap(false);
        rotulo->setFontSize(10);
        rotulo->setColor(0xFFFFFFFF);
        observador = std::make_unique<Observador>(form, gadget, *rotulo, args.value(2));
        form.show();
        gadget.IniciarGadget(&gadget);
        return app.exec();
    }
    form.show();
    for (int i = 0; i < 3; ++i) {
        gadget.IniciarGadget(&gadget);
    }
    return app.exec();
}
