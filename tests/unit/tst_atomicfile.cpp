// Saves that fail change nothing and say why: the shared profile file and the autostart entry
// on a full disk, and in folders or files the user may not write.

#include "platform/AtomicFile.h"
#include "platform/Autostart.h"
#include "platform/IniFile.h"
#include "support/DiscoCheio.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace plat;

namespace {

// The shared file as the control panel leaves it: credentials and a sibling gadget's section.
QByteArray arquivoCompartilhado(int tamanhoMinimo) {
    QByteArray b("[Configuracoes]\r\nLocRem=R\r\nServidor=erp\r\nProtocolo=0\r\n"
                 "CaminhoBanco=/dados/erp.fdb\r\nUsuario=SYSDBA\r\nSenha=segredo\r\n"
                 "[GadGetEstoque]\r\nPosX=10\r\nPosY=20\r\n");
    for (int i = 0; b.size() < tamanhoMinimo; ++i) {
        b += "Nota" + QByteArray::number(i) + "=uma linha que outro programa guardou aqui\r\n";
    }
    return b;
}

QByteArray ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void gravar(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A save of the gadget's section that makes the file grow.
void salvaSecao(const QString& arquivo) {
    TIniFile(arquivo).Update([](ProfileDocument& doc) {
        for (const char* chave : {"SempreVisivel", "Transparencia", "Empresa", "AtualizaDados",
                                  "PosX", "PosY", "IniWindows", "Meta", "Modo", "GadGet"}) {
            doc.setValue(QStringLiteral("GadGetVendas"), QLatin1String(chave),
                         QStringLiteral("1234567890"));
        }
    });
}

} // namespace

class TstAtomicFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A disk with no room, and one with room for part of the new file only: the save raises
    // a message naming the file and the full disk, and the file stays byte for byte, with no
    // temporary file left beside it.
    void iniOnAFullDisk_data() {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<int>("livres");
        QTest::newRow("514 bytes, no room") << 514 << 0;
        QTest::newRow("10 KB, room for 8 KB") << 10 * 1024 << 8 * 1024;
    }
    void iniOnAFullDisk() {
        QFETCH(int, tamanho);
        QFETCH(int, livres);
        DiscoCheio disco;
        if (!disco.montado()) {
            QSKIP(qPrintable(disco.motivo()));
        }
        const QString arquivo = disco.path(QStringLiteral("ConfigGadGet.Ini"));
        const QByteArray antes = arquivoCompartilhado(tamanho);
        gravar(arquivo, antes);
        disco.encher(livres);

        for (int vez = 0; vez < 2; ++vez) { // the next save must not find a damaged file
            try {
                salvaSecao(arquivo);
                QFAIL("the save succeeded on a full disk");
            } catch (const EIniFileException& e) {
                QCOMPARE(e.cause(), EFileWriteError::Cause::DiskFull);
                QVERIFY2(e.message().contains(arquivo), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QStringLiteral("o disco está cheio")),
                         qPrintable(e.message()));
            }
            QCOMPARE(ler(arquivo), antes);
            QCOMPARE(disco.arquivos(), QStringList{QStringLiteral("ConfigGadGet.Ini")});
        }
    }

    void autostartEntryOnAFullDisk() {
        DiscoCheio disco;
        if (!disco.montado()) {
            QSKIP(qPrintable(disco.motivo()));
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disco.path(QStringLiteral("config"))));
        const QString entrada = autostart::entryPath(QStringLiteral("Nuvoro"));
        QVERIFY(QDir().mkpath(autostart::folder()));
        const QByteArray antes("[Desktop Entry]\nType=Application\nName=Nuvoro\n"
                               "Exec=/opt/antigo/vortena\nHidden=true\n");
        gravar(entrada, antes);
        disco.encher();

        try {
            autostart::add(QStringLiteral("Nuvoro"),
                           QStringLiteral("/um/caminho/bem/mais/longo/que/o/anterior/vortena"));
            QFAIL("the entry was written on a full disk");
        } catch (const EFileWriteError& e) {
            QCOMPARE(e.cause(), EFileWriteError::Cause::DiskFull);
            QVERIFY2(e.message().contains(entrada), qPrintable(e.message()));
        }
        QCOMPARE(ler(entrada), antes);
        QCOMPARE(disco.arquivos(QStringLiteral("config/autostart")),
                 QStringList{QStringLiteral("Nuvoro.desktop")});
    }

    // What a desktop user meets (root writes anywhere, so these run as an ordinary user:
    // ctest runs this program a second time through setpriv).
    void noPermission_data() {
        QTest::addColumn<bool>("pastaSomenteLeitura");
        QTest::addColumn<bool>("arquivoSomenteLeitura");
        QTest::newRow("read-only folder") << true << false;
        QTest::newRow("read-only file") << false << true;
    }
    void noPermission() {
        QFETCH(bool, pastaSomenteLeitura);
        QFETCH(bool, arquivoSomenteLeitura);
        if (::geteuid() == 0) {
            QSKIP("root may write anywhere; tst_atomicfile_user runs this as an ordinary user");
        }
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("ConfigGadGet.Ini"));
        const QByteArray antes = arquivoCompartilhado(514);
        gravar(arquivo, antes);
        if (arquivoSomenteLeitura) {
            QVERIFY(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::ReadGroup));
        }
        if (pastaSomenteLeitura) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        try {
            salvaSecao(arquivo);
            QFAIL("the save succeeded without permission");
        } catch (const EIniFileException& e) {
            QCOMPARE(e.cause(), EFileWriteError::Cause::NoPermission);
            QVERIFY2(e.message().contains(arquivo), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("permissão")), qPrintable(e.message()));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ler(arquivo), antes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstAtomicFile)
#include "tst_atomicfile.moc"
