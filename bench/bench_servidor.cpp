// bench_servidor: what the gadget's timed refresh costs a database server, against the bare
// statement it runs.
//
//   bench_servidor cost SERVER_PID ROUNDS PER_ROUND
//        ROUNDS rounds, each of PER_ROUND refreshes, PER_ROUND bare statements, PER_ROUND
//        attaches alone and PER_ROUND transactions alone, in turns; the server's CPU time
//        (utime + stime of SERVER_PID, which includes its threads) and this process's CPU
//        time are read around each batch. A refresh is exactly what the refresh worker runs
//        (TAtualizacaoVendas::executar, the branch name included); the bare statement is the computation's text and parameters on one open
//        connection, every row fetched; the attach alone is attach, transaction, detach; the
//        transaction alone is a rollback and a new transaction on an open connection.
//        Prints the smallest per-item cost seen over the rounds ("key value" lines): other
//        work on the machine or on the server can only add to a batch, never take from it.
//   bench_servidor paced SERVER_PID PER_MINUTE SECONDS
//        PER_MINUTE refreshes a minute, evenly spaced, for SECONDS seconds, each on a thread
//        of its own (as many gadgets on as many desktops would send them); prints the
//        refreshes done and failed, the server's CPU in cores over the window, and the
//        median and longest refresh.
//
// The configuration is the gadget's own file, $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini.
// CPU figures are CPU time, which the load of other work on the machine distorts far less
// than wall-clock time.

#include "gadgets/AtualizacaoVendas.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Errors.h"
#include "platform/IBQuery.h"

#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TConfig carregaConfig() {
    TConfig config(QStringLiteral("GadGetVendas"));
    config.CarregarIni();
    config.InstanciaVariaveis(QStringLiteral("GNQ"));
    return config;
}

// CPU time (user + system) of a process and all its threads, in ms.
double cpuProcessoMs(long pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string linha;
    std::getline(f, linha);
    const auto fim = linha.rfind(')');
    if (fim == std::string::npos) {
        throw plat::Exception(QStringLiteral("no process %1").arg(pid));
    }
    std::istringstream campos(linha.substr(fim + 2));
    std::string campo;
    unsigned long long utime = 0, stime = 0;
    // Fields from the state on: utime and stime are the 12th and 13th.
    for (int i = 1; i <= 13 && campos >> campo; ++i) {
        if (i == 12) {
            utime = std::stoull(campo);
        } else if (i == 13) {
            stime = std::stoull(campo);
        }
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double cpuProprioMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

TConexao& prepara(TConexao& conexao, const TConfig& c) {
    conexao.setConfiguracao(c.FLocRem, c.FProtocolo, c.FServidor, c.FCaminhoBanco, c.FUsuario,
                            c.FSenha);
    return conexao;
}

void atualiza(const TConfig& config) {
    TConexao conexao;
    prepara(conexao, config);
    const TAtualizacaoVendas r = TAtualizacaoVendas::executar(config, conexao);
    if (r.falha) {
        throw plat::Exception(QStringLiteral("refresh failed: ") + r.falha.motivo);
    }
}

int custo(long servidor, int rodadas, int porRodada) {
    const TConfig config = carregaConfig();
    if (config.FLocRem != QLatin1String("R")) {
        std::fputs("bench_servidor: the configuration must name a server (LocRem=R)\n", stderr);
        return 2;
    }
    TConexao aberta;
    prepara(aberta, config).conectarOuFalhar();
    const QStringList sql = TVendasNuvoro::MontaSql(config);
    TConexao avulsa;
    prepara(avulsa, config);

    TConexao outra;
    prepara(outra, config).conectarOuFalhar();

    const std::function<void()> medidas[4] = {
        [&] { atualiza(config); },
        [&] {
            plat::TIBQuery q;
            q.setDatabase(aberta.getBancoDados());
            q.setTransaction(aberta.getTransaction());
            q.SQL() = sql;
            TVendasNuvoro::AtribuiParametros(q, config);
            q.Open();
            (void)q.RecordCount();
        },
        [&] {
            avulsa.conectarOuFalhar();
            avulsa.desconectarBanco();
        },
        [&] {
            outra.getTransaction()->setActive(false);
            outra.getTransaction()->setActive(true);
        },
    };
    const char* nomes[4] = {"refresh", "statement", "attach", "transaction"};
    std::vector<double> servidorMs[4], clienteMs[4];
    // One untimed batch of each first: caches, the server's worker threads.
    for (const auto& m : medidas) {
        m();
    }
    for (int r = 0; r < rodadas; ++r) {
        for (int j = 0; j < 4; ++j) {
            const int m = (r + j) % 4;
            const double s0 = cpuProcessoMs(servidor), c0 = cpuProprioMs();
            for (int i = 0; i < porRodada; ++i) {
                medidas[m]();
            }
            servidorMs[m].push_back((cpuProcessoMs(servidor) - s0) / porRodada);
            clienteMs[m].push_back((cpuProprioMs() - c0) / porRodada);
        }
    }
    const auto menor = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    std::printf("rounds %d\nper_round %d\n", rodadas, porRodada);
    for (int m = 0; m < 4; ++m) {
        std::printf("%s_server_cpu_ms %.2f\n", nomes[m], menor(servidorMs[m]));
        std::printf("%s_client_cpu_ms %.2f\n", nomes[m], menor(clienteMs[m]));
    }
    return 0;
}

int ritmo(long servidor, int porMinuto, int segundos) {
    const TConfig config = carregaConfig();
    const auto intervalo = std::chrono::duration<double>(60.0 / porMinuto);
    const int total = std::max(1, int(segundos * porMinuto / 60));
    std::atomic<int> falhas{0};
    std::mutex trava;
    std::vector<double> duracoes;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(total));

    const auto t0 = Clock::now();
    const double s0 = cpuProcessoMs(servidor), c0 = cpuProprioMs();
    for (int i = 0; i < total; ++i) {
        std::this_thread::sleep_until(
            t0 + std::chrono::duration_cast<Clock::duration>(intervalo * i));
        threads.emplace_back([&] {
            const auto inicio = Clock::now();
            try {
                atualiza(config);
            } catch (const plat::Exception&) {
                ++falhas;
            }
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - inicio).count();
            const std::lock_guard<std::mutex> g(trava);
            duracoes.push_back(ms);
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    const double parede = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double servidorMs = cpuProcessoMs(servidor) - s0, clienteMs = cpuProprioMs() - c0;
    std::sort(duracoes.begin(), duracoes.end());
    std::printf("refreshes %d\nfailed %d\n", total, falhas.load());
    std::printf("wall_ms %.0f\n", parede);
    std::printf("server_cpu_ms %.0f\nserver_cores %.3f\n", servidorMs, servidorMs / parede);
    std::printf("client_cpu_ms %.0f\n", clienteMs);
    std::printf("refresh_median_ms %.1f\nrefresh_max_ms %.1f\n", duracoes[duracoes.size() / 2],
                duracoes.back());
    return 0;
}

int uso() {
    std::fputs("usage: bench_servidor cost SERVER_PID ROUNDS PER_ROUND\n"
               "       bench_servidor paced SERVER_PID PER_MINUTE SECONDS\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        return uso();
    }
    const long servidor = std::atol(argv[2]);
    const int a = std::atoi(argv[3]), b = std::atoi(argv[4]);
    if (servidor <= 0 || a < 1 || b < 1) {
        return uso();
    }
    try {
        if (std::strcmp(argv[1], "cost") == 0) {
            return custo(servidor, a, b);
        }
        if (std::strcmp(argv[1], "paced") == 0) {
            return ritmo(servidor, a, b);
        }
        return uso();
    } catch (const plat::Exception& e) {
        QTextStream(stderr) << "bench_servidor: " << e.message() << '\n';
        return 7;
    }
}
