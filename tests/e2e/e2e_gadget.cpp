// A gadget frame on a real X11 desktop, for the end-to-end script.
//   e2e_gadget host   the full-screen host window with a 200 x 100 gadget at (600, 100),
//                     started three times over (three tray icons made and removed)
//   e2e_gadget target <file>   a plain 300 x 300 window at (0, 0), coloured #D0E0F0, that appends
//                     "click <x> <y>" (screen position) to <file> for every press it receives

#include "../ui/GadgetTeste.h"

#include "gadgets/TConfig.h"
#include "platform/Application.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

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
    form.show();
    for (int i = 0; i < 3; ++i) {
        gadget.IniciarGadget(&gadget);
    }
    return app.exec();
}
