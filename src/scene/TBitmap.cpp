/*
 * Keeps a loaded picture in a shared, const Dados, so copies of a TBitmap share one renderer or
 * image, and a null m_dados means empty. The constructors fill Dados and store it only once
 * loading has succeeded. size, draw and toImage check for m_dados first. draw hands SVGs to their
 * renderer and scales raster images with smooth sampling, while toImage paints through draw onto a
 * transparent canvas.
 */
#include "scene/TBitmap.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

struct TBitmap::Dados {
    std::unique_ptr<QSvgRenderer> svg;
    QImage imagem;
    QSizeF tamanho;
};

TBitmap::TBitmap(const QString& source) {
    auto dados = std::make_shared<Dados>();
    if (source.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        auto svg = std::make_unique<QSvgRenderer>(source);
        if (!svg->isValid()) {
            // Returning before m_dados is set leaves the bitmap empty when the SVG cannot be read.
            return;
        }
        // The drawing's declared size, not its view box, is its size in pixels.
        dados->tamanho = svg->defaultSize();
        dados->svg = std::move(svg);
    } else {
        QImage imagem(source);
        if (imagem.isNull()) {
            return;
        }
        // deviceIndependentSize divides by the image's device pixel ratio: a 200×200 image at
        // ratio 2 reports 100×100.
        dados->tamanho = imagem.deviceIndependentSize();
        dados->imagem = imagem;
    }
    m_dados = std::move(dados);
}

TBitmap::TBitmap(const QImage& image) {
    if (image.isNull()) {
        return;
    }
    auto dados = std::make_shared<Dados>();
    dados->imagem = image;
    dados->tamanho = image.deviceIndependentSize();
    m_dados = std::move(dados);
}

QSizeF TBitmap::size() const {
    return m_dados ? m_dados->tamanho : QSizeF();
}

void TBitmap::draw(QPainter& painter, const QRectF& target) const {
    if (!m_dados || target.isEmpty()) {
        return;
    }
    if (m_dados->svg) {
        m_dados->svg->render(&painter, target);
    } else {
        // save and restore keep the smoothing hint from staying on the caller's painter.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_dados->imagem);
        painter.restore();
    }
}

QImage TBitmap::toImage(const QSize& pixels) const {
    // An empty bitmap or an empty size still returns a transparent image of the requested size.
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (m_dados && !pixels.isEmpty()) {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    return out;
}
