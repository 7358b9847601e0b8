// bench_janela: the smallest window of the gadget's kind, for bench/bench-gadget to set the
// gadget's start-up time and memory against. A frameless, translucent window over the whole
// primary screen with a graphics view that shows one rectangle where the gadget would be. With
// VORTENA_BENCH_FIRST_FRAME set it reports its first frame as the gadget's host window does:
// "first_frame <CLOCK_MONOTONIC ns>" on stderr once the first paint is on the screen.

#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

struct PrimeiroQuadro : QObject {
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !marcado) {
            marcado = true;
            QTimer::singleShot(0, this, [] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                std::fprintf(stderr, "first_frame %lld\n",
                             static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                std::fflush(stderr);
            });
        }
        return false;
    }
    bool marcado = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget janela(nullptr, Qt::FramelessWindowHint | Qt::Window);
    janela.setAttribute(Qt::WA_TranslucentBackground);

    QGraphicsScene cena;
    auto* vista = new QGraphicsView(&cena, &janela);
    vista->setFrameShape(QFrame::NoFrame);
    vista->setStyleSheet(QStringLiteral("background: transparent"));
    vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vista->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vista->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                          QPainter::TextAntialiasing);
    auto* layout = new QVBoxLayout(&janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vista);

    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    janela.move(0, 0);
    janela.resize(tela.size());
    cena.setSceneRect(0, 0, tela.width(), tela.height());
    // Where and as large as the gadget, with its panel's colour.
    cena.addRect(tela.width() - 314, 20, 281, 241, QPen(Qt::NoPen), QColor(0xB4, 0xB4, 0xB4));

    PrimeiroQuadro marca;
    if (!qEnvironmentVariableIsEmpty("VORTENA_BENCH_FIRST_FRAME")) {
        vista->viewport()->installEventFilter(&marca);
    }
    janela.show();
    return app.exec();
}
