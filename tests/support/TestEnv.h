#pragma once

// A private environment for one test: a drive C of its own (WINEPREFIX), its own runtime
// folder for the single-instance lock, its own configuration home (autostart entries), its own
// state folder, and the configuration file's path in it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestEnv {
public:
    TestEnv() {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("wine/drive_c/TempBrenk"));
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("WINEPREFIX", QFile::encodeName(m_dir.filePath(QStringLiteral("wine"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
        // Autostart entries go to the test's folder, never to the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        // So is what the gadget remembers between runs.
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir()));
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString runtimeDir() const { return m_dir.filePath(QStringLiteral("run")); }
    QString stateDir() const { return m_dir.filePath(QStringLiteral("state")); }
    QString configFolder() const {
        return m_dir.filePath(QStringLiteral("wine/drive_c/TempBrenk"));
    }
    QString configFile() const { return configFolder() + QStringLiteral("/ConfigGadGet.Ini"); }

    void writeConfig(const QByteArray& bytes) const {
        QFile f(configFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readConfig() const {
        QFile f(configFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
