#pragma once

#include <QSet>
#include <QString>

class TConfig;

// Remembers for which periods and targets the "target reached" notice was already given, so
// that it is given once per period and target, also across restarts. The memory is the
// user's, not the shared configuration file's: a small file in the user's state folder
// ($XDG_STATE_HOME, ~/.local/state by default). When that file cannot be read or written, the
// notice is still given once per run.
class TAvisoMeta {
public:
    explicit TAvisoMeta(const QString& arquivo = caminhoPadrao());

    // $XDG_STATE_HOME/vortena/metas-atingidas (~/.local/state when the variable is unset or
    // not an absolute path).
    static QString caminhoPadrao();
    // What identifies a period and its target: the dates, the target and the branch.
    static QString chave(const TConfig& config);

    // True the first time it is asked for a key; the key is then remembered.
    bool primeiraVez(const QString& chave);

private:
    QString m_arquivo;
    // What this run has given, also when the file could not be written.
    QSet<QString> m_avisadas;
};
