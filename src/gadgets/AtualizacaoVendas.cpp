#include "gadgets/AtualizacaoVendas.h"

#include "common/UFuncoesVariaveis.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "platform/Errors.h"
#include "platform/FbClient.h"

#include <mutex>

namespace {

const QString kUltimos = QStringLiteral("Os valores mostrados são os da última atualização.");

} // namespace

QString TFalhaAtualizacao::mensagem() const {
    switch (tipo) {
    case Tipo::Nenhuma:
        return QString();
    case Tipo::Configuracao:
        return QStringLiteral("As vendas não foram atualizadas: uma configuração da gadget não "
                              "é válida.\n\n%1.\n\nCorrija-a nas configurações da gadget.")
            .arg(motivo);
    case Tipo::SemConexao:
        return QStringLiteral("Sem conexão com o banco de dados. %1\n\nMotivo: %2")
            .arg(kUltimos, motivo);
    case Tipo::SemResposta:
        return QStringLiteral("O banco de dados não respondeu. %1\n\nMotivo: %2")
            .arg(kUltimos, motivo);
    case Tipo::Banco:
        return QStringLiteral("Erro do banco de dados ao ler as vendas. %1\n\nMotivo: %2")
            .arg(kUltimos, motivo);
    case Tipo::Outra:
        break;
    }
    return QStringLiteral("Erro ao atualizar as vendas. %1\n\nMotivo: %2").arg(kUltimos, motivo);
}

QString TFalhaAtualizacao::estado() const {
    switch (tipo) {
    case Tipo::Nenhuma:
        return QString();
    case Tipo::Configuracao:
        return QStringLiteral("Configuração inválida");
    case Tipo::SemConexao:
        return QStringLiteral("Sem conexão");
    case Tipo::SemResposta:
        return QStringLiteral("Sem resposta do banco de dados");
    case Tipo::Banco:
        return QStringLiteral("Erro do banco de dados");
    case Tipo::Outra:
        break;
    }
    return QStringLiteral("Erro na atualização");
}

TFalhaAtualizacao TFalhaAtualizacao::de(std::exception_ptr erro) {
    try {
        std::rethrow_exception(erro);
    } catch (...) {
        return daExcecaoAtual();
    }
}

TFalhaAtualizacao TFalhaAtualizacao::daExcecaoAtual() {
    using T = Tipo;
    try {
        throw;
    } catch (const ESemConexao& e) {
        return {T::SemConexao, e.message()};
    } catch (const plat::EIBError& e) {
        // A connection lost in the middle of the work is an outage like a failed opening.
        return {plat::fb::isConnectionLost(e.gdsCode()) ? T::SemConexao : T::Banco, e.message()};
    } catch (const plat::EConvertError& e) {
        return {T::Configuracao, e.message()};
    } catch (const plat::Exception& e) {
        return {T::Outra, e.message()};
    } catch (const std::exception& e) {
        return {T::Outra, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {T::Outra, QStringLiteral("Erro inesperado")};
    }
}

namespace {

// The server no longer answers on the connection: restarted, closed it (an idle timeout, an
// administrator), or the network between was cut.
bool conexaoPerdida(const std::exception_ptr& erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const ESemConexao&) {
        return false; // a failed opening: not a connection that was there
    } catch (const plat::EIBError& e) {
        return plat::fb::isConnectionLost(e.gdsCode());
    } catch (...) {
        return false;
    }
}

} // namespace

TAtualizacaoVendas TAtualizacaoVendas::executar(const TConfig& config, TConexao& conexao) {
    TAtualizacaoVendas r;
    TConfig copia = config;
    TVendasNuvoro vendas;
    vendas.setConfig(&copia);
    vendas.setConexao(&conexao);
    const bool comFilial = !config.FEmpresa.isEmpty();
    {
        const std::lock_guard<std::mutex> trava(conexao.trava());
        // One attach per refresh at most: the branch name is read in the same fresh
        // transaction as the sales, so a server pays one login (its password handshake) per
        // refresh, not two; a remote database's connection kept from the last refresh pays
        // none. A failed opening counts against the first step that needed it, the branch
        // name when one is configured.
        Etapa etapa = Etapa::Nenhuma;
        const auto trabalho = [&]() -> std::exception_ptr {
            etapa = comFilial ? Etapa::NomeFilial : Etapa::Vendas;
            try {
                if (conexao.conectado()) {
                    conexao.novaTransacao();
                } else {
                    // A failed opening is reported with the client's own reason.
                    conexao.conectarOuFalhar();
                }
                if (comFilial) {
                    r.nomeFilial = NomeFilialNaConexao(conexao, config.FEmpresa);
                }
                etapa = Etapa::Vendas;
                vendas.ValorDasVendas();
                return nullptr;
            } catch (...) {
                return std::current_exception();
            }
        };
        const bool mantida = conexao.conectado();
        std::exception_ptr erro = trabalho();
        if (erro && mantida && conexaoPerdida(erro)) {
            // The kept connection went while the gadget waited for its next refresh: that is
            // no outage. Once more on a new attach, within this refresh's bounds; only what
            // fails then is reported.
            conexao.desconectarBanco();
            erro = trabalho();
        }
        if (erro) {
            r.falhou = etapa;
            r.falha = TFalhaAtualizacao::de(erro);
        }
        // A remote database stays attached, with no transaction open (one left open would
        // hold back the server's garbage collection), for the next refresh to start a new one
        // on; a local one is detached, so nothing of the embedded engine stays awake between
        // refreshes. A failed refresh leaves nothing attached.
        r.conexaoMantida = !erro && conexao.remota() && conexao.encerrarTransacao();
        if (!r.conexaoMantida) {
            conexao.desconectarBanco();
        }
    }
    if (r.falhou == Etapa::NomeFilial) {
        return r;
    }
    r.ValorQry = vendas.ValorQry;
    r.Tendencia = vendas.Tendencia;
    return r;
}
