#include "common/Registro.h"

Q_LOGGING_CATEGORY(lcAtualizacao, "vortena.atualizacao")

void InstalaFormatoRegistro() {
    // QT_MESSAGE_PATTERN, when set, still wins over this one.
    qSetMessagePattern(QStringLiteral(
        "%{time yyyy-MM-dd hh:mm:ss} %{category} "
        "%{if-debug}depuração%{endif}%{if-info}info%{endif}%{if-warning}aviso%{endif}"
        "%{if-critical}erro%{endif}%{if-fatal}fatal%{endif}: %{message}"));
}
