// A Wayland client for the end-to-end test of a native Wayland run: a window that fills the
// output and appends "x y" to a file for each button press it receives, so the test can tell
// whether a click outside the gadget reached the window below it.
//   e2e_wayland <file>

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>

namespace {

class JanelaDeBaixo : public QRasterWindow {
public:
    explicit JanelaDeBaixo(const QString& arquivo) : m_arquivo(arquivo) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), QColor(0x20, 0x60, 0xA0)); }
    void mousePressEvent(QMouseEvent* e) override {
        QFile f(m_arquivo);
        if (f.open(QIODevice::Append)) {
            f.write(QByteArray::number(qRound(e->position().x())) + ' ' +
                    QByteArray::number(qRound(e->position().y())) + '\n');
        }
    }

private:
    QString m_arquivo;
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: e2e_wayland <file>\n", stderr);
        return 2;
    }
    JanelaDeBaixo janela(app.arguments().at(1));
    janela.showFullScreen();
    return app.exec();
}
