#pragma once

#include "scene/TShapes.h"

#include <QFont>

enum class TTextAlign { Leading, Center, Trailing };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A text drawn in its box. Font sizes are pixel sizes, so text and layout scale together.
// With auto size the box follows the text: its width and height without word wrap, only its
// height with it.
class TText : public TControl {
public:
    explicit TText(TControl* owner);
    explicit TText(QGraphicsScene* scene);

    const QString& Text() const { return m_texto; }
    void setText(const QString& text);
    QString FontFamily() const { return m_fonte.family(); }
    void setFontFamily(const QString& family);
    int FontSize() const { return m_fonte.pixelSize(); }
    void setFontSize(int pixels);
    unsigned FontStyle() const { return m_estilo; }
    void setFontStyle(unsigned styles);
    const QFont& Font() const { return m_fonte; }
    TAlphaColor Color() const { return m_cor; }
    void setColor(TAlphaColor c);
    TTextAlign HorzAlign() const { return m_horz; }
    void setHorzAlign(TTextAlign a);
    TTextAlign VertAlign() const { return m_vert; }
    void setVertAlign(TTextAlign a);
    bool WordWrap() const { return m_quebra; }
    void setWordWrap(bool on);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Where the text's lines stand, in the control's own coordinates.
    QRectF TextRect() const;
    QPainterPath DrawnShape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void Resized() override;

private:
    void init();
    int Flags() const;
    void Refit();

    QString m_texto;
    QFont m_fonte;
    unsigned m_estilo = 0;
    TAlphaColor m_cor = 0xFF000000;
    TTextAlign m_horz = TTextAlign::Leading;
    TTextAlign m_vert = TTextAlign::Center;
    bool m_quebra = false;
    bool m_autoSize = false;
    bool m_ajustando = false;
};

// A label: a text that wraps by default and lets the pointer through to what lies below.
class TLabel : public TText {
public:
    explicit TLabel(TControl* owner);
    explicit TLabel(QGraphicsScene* scene);

private:
    void init();
};
