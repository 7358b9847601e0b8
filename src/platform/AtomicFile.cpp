#include "platform/AtomicFile.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace plat {

EFileWriteError::Cause writeErrorCause(int errorCode) {
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT:
        return EFileWriteError::Cause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return EFileWriteError::Cause::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return EFileWriteError::Cause::NoFolder;
    default:
        return EFileWriteError::Cause::Other;
    }
}

QString writeErrorMessage(const QString& fileName, int errorCode) {
    QString motivo;
    switch (writeErrorCause(errorCode)) {
    case EFileWriteError::Cause::DiskFull:
        motivo = QStringLiteral("o disco está cheio");
        break;
    case EFileWriteError::Cause::NoPermission:
        motivo = errorCode == EROFS ? QStringLiteral("o disco só permite leitura")
                                    : QStringLiteral("não há permissão para gravar na pasta "
                                                     "ou no arquivo");
        break;
    case EFileWriteError::Cause::NoFolder:
        motivo = QStringLiteral("a pasta não existe");
        break;
    case EFileWriteError::Cause::Other:
        motivo = errorCode != 0
                     ? QStringLiteral("erro do sistema %1 (%2)")
                           .arg(errorCode)
                           .arg(QString::fromLocal8Bit(std::strerror(errorCode)))
                     : QStringLiteral("erro desconhecido");
        break;
    }
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2. O arquivo não foi "
                          "alterado.")
        .arg(QDir::toNativeSeparators(fileName), motivo);
}

void writeFileAtomically(const QString& fileName, const QByteArray& contents) {
    const auto falha = [&fileName](int codigo) {
        return EFileWriteError(writeErrorMessage(fileName, codigo), writeErrorCause(codigo));
    };
    QSaveFile file(fileName);
    // Unbuffered: each write reaches the temporary file at once and reports what the system
    // took. A buffered QSaveFile reports every byte written and, on a full disk, still renames
    // a cut or empty file over the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw falha(errno);
    }
    qint64 escritos = 0;
    while (escritos < contents.size()) {
        errno = 0;
        const qint64 n = file.write(contents.constData() + escritos, contents.size() - escritos);
        if (n <= 0) {
            const int codigo = errno != 0 ? errno : EIO;
            file.cancelWriting();
            throw falha(codigo);
        }
        escritos += n;
    }
    // The bytes on the disk before the rename: a failure here (a full disk found late, an I/O
    // error) still leaves the old file in place.
    if (::fsync(file.handle()) != 0) {
        const int codigo = errno;
        file.cancelWriting();
        throw falha(codigo);
    }
    errno = 0;
    if (!file.commit()) {
        throw falha(errno != 0 ? errno : EIO);
    }
}

} // namespace plat
