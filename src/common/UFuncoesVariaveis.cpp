/*
 * Shared helpers for the program. One ends a second running instance through a named lock. One
 * reads a branch's name by SQL, either on a connection the caller supplies or on one opened from
 * the stored configuration. The rest pad text to a fixed width. NomeFilial loads the
 * configuration, connects and hands the open connection to NomeFilialNaConexao, while StrZero
 * builds on PadL, which builds on Space.
 */
#include "common/UFuncoesVariaveis.h"

#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/IBQuery.h"
#include "platform/SingleInstance.h"
#include "platform/SysUtils.h"

#include <cstdlib>
#include <memory>

void VerificaExeAberto(const QString& NomeForm) {
    if (!plat::acquireNamedLock(NomeForm.toStdString())) {
        std::exit(0);
    }
}

QString NomeFilialNaConexao(TConexao& conexao, const QString& CodFilial) {
    plat::TIBQuery qry;
    qry.setDatabase(conexao.getBancoDados());
    qry.setTransaction(conexao.getTransaction());
    qry.Close();
    qry.SQL().clear();
    // The branch code is bound by name below, so it never becomes part of the SQL text.
    qry.SQL() << QStringLiteral("SELECT NOMEEMPRESA FROM FILIAIS      ")
              << QStringLiteral("WHERE FILIAIS.CODEMPRESA = :CodFilial");
    qry.ParamByName(QStringLiteral("CodFilial")).setAsString(CodFilial);
    qry.Open();
    QString nome;
    // When no row matches, the name stays empty; when several rows match, only the first is read.
    if (!qry.Eof()) {
        nome = qry.FieldByName(QStringLiteral("NOMEEMPRESA")).AsString();
    }
    qry.Close();
    return nome;
}

QString NomeFilial(const QString& CodFilial) {
    // Everything here is released on every path, the query first, then the connection, then
    // the configuration.
    const auto config = std::make_unique<TConfig>();
    config->CarregarIni();
    const auto conexao = std::make_unique<TConexao>();
    conexao->setConfiguracao(config->FLocRem, config->FProtocolo, config->FServidor,
                             config->FCaminhoBanco, config->FUsuario, config->FSenha);
    // The connection is opened before the look-up, so a connection that cannot be opened stops
    // here before any query runs.
    conexao->conectarOuFalhar();
    return NomeFilialNaConexao(*conexao, CodFilial);
}

QString Space(int VFTamanho) {
    return VFTamanho > 0 ? QString(VFTamanho, u' ') : QString();
}

QString PadL(const QString& VFString, int VFTamanho) {
    // Example: PadL("12345", 3) takes "345" and adds no blanks, and PadL("7", 3) gives two blanks
    // then "7". A width of 0 or less keeps the whole text and adds nothing.
    const QString tomado = VFTamanho > 0 ? VFString.right(VFTamanho) : VFString;
    return Space(VFTamanho - int(tomado.size())) + tomado;
}

QString StrZero(const QString& VFString, int VFTamanho) {
    QString texto = plat::TrimLeft(plat::TrimRight(VFString));
    // Example: StrZero(" 42 ", 5) trims to "42" and prepends three zeros, giving "00042".
    // StrZero("123456", 4) keeps "3456" through PadL. A width of 0 or less returns the trimmed
    // text unchanged.
    if (texto.size() > VFTamanho) {
        texto = PadL(texto, VFTamanho);
    }
    while (texto.size() < VFTamanho) {
        texto.prepend(u'0');
    }
    return texto;
}
