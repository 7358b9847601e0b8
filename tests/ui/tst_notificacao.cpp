// Desktop notifications through the session bus: what a notification service receives, and
// nothing breaks without a bus. Run under dbus-run-session, with a stand-in service.

#include "platform/Notificacao.h"

#include <QDBusConnection>
#include <QtTest>

namespace {

// A notification service that records what it is asked to show.
class ServicoNotificacoes : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList recebidas;

public Q_SLOTS:
    uint Notify(const QString& aplicativo, uint, const QString& icone, const QString& titulo,
                const QString& texto, const QStringList&, const QVariantMap&, int) {
        recebidas << QStringList{aplicativo, icone, titulo, texto}.join(QLatin1Char('|'));
        return uint(recebidas.size());
    }
};

} // namespace

class TstNotificacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reachesTheService() {
        if (qEnvironmentVariableIsEmpty("VORTENA_BARRAMENTO_DE_TESTE")) {
            QSKIP("needs the private session bus of dbus-run-session");
        }
        // The service on a connection of its own, as another program would be.
        QDBusConnection servico = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                                QStringLiteral("servico"));
        QVERIFY(servico.isConnected());
        ServicoNotificacoes s;
        QVERIFY(servico.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &s,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(servico.registerService(QStringLiteral("org.freedesktop.Notifications")));

        QVERIFY(plat::notificar(QStringLiteral("Nuvoro"), QStringLiteral("vortena"),
                                QStringLiteral("Nuvoro"),
                                QStringLiteral("Meta atingida: 100,4 % — R$ 748.000,00")));
        QTRY_COMPARE(s.recebidas,
                     QStringList{QStringLiteral(
                         "Nuvoro|vortena|Nuvoro|Meta atingida: 100,4 % — R$ 748.000,00")});
    }

    // A bus without the service, or no bus at all: the call returns at once, nothing fails.
    void withoutAServiceNothingBreaks() {
        QElapsedTimer t;
        t.start();
        plat::notificar(QStringLiteral("Nuvoro"), QString(), QStringLiteral("Nuvoro"),
                        QStringLiteral("x"));
        QVERIFY(t.elapsed() < 1000);
        if (qEnvironmentVariableIsEmpty("VORTENA_BARRAMENTO_DE_TESTE")) {
            QVERIFY(!QDBusConnection::sessionBus().isConnected());
        }
    }
};

QTEST_GUILESS_MAIN(TstNotificacao)
#include "tst_notificacao.moc"
