#include "gadgets/AtualizacaoVendas.h"

#include "common/UFuncoesVariaveis.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "platform/Errors.h"

#include <mutex>

namespace {

void registraErro(TAtualizacaoVendas& r, TAtualizacaoVendas::Etapa etapa) {
    r.falhou = etapa;
    r.erro = std::current_exception();
    try {
        throw;
    } catch (const plat::Exception& e) {
        r.mensagemErro = e.message();
    } catch (const std::exception& e) {
        r.mensagemErro = QString::fromLocal8Bit(e.what());
    } catch (...) {
        r.mensagemErro = QStringLiteral("Erro inesperado.");
    }
}

} // namespace

TAtualizacaoVendas TAtualizacaoVendas::executar(const TConfig& config, TConexao& conexao) {
    TAtualizacaoVendas r;
    if (!config.FEmpresa.isEmpty()) {
        try {
            r.nomeFilial = NomeFilial(config.FEmpresa);
        } catch (...) {
            registraErro(r, Etapa::NomeFilial);
            return r;
        }
    }

    TConfig copia = config;
    TVendasNuvoro vendas;
    vendas.setConfig(&copia);
    vendas.setConexao(&conexao);
    try {
        const std::lock_guard<std::mutex> trava(conexao.trava());
        // The result is not looked at: a failed opening shows as the query's error below.
        conexao.conectarBanco();
        vendas.ValorDasVendas();
    } catch (...) {
        registraErro(r, Etapa::Vendas);
    }
    r.ValorQry = vendas.ValorQry;
    r.Tendencia = vendas.Tendencia;
    return r;
}
