#include "scene/TForm.h"

#include "platform/Application.h"
#include "platform/PaintedShape.h"
#include "platform/X11Desktop.h"
#include "scene/TCena.h"
#include "scene/TControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

// Benchmark hook (bench/bench-gadget), inert unless VORTENA_BENCH_FIRST_FRAME is set: once the
// view has painted a scene with something in it, writes "first_frame <CLOCK_MONOTONIC ns>"
// to stderr on the next turn of the event loop, when that paint has gone to the screen.
void marcaPrimeiroQuadro(QGraphicsView* vista) {
    struct Filtro : QObject {
        bool eventFilter(QObject* alvo, QEvent* e) override {
            auto* v = static_cast<QGraphicsView*>(parent());
            if (e->type() == QEvent::Paint && alvo == v->viewport() && !v->items().isEmpty()) {
                v->viewport()->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] {
                    timespec t{};
                    clock_gettime(CLOCK_MONOTONIC, &t);
                    std::fprintf(stderr, "first_frame %lld\n",
                                 static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
                    std::fflush(stderr);
                    deleteLater();
                });
            }
            return false;
        }
    };
    if (!qEnvironmentVariableIsEmpty("VORTENA_BENCH_FIRST_FRAME")) {
        auto* filtro = new Filtro;
        filtro->setParent(vista);
        vista->viewport()->installEventFilter(filtro);
    }
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Window) {
    setAttribute(Qt::WA_TranslucentBackground);

    m_cena = new TCena(this);
    m_vista = new QGraphicsView(m_cena, this);
    m_vista->setFrameShape(QFrame::NoFrame);
    // Only the view itself: the tooltips of the gadget's parts take the view's style sheet,
    // and a transparent one would show them as black boxes.
    m_vista->setStyleSheet(QStringLiteral("QGraphicsView { background: transparent }"));
    m_vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_vista->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_vista->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                            QPainter::TextAntialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_vista);

    // Every visible change of the scene (a part shown or hidden, a move) reshapes the window,
    // once per turn of the event loop however many changes came together.
    m_formaTimer = new QTimer(this);
    m_formaTimer->setSingleShot(true);
    m_formaTimer->setInterval(0);
    connect(m_formaTimer, &QTimer::timeout, this, &TForm::aplicaForma);
    connect(m_cena, &QGraphicsScene::changed, this, &TForm::agendaForma);

    marcaPrimeiroQuadro(m_vista);
}

TForm::~TForm() = default;

void TForm::setTopMost(bool on) {
    m_topo = on;
    Qt::WindowFlags f = windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* w = windowHandle()) {
        // Setting the widget's flag would recreate a visible native window (a new X id, its
        // shape and state lost); the live window is told instead.
        overrideWindowFlags(f);
        w->setFlags(f);
        plat::x11::setAbove(w, on);
    } else {
        setWindowFlags(f);
    }
}

void TForm::EscondeBarraTarefa() {
    m_semBarra = true;
    // The native window must exist before its state can be set.
    winId();
    plat::x11::setSkipTaskbar(windowHandle());
}

QRegion TForm::regiaoDesenhada() const {
    // Every shape is cut to the gadget that holds it (its top-level control) and to the
    // window before it becomes part of the region: a shape that grows without bound (a
    // thermometer column at a huge percentage) then costs no more than what can be seen.
    const QRectF janela = m_cena->sceneRect();
    QRegion r;
    for (QGraphicsItem* item : m_cena->items()) {
        auto* c = dynamic_cast<TControl*>(item);
        if (!c || !c->isVisible() || c->effectiveOpacity() <= 0) {
            continue;
        }
        const QPainterPath forma = c->DrawnShape();
        if (forma.isEmpty()) {
            continue;
        }
        QPainterPath naCena = c->sceneTransform().map(forma);
        const QRectF limite = janela & c->topLevelItem()->sceneBoundingRect();
        if (limite.isEmpty()) {
            continue;
        }
        if (!limite.contains(naCena.boundingRect())) {
            QPainterPath recorte;
            recorte.addRect(limite);
            naCena = naCena.intersected(recorte);
        }
        const QPolygonF poligono = naCena.toFillPolygon();
        r += QRegion(m_vista->mapFromScene(poligono), Qt::WindingFill).translated(m_vista->pos());
    }
    return r;
}

void TForm::Close() {
    close();
    QCoreApplication::exit(0);
}

bool TForm::event(QEvent* e) {
    const bool r = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
        // A state asked of the window manager before it has taken the newly mapped window in
        // is lost: ask again once it surely has.
        for (const int ms : {300, 2000}) {
            QTimer::singleShot(ms, this, &TForm::reafirmaEstados);
        }
        [[fallthrough]];
    case QEvent::WinIdChange:
        verificaJanelaNativa();
        agendaForma();
        break;
    default:
        break;
    }
    return r;
}

void TForm::agendaForma() {
    if (!m_formaTimer->isActive()) {
        m_formaTimer->start();
    }
}

void TForm::reafirmaEstados() {
    if (!isVisible() || !windowHandle()) {
        return;
    }
    if (m_semBarra) {
        plat::x11::setSkipTaskbar(windowHandle());
    }
    if (m_topo) {
        plat::x11::setAbove(windowHandle(), true);
    }
}

void TForm::verificaJanelaNativa() {
    const QWindow* w = windowHandle();
    if (!w || !testAttribute(Qt::WA_WState_Created)) {
        return;
    }
    const WId id = w->winId();
    if (id == m_idNativo) {
        return;
    }
    const bool trocou = m_idNativo != 0;
    m_idNativo = id;
    if (trocou) {
        // A new native window knows nothing of what was set on the old one.
        m_formaAplicada = false;
        if (m_semBarra) {
            EscondeBarraTarefa();
        }
        if (m_topo) {
            plat::x11::setAbove(windowHandle(), true);
        }
    }
}

TForm::Modo TForm::modoForma() const {
    const bool wayland = !plat::x11::available() && plat::waylandNativo();
    if ((!plat::x11::available() && !wayland) || !windowHandle() || !isVisible()) {
        return Modo::Nenhum;
    }
    if (wayland) {
        return Modo::Wayland;
    }
    return plat::x11::compositorRunning() ? Modo::Composto : Modo::Recortado;
}

QRegion TForm::formaCalculada() const {
    const Modo modo = modoForma();
    if (modo == Modo::Nenhum) {
        return {};
    }
    const QRegion desenhada = regiaoDesenhada();
    const QRegion forma = modo == Modo::Recortado ? regiaoPintada(desenhada) : desenhada;
    return forma.isEmpty() ? QRegion(0, 0, 1, 1) : forma;
}

QList<QGraphicsItem*> TForm::controlesTopo() const {
    QList<QGraphicsItem*> topos;
    for (QGraphicsItem* item : m_cena->items(Qt::AscendingOrder)) {
        if (!item->parentItem()) {
            topos.append(item);
        }
    }
    return topos;
}

std::optional<QPoint> TForm::deslocamentoDaForma(Modo modo) const {
    const FormaGuardada& g = m_guardada;
    if (!g.valida || g.modo != modo || g.alteracoes != m_cena->Alteracoes() ||
        g.cena != m_cena->sceneRect() || g.janela != rect() || g.vista != m_vista->pos() ||
        g.dpr != devicePixelRatioF()) {
        return std::nullopt;
    }
    const QList<QGraphicsItem*> topos = controlesTopo();
    if (topos != g.topos) {
        return std::nullopt;
    }
    // Every top control moved by the same whole number of pixels (or none moved).
    QPointF d;
    for (qsizetype i = 0; i < topos.size(); ++i) {
        const QPointF di = topos[i]->pos() - g.posicoes[i];
        if (i > 0 && di != d) {
            return std::nullopt;
        }
        d = di;
    }
    const QPoint inteiro(qRound(d.x()), qRound(d.y()));
    if (QPointF(inteiro) != d) {
        return std::nullopt;
    }
    // A shape cut by the window's edge, at the old place or the new, is computed anew: what
    // the edge cut off may now show, and the other way round.
    for (const QGraphicsItem* topo : topos) {
        const QRectF agora = topo->sceneBoundingRect();
        if (!g.cena.contains(agora) || !g.cena.contains(agora.translated(-d))) {
            return std::nullopt;
        }
    }
    const QRect caixa = g.desenhada.boundingRect().adjusted(-2, -2, 2, 2);
    if (!g.desenhada.isEmpty() &&
        (!rect().contains(caixa) || !rect().contains(caixa.translated(inteiro)))) {
        return std::nullopt;
    }
    return inteiro;
}

void TForm::aplicaForma() {
    const Modo modo = modoForma();
    if (modo == Modo::Nenhum) {
        return;
    }
    if (modo != Modo::Wayland) {
        verificaJanelaNativa();
    }
    // While the gadgets only move (a drag), their shape is the last one, translated.
    const std::optional<QPoint> d = deslocamentoDaForma(modo);
    const QRegion forma = d ? m_guardada.desenhada.translated(*d) : regiaoDesenhada();
    FormaGuardada& g = m_guardada;
    g.temPintada = d && g.temPintada;
    g.pintada = g.temPintada ? g.pintada.translated(*d) : QRegion();
    g.valida = true;
    g.modo = modo;
    g.alteracoes = m_cena->Alteracoes();
    g.topos = controlesTopo();
    g.posicoes.clear();
    for (const QGraphicsItem* topo : std::as_const(g.topos)) {
        g.posicoes.append(topo->pos());
    }
    g.cena = m_cena->sceneRect();
    g.janela = rect();
    g.vista = m_vista->pos();
    g.dpr = devicePixelRatioF();
    g.desenhada = forma;

    if (m_formaAplicada && forma == m_ultimaForma) {
        return;
    }
    m_ultimaForma = forma;
    m_formaAplicada = true;
    // (An empty region would give the window back all the input: one pixel stands for none.)
    if (modo == Modo::Wayland) {
        // A Wayland window's mask is its input region; the drawing stays as it is, blended by
        // the compositor.
        windowHandle()->setMask(forma.isEmpty() ? QRegion(0, 0, 1, 1) : forma);
    } else if (modo == Modo::Composto) {
        // Only the input is cut; the drawing keeps its soft, blended edges.
        clearMask();
        const qreal dpr = devicePixelRatioF();
        QList<QRect> retangulos;
        for (const QRect& q : forma) {
            retangulos.append(
                QRect(QPoint(qFloor(q.left() * dpr), qFloor(q.top() * dpr)),
                      QPoint(qCeil((q.right() + 1) * dpr) - 1, qCeil((q.bottom() + 1) * dpr) - 1)));
        }
        plat::x11::setInputShape(windowHandle(), retangulos);
    } else {
        // Without blending, a transparent pixel would show black: the window is cut to the
        // pixels the scene paints (a label's box between its letters stays out). Painting is
        // clipped to the cut, so what the new cut adds was left unpainted: it is painted now,
        // before the window shows it.
        if (!g.temPintada) {
            g.pintada = regiaoPintada(forma);
            g.temPintada = true;
        }
        const QRegion nova = g.pintada.isEmpty() ? QRegion(0, 0, 1, 1) : g.pintada;
        const QRegion acrescida = nova - mask();
        setMask(nova);
        if (!acrescida.isEmpty()) {
            m_vista->viewport()->repaint(acrescida.translated(-m_vista->pos()));
        }
    }
}

QRegion TForm::regiaoPintada(const QRegion& desenhada) const {
    // What the controls draw lies within their shapes, but for the soft edge of a stroke.
    const QRect caixa = desenhada.boundingRect().adjusted(-2, -2, 2, 2).intersected(rect());
    if (caixa.isEmpty()) {
        return {};
    }
    const qreal dpr = devicePixelRatioF();
    QImage imagem(caixa.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    imagem.setDevicePixelRatio(dpr);
    imagem.fill(Qt::transparent);
    {
        QPainter pintor(&imagem);
        pintor.setRenderHints(m_vista->renderHints());
        m_vista->render(&pintor, QRectF(QPointF(0, 0), caixa.size()),
                        caixa.translated(-m_vista->pos()));
    }
    return plat::paintedRegion(imagem).translated(caixa.topLeft());
}
