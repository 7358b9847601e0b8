// Errors that escape an event handler or a timer reach one modal box at the event loop's edge;
// while it is open, later errors do not stack more boxes on it.

#include "platform/Application.h"
#include "platform/Errors.h"
#include "support/ModalBoxes.h"

#include <QTimer>

#include <QtTest>
#include <stdexcept>

class TstApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A handler fails; while its box is open, another timer's handler fails again and again:
    // one box only, the first error's.
    void errorsAreReportedWithoutStacking() {
        QTimer primeira;
        primeira.setSingleShot(true);
        connect(&primeira, &QTimer::timeout, this, [] {
            throw plat::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        });
        int outras = 0;
        QTimer outra;
        outra.setInterval(5);
        connect(&outra, &QTimer::timeout, this, [&outras] {
            ++outras;
            throw std::runtime_error("later failure");
        });

        QStringList vistas;
        QTimer responde;
        responde.setInterval(10);
        connect(&responde, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && outras >= 5) {
                vistas << box->text();
                outra.stop();
                box->button(QMessageBox::Ok)->click();
            }
        });
        responde.start();
        primeira.start(0);
        outra.start();
        QTRY_VERIFY_WITH_TIMEOUT(!outra.isActive(), 10000);
        QTest::qWait(50);
        QCOMPARE(vistas, QStringList{QStringLiteral("'x' is not a valid integer value")});
        QVERIFY(!QApplication::activeModalWidget());
    }
};

int main(int argc, char** argv) {
    plat::TApplication app(argc, argv);
    TstApplication t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_application.moc"
