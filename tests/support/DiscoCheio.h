#pragma once

// A small disk of its own for one test: a 64 KiB tmpfs mounted on a temporary folder, that the
// test can fill up to the last few bytes. Mounting needs root (CI runs the tests as root);
// elsewhere the test is skipped with the reason.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class DiscoCheio {
public:
    DiscoCheio() {
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    "size=64k,mode=0755") == 0) {
            m_montado = true;
        } else {
            m_motivo = QStringLiteral("a 64 KiB tmpfs cannot be mounted here (%1); this case "
                                      "needs root, as in CI")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    ~DiscoCheio() {
        if (m_montado) {
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        }
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

    bool montado() const { return m_montado; }
    const QString& motivo() const { return m_motivo; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk, then gives back `livres` bytes (rounded to whole pages by tmpfs).
    void encher(qint64 livres = 0) {
        const QByteArray enchimento = QFile::encodeName(path(QStringLiteral(".enchimento")));
        const int fd = ::open(enchimento.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray bloco(4096, 'z');
        qint64 total = 0;
        for (;;) {
            const ssize_t n = ::write(fd, bloco.constData(), size_t(bloco.size()));
            if (n <= 0) {
                break;
            }
            total += n;
        }
        QCOMPARE(errno, ENOSPC);
        if (livres > 0) {
            QCOMPARE(::ftruncate(fd, std::max<qint64>(0, total - livres)), 0);
        }
        ::close(fd);
    }

    // The files in the disk's folder, the filler left out.
    QStringList arquivos(const QString& sub = QString()) const {
        QStringList out = QDir(sub.isEmpty() ? m_dir.path() : path(sub))
                              .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        out.removeAll(QStringLiteral(".enchimento"));
        return out;
    }

private:
    QTemporaryDir m_dir;
    bool m_montado = false;
    QString m_motivo;
};
