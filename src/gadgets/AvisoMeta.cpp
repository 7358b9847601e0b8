#include "gadgets/AvisoMeta.h"

#include "gadgets/TConfig.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Older entries are dropped past this many: a handful of periods a year.
constexpr qsizetype kMaximo = 200;
} // namespace

TAvisoMeta::TAvisoMeta(const QString& arquivo) : m_arquivo(arquivo) {}

QString TAvisoMeta::caminhoPadrao() {
    QString pasta = qEnvironmentVariable("XDG_STATE_HOME");
    if (pasta.isEmpty() || QDir::isRelativePath(pasta)) {
        pasta = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return pasta + QStringLiteral("/vortena/metas-atingidas");
}

QString TAvisoMeta::chave(const TConfig& c) {
    return QStringList{c.FDataInicial, c.FDataFinal, c.FMeta, c.FEmpresa}.join(QLatin1Char('|'));
}

bool TAvisoMeta::primeiraVez(const QString& chave) {
    // Read at every ask: another run of the gadget may have given the notice since.
    QFile f(m_arquivo);
    QByteArray antes;
    if (f.open(QIODevice::ReadOnly)) {
        antes = f.readAll();
        for (const QByteArray& linha : antes.split('\n')) {
            if (!linha.isEmpty()) {
                m_avisadas.insert(QString::fromUtf8(linha));
            }
        }
    }
    if (m_avisadas.contains(chave)) {
        return false;
    }
    m_avisadas.insert(chave);

    QList<QByteArray> linhas = antes.split('\n');
    linhas.removeAll(QByteArray());
    linhas.append(chave.toUtf8());
    if (linhas.size() > kMaximo) {
        linhas.remove(0, linhas.size() - kMaximo);
    }
    try {
        QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
        plat::writeFileAtomically(m_arquivo, linhas.join('\n') + '\n');
    } catch (const plat::Exception&) {
        // Not remembered past this run; the notice itself still goes out.
    }
    return true;
}
