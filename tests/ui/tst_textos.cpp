// Every text of the settings dialog, the About box and the gadget fits its box, measured on the
// live widgets and scene with the fonts the program loads; the dialog's message boxes can be
// read. CTest runs it at 1x and at 2x (QT_SCALE_FACTOR).

#include "dialogs/AcimaDoGadget.h"
#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "gadgets/ClassNuvoro.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"
#include "platform/SysUtils.h"
#include "scene/TForm.h"
#include "scene/TText.h"
#include "support/ErpFixture.h"
#include "support/SilentServer.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Room a text may overrun its box by: rounding of sub-pixel advances.
constexpr qreal FOLGA = 0.5;

// Names a widget in failure messages by its object name, or by its class name when it has none.
QString nome(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// Collects every failure instead of stopping at the first one, so a single QVERIFY2 reports all
// overflowing texts at once.
class Medicao {
public:
    // Records a failure when the text is wider than its box by more than FOLGA. For example, 100.4
    // px passes in a 100 px box and 100.6 px fails; both figures are printed to one decimal.
    void cabe(const QString& onde, const QString& texto, qreal largura, qreal caixa) {
        if (largura > caixa + FOLGA) {
            m_falhas << QStringLiteral("%1: \"%2\" is %3 px wide, its box %4 px")
                            .arg(onde, texto)
                            .arg(largura, 0, 'f', 1)
                            .arg(caixa, 0, 'f', 1);
        }
    }
    void falha(const QString& texto) { m_falhas << texto; }
    const QStringList& falhas() const { return m_falhas; }

private:
    QStringList m_falhas;
};

qreal larguraTexto(const QWidget* w, const QFont& fonte, const QString& texto) {
    // Measured for the widget's own screen, as its painting lays the text out.
    return QFontMetricsF(fonte, w).horizontalAdvance(texto);
}

// A label's text, where it stands in the label's parent.
QRectF retanguloTexto(const QLabel* label) {
    // Lays the text out in the label's contents rectangle with the label's alignment, then shifts
    // it by the label's position into parent coordinates, so sibling labels can be compared.
    const QFontMetricsF fm(label->font(), label);
    const QRect area = label->contentsRect();
    QRectF r = fm.boundingRect(QRectF(area), int(label->alignment()), label->text());
    return r.translated(label->pos());
}

void medeLabel(Medicao& m, const QLabel* label) {
    // Empty labels, and labels showing a picture, have no text to measure.
    if (label->text().isEmpty() || !label->pixmap().isNull()) {
        return;
    }
    const QRect area = label->contentsRect();
    // Wrapped text is laid out at the box's width and checked in both directions: the height
    // against the box, and the width too, since a single word longer than the box still overruns
    // it.
    if (label->wordWrap()) {
        const QRectF r = QFontMetricsF(label->font(), label)
                             .boundingRect(QRectF(area), int(label->alignment()) | Qt::TextWordWrap,
                                           label->text());
        m.cabe(nome(label) + QStringLiteral(" (height)"), label->text(), r.height(), area.height());
        m.cabe(nome(label), label->text(), r.width(), area.width());
    } else {
        m.cabe(nome(label), label->text(), larguraTexto(label, label->font(), label->text()),
               area.width());
    }
}

// Builds the same frame option the style uses, to get the edit's text area, then removes the
// edit's text margins from it.
void medeEdit(Medicao& m, const QLineEdit* edit) {
    QStyleOptionFrame opcao;
    opcao.initFrom(edit);
    opcao.rect = edit->rect();
    opcao.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(
                                             QStyle::PM_DefaultFrameWidth, &opcao, edit)
                                       : 0;
    QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opcao, edit);
    area = area.marginsRemoved(edit->textMargins());
    // The edit keeps 2 px on either side of its text; a clear button takes its own room.
    qreal caixa = area.width() - 2 * 2;
    for (const QToolButton* botao : edit->findChildren<QToolButton*>()) {
        // Counts a tool button that is visible relative to the edit, such as a clear button, and
        // takes its width out of the room left for the text.
        if (botao->isVisibleTo(edit)) {
            caixa -= botao->width();
        }
    }
    m.cabe(nome(edit), edit->text(), larguraTexto(edit, edit->font(), edit->text()), caixa);
}

void medeCheck(Medicao& m, const QCheckBox* caixa) {
    QStyleOptionButton opcao;
    opcao.initFrom(caixa);
    opcao.text = caixa->text();
    const QRect area = caixa->style()->subElementRect(QStyle::SE_CheckBoxContents, &opcao, caixa);
    // The contents area lies after the indicator and is clipped to the widget, so a text area
    // reaching past the check box's right edge does not count as room.
    const QRect visivel = area.intersected(caixa->rect());
    m.cabe(nome(caixa), caixa->text(), larguraTexto(caixa, caixa->font(), caixa->text()),
           visivel.width());
}

void medeLista(Medicao& m, const QComboBox* lista) {
    QStyleOptionComboBox opcao;
    opcao.initFrom(lista);
    opcao.editable = lista->isEditable();
    const QRect area = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcao,
                                                      QStyle::SC_ComboBoxEditField, lista);
    // Every item has to fit the edit field, not just the current one, since the user may pick any
    // of them.
    for (int i = 0; i < lista->count(); ++i) {
        m.cabe(nome(lista), lista->itemText(i),
               larguraTexto(lista, lista->font(), lista->itemText(i)), area.width());
    }
}

void medeAbas(Medicao& m, const QTabBar* abas) {
    for (int i = 0; i < abas->count(); ++i) {
        // The tab's outline takes a pixel on either side.
        m.cabe(nome(abas) + QStringLiteral(" tab"), abas->tabText(i),
               larguraTexto(abas, abas->font(), abas->tabText(i)), abas->tabRect(i).width() - 2);
    }
}

// The title starts at the label rectangle's left edge, so it needs that offset plus its own width.
// A title starting at 8 with 190 px of text needs a group box at least 198 px wide.
void medeGrupo(Medicao& m, const QGroupBox* grupo) {
    QStyleOptionGroupBox opcao;
    opcao.initFrom(grupo);
    opcao.text = grupo->title();
    opcao.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect titulo = grupo->style()->subControlRect(QStyle::CC_GroupBox, &opcao,
                                                        QStyle::SC_GroupBoxLabel, grupo);
    // The title is drawn in its own rectangle, which must lie inside the box.
    m.cabe(nome(grupo), grupo->title(),
           titulo.left() + larguraTexto(grupo, grupo->font(), grupo->title()), grupo->width());
}

void medeBotao(Medicao& m, const QPushButton* botao) {
    QStyleOptionButton opcao;
    opcao.initFrom(botao);
    opcao.text = botao->text();
    const QRect area =
        botao->style()->subElementRect(QStyle::SE_PushButtonContents, &opcao, botao);
    m.cabe(nome(botao), botao->text(), larguraTexto(botao, botao->font(), botao->text()),
           area.width());
}

// Every label, edit, check box, list, tab, group box and button under the window; and no
// label's text runs into another's ("Expediente:" into "De").
QStringList medeJanela(const QWidget* janela) {
    // Each kind of widget is measured by its own helper against the room its style gives the text.
    Medicao m;
    for (const QLabel* w : janela->findChildren<QLabel*>()) {
        medeLabel(m, w);
    }
    for (const QLineEdit* w : janela->findChildren<QLineEdit*>()) {
        medeEdit(m, w);
    }
    for (const QCheckBox* w : janela->findChildren<QCheckBox*>()) {
        medeCheck(m, w);
    }
    for (const QComboBox* w : janela->findChildren<QComboBox*>()) {
        medeLista(m, w);
    }
    for (const QTabBar* w : janela->findChildren<QTabBar*>()) {
        medeAbas(m, w);
    }
    for (const QGroupBox* w : janela->findChildren<QGroupBox*>()) {
        medeGrupo(m, w);
    }
    for (const QPushButton* w : janela->findChildren<QPushButton*>()) {
        medeBotao(m, w);
    }
    // Each pair of labels is compared once. Only siblings are compared, because their text
    // rectangles share a parent's coordinates, and an overlap counts only when it exceeds FOLGA in
    // both directions, so texts that merely touch pass.
    const QList<QLabel*> labels = janela->findChildren<QLabel*>();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QLabel* a = labels[i];
            const QLabel* b = labels[j];
            if (a->parentWidget() != b->parentWidget() || a->text().isEmpty() ||
                b->text().isEmpty()) {
                continue;
            }
            const QRectF comum = retanguloTexto(a).intersected(retanguloTexto(b));
            if (comum.width() > FOLGA && comum.height() > FOLGA) {
                m.falha(QStringLiteral("\"%1\" runs into \"%2\"").arg(a->text(), b->text()));
            }
        }
    }
    return m.falhas();
}

// WCAG relative luminance and contrast.
double luminancia(const QColor& c) {
    // Linearises one sRGB channel in the 0 to 1 range; luminance then weights red, green and blue,
    // giving 1 for white and 0 for black.
    const auto canal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a);
    const double lb = luminancia(b);
    // The brighter luminance goes on top, so the ratio is at least 1. White on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground of a drawn text is its most frequent colour; its ink, the colour farthest from it.
double contrasteDoTexto(const QImage& imagem) {
    QHash<QRgb, int> contagem;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            // Alpha is forced to 255, so the same colour counts as one whether it is drawn opaque
            // or translucent.
            ++contagem[imagem.pixel(x, y) | 0xFF000000];
        }
    }
    QRgb fundo = 0;
    int maior = -1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        // On equal counts, the colour met first in the hash's unspecified order becomes the
        // ground.
        if (it.value() > maior) {
            maior = it.value();
            fundo = it.key();
        }
    }
    // Starts at 1, so a picture of a single colour gives 1.
    double melhor = 1;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it) {
        melhor = std::max(melhor, contraste(QColor(fundo), QColor(it.key())));
    }
    return melhor;
}

} // namespace

// Holds one database, connection and configuration for all the slots. initTestCase builds them,
// and cleanupTestCase drops the connection before the database fixture it points at.
class TstTextos : public QObject {
    Q_OBJECT

    vtest::TempDbDir dir;
    // Declared after dir, so the temporary directory outlives the fixture kept inside it.
    std::unique_ptr<vtest::ErpFixture> erp;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TConfig> config;

private Q_SLOTS:
    void initTestCase() {
        // Brazilian number and date formats, and the program's own fonts, are set up before any
        // widget measures text, so widths match what users see.
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::carregaFontes();
        QVERIFY(dir.isValid());
        erp = std::make_unique<vtest::ErpFixture>(dir.freshPath());
        erp->addFilial(QStringLiteral("01"), QStringLiteral("Loja Centro"));
        erp->addTipoVenda(QStringLiteral("001"), QStringLiteral("Varejo"));
        conexao = std::make_unique<TConexao>();
        conexao->setConfiguracao(QStringLiteral("L"), QString(), QString(), erp->databaseName(),
                                 QStringLiteral("SYSDBA"), vtest::localPassword());
        // Every later dialog loads its lists from this open connection.
        QVERIFY(conexao->conectarBanco());
        env = std::make_unique<TestEnv>();
        config = std::make_unique<TConfig>(QStringLiteral("GadGetVendas"));
    }

    void cleanupTestCase() {
        conexao.reset();
        erp.reset();
    }

    // The gadget's texts are drawn in the Tahoma clone, not in a wider stand-in, and its bold
    // texts look bold: clearly more ink than the regular ones.
    void tahomaIsLoaded() {
        QCOMPARE(plat::familiaTahoma(), QStringLiteral("Tahoma"));
        // Sums the darkness (1 minus grey over 255) of one phrase drawn on white; bold has to come
        // out more than 1.3 times darker than regular.
        const auto tinta = [](bool negrito) {
            QFont fonte(QStringLiteral("Tahoma"));
            fonte.setPixelSize(11);
            fonte.setBold(negrito);
            QImage imagem(200, 20, QImage::Format_ARGB32);
            imagem.fill(Qt::white);
            QPainter pintor(&imagem);
            pintor.setFont(fonte);
            pintor.drawText(2, 15, QStringLiteral("Valor total das vendas:"));
            // The painter is ended before the pixels are read.
            pintor.end();
            double soma = 0;
            for (int y = 0; y < imagem.height(); ++y) {
                for (int x = 0; x < imagem.width(); ++x) {
                    soma += 1 - qGray(imagem.pixel(x, y)) / 255.0;
                }
            }
            return soma;
        };
        const double razao = tinta(true) / tinta(false);
        QVERIFY2(razao > 1.3, qPrintable(QString::number(razao)));
    }

    // The widest texts the user meets: two-digit days and months, a target in the millions.
    void settingsDialogTextsFit() {
        TFrmConfiguracao dlg(config.get(), conexao.get());
        // Shown as the gadget shows it: kept above the gadget.
        mostraAcimaDoGadget(&dlg, nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Each date goes into both date edits, and the whole dialog is measured again for each
        // one.
        for (const char* data : {"31/12/2026", "01/12/2026", "28/08/2026"}) {
            dlg.edtDataIni->setText(QLatin1String(data));
            dlg.edtDataFim->setText(QLatin1String(data));
            const QStringList falhas = medeJanela(&dlg);
            QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        }
        dlg.EditMeta->setText(QStringLiteral("12345678,90"));
        // The dialog is measured once more with the second tab showing and a target in the
        // millions.
        dlg.tbcConfiguracao->setCurrentIndex(1);
        const QStringList falhas = medeJanela(&dlg);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // The lists of the dialog while they load, and when the database is down: what they say and
    // the link that tries again.
    void settingsDialogListStatesFit() {
        // The server accepts the connection but never answers, so the lists stay at their loading
        // text until the server closes.
        vtest::SilentServer servidor;
        TConexao muda;
        muda.setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), servidor.hostAndPort(),
                             QStringLiteral("/srv/erp.fdb"), QStringLiteral("SYSDBA"),
                             QStringLiteral("x"));
        TFrmConfiguracao dlg(config.get(), &muda);
        mostraAcimaDoGadget(&dlg, nullptr);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.ppbEmpresas->currentText(), QStringLiteral("Carregando…"));
        QStringList falhas = medeJanela(&dlg);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        servidor.close();
        // Once the server closes, the load fails and the retry link appears, within 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(dlg.btnTentarListas->isVisible(), 5000);
        QCOMPARE(dlg.ppbEmpresas->currentText(), QStringLiteral("Sem conexão com o banco"));
        falhas = medeJanela(&dlg);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        // The link stays clear of the label beside it.
        QVERIFY(dlg.btnTentarListas->geometry().left() >
                dlg.lblFilial->x() + dlg.lblFilial->fontMetrics().horizontalAdvance(
                                         dlg.lblFilial->text()));
    }

    void aboutBoxTextsFit() {
        TForm form;
        // The gadget is hosted on a form and then fills the About box.
        TNuvoro gadget(&form);
        TfrmAbout about;
        about.CarregaInformacoes(&gadget);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QStringList falhas = medeJanela(&about);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // Both views, with the widest figures a store shows; no text leaves its box, and none runs
    // into another.
    void gadgetTextsFit() {
        TForm form;
        form.resize(800, 800);
        TNuvoro gadget(&form);
        const QString valor = QStringLiteral("99.999.999,99");
        // The widest figures are written into every value label of both views before anything is
        // measured.
        for (TLabel* label : {gadget.lblValorVenda, gadget.lblTendencia, gadget.lblMeta,
                              gadget.lblVendasGauge, gadget.lblTendenciaGauge,
                              gadget.lblMetaGauge}) {
            label->setText(valor);
        }
        for (TLabel* label : {gadget.lblPeriodo2, gadget.lblPeriodoGauge2}) {
            label->setText(QStringLiteral("28/08/2026 a 30/08/2026"));
        }
        for (TLabel* label : {gadget.lblPorcGauge, gadget.lblPorcTerm}) {
            label->setText(QStringLiteral("888,88%"));
        }

        Medicao m;
        QList<TText*> textos;
        for (QGraphicsItem* item : form.cena()->items()) {
            if (auto* t = dynamic_cast<TText*>(item); t && !t->Text().isEmpty()) {
                textos << t;
            }
        }
        // Requiring at least 20 texts keeps the checks below from passing on an empty or unbuilt
        // scene.
        QVERIFY(textos.size() >= 20);
        const auto onde = [](const TText* t) {
            return t->Name().isEmpty() ? QStringLiteral("label \"%1\"").arg(t->Text()) : t->Name();
        };
        for (const TText* t : textos) {
            // Measured for the view's viewport, the device the scene is painted on.
            const QFontMetricsF fm(t->Font(), form.vista()->viewport());
            if (t->WordWrap()) {
                // Wrapped text is laid out at the item's width and practically unlimited height,
                // so only its width is checked.
                const QRectF r = fm.boundingRect(QRectF(0, 0, t->Width(), 1e6),
                                                 Qt::TextWordWrap, t->Text());
                m.cabe(onde(t), t->Text(), r.width(), t->Width());
            } else {
                m.cabe(onde(t), t->Text(), fm.horizontalAdvance(t->Text()), t->Width());
            }
        }
        for (qsizetype i = 0; i < textos.size(); ++i) {
            for (qsizetype j = i + 1; j < textos.size(); ++j) {
                const TText* a = textos[i];
                const TText* b = textos[j];
                // Only items with the same parent are compared, since their text rectangles are
                // mapped into that parent's coordinates.
                if (a->parentItem() != b->parentItem()) {
                    continue;
                }
                const QRectF comum = a->mapRectToParent(a->TextRect())
                                         .intersected(b->mapRectToParent(b->TextRect()));
                if (comum.width() > FOLGA && comum.height() > FOLGA) {
                    m.falha(QStringLiteral("\"%1\" runs into \"%2\"").arg(a->Text(), b->Text()));
                }
            }
        }
        QVERIFY2(m.falhas().isEmpty(), qPrintable(m.falhas().join(u'\n')));
    }

    // A box the settings dialog opens keeps the desktop's own look, not the dialog's dark
    // style sheet: its text reads at 4.5:1 or better, and it is wide enough for its title.
    void dialogMessageBoxIsReadable() {
        TFrmConfiguracao dlg(config.get(), conexao.get());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        bool visto = false;
        // A zero timer fires once ShowMessage's modal loop is running, so the box is the active
        // modal widget. A failing QVERIFY here returns only from this lambda, and the scope guard
        // still clicks OK so the modal loop ends.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            visto = true;
            const auto fechar = qScopeGuard([box] { box->button(QMessageBox::Ok)->click(); });
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // The box must not be a child of the dialog, so the dialog's style sheet does not
            // reach it.
            QVERIFY(!dlg.isAncestorOf(box));
            auto* texto = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(texto);
            QCOMPARE(texto->text(), MSG_HORA_INVALIDA);
            const double razao = contrasteDoTexto(texto->grab().toImage());
            QVERIFY2(razao >= 4.5, qPrintable(QString::number(razao)));
            const double botao = contrasteDoTexto(box->button(QMessageBox::Ok)->grab().toImage());
            QVERIFY2(botao >= 4.5, qPrintable(QString::number(botao)));
            QFont negrito = box->font();
            negrito.setBold(true);
            // The window title has to fit at bold width with 100 px left over.
            QVERIFY(box->width() >=
                    QFontMetrics(negrito).horizontalAdvance(box->windowTitle()) + 100);
            // Over the dialog it speaks for.
            QVERIFY(dlg.geometry().contains(box->geometry().center()));
        });
        plat::ShowMessage(MSG_HORA_INVALIDA, &dlg);
        // This proves the lambda actually ran before the box closed.
        QVERIFY(visto);
    }
};

QTEST_MAIN(TstTextos)
#include "tst_textos.moc"
