// bench_servidor: what the gadget's timed refresh costs a database server, against the bare
// statement it runs.
//
//   bench_servidor cost SERVER_PID ROUNDS PER_ROUND [MEASURE,...]
//        ROUNDS rounds, each with one batch of PER_ROUND of every measure below (or of those
//        named), in turns; the
//        server's CPU time (utime + stime of SERVER_PID, which includes its threads, those
//        that ended too) and this process's CPU time are read around each batch:
//          refresh        exactly what the refresh worker runs on a new connection
//                         (TAtualizacaoVendas::executar: attach, branch name, computation; the
//                         detach follows with the connection) while other attachments keep the
//                         database open, as an ERP's users keep it all day: the gadget's first
//                         refresh, and the one after a failure;
//          refresh_kept   the same worker on the remote connection it keeps between refreshes
//                         (new transaction, branch name, computation, the transaction ended):
//                         every other timed refresh (that connection is one of the standing
//                         attachments, closed for the "alone" measures);
//          refresh_alone  the same with no other attachment: the server closes the database
//                         after each detach and opens it again at the next attach;
//          statement      the computation's text and parameters on one open connection, every
//                         row fetched (prepare, execute, fetch, free);
//          attach, attach_alone   attach (login with its password handshake), transaction,
//                         detach, the database kept open or not;
//          attach_branch  the same plus the branch name's statement;
//          attach_sales   the same plus the computation's statement (no branch name);
//          branch         the branch name's statement on an open connection;
//          probe          the look at the server's port that precedes each attach (a TCP
//                         connection opened and closed);
//          refresh_warm   what a refresh would cost on a connection kept open: a new
//                         transaction, the branch name and the computation;
//          transaction    a rollback and a new transaction on an open connection.
//        Prints the smallest per-item cost seen over the rounds ("key value" lines): other
//        work on the machine or on the server can only add to a batch, never take from it.
//   bench_servidor one MEASURE COUNT
//        One measure COUNT times, for a profiler on the server (see uma below).
//   bench_servidor paced SERVER_PID PER_MINUTE SECONDS [standing]
//        PER_MINUTE refreshes a minute, evenly spaced, for SECONDS seconds, each on a thread
//        of its own (as many gadgets on as many desktops would send them); with "standing",
//        one more attachment stays open for the whole run. Prints the refreshes done and
//        failed, the server's CPU in cores over the window, and the median and longest
//        refresh.
//
// The configuration is the gadget's own file, $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini.
// CPU figures are CPU time, which the load of other work on the machine distorts far less
// than wall-clock time.

#include "common/UFuncoesVariaveis.h"
#include "gadgets/AtualizacaoVendas.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Errors.h"
#include "platform/IBQuery.h"
#include "platform/TcpProbe.h"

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
#include <iostream>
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

// CPU time of a process and all its threads, in ms: user and system.
struct Cpu {
    double usuario = 0, sistema = 0;
    double total() const { return usuario + sistema; }
};

Cpu cpuDoProcesso(long pid) {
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
    const double ms = 1000.0 / double(sysconf(_SC_CLK_TCK));
    return {double(utime) * ms, double(stime) * ms};
}

double cpuProcessoMs(long pid) {
    return cpuDoProcesso(pid).total();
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

// One kind of batch: what it runs once, and whether the database is kept open meanwhile by
// other attachments (as an ERP's own users keep it open all day) or left with none but the
// batch's own, so that the server closes it after each detach and opens it again at the next
// attach.
struct Medida {
    const char* nome;
    bool aberto;
    std::function<void()> uma;
};

// The measures of one configuration, with the attachments they use.
class Bancada {
public:
    explicit Bancada(const TConfig& config) : FConfig(config), FSql(TVendasNuvoro::MontaSql(config)) {
        prepara(FAberta, config);
        prepara(FOutra, config);
        prepara(FAvulsa, config);
        prepara(FMantida, config);
        const QString filial = config.FEmpresa.isEmpty() ? QStringLiteral("01") : config.FEmpresa;
        const auto anexa = [this] {
            FAvulsa.conectarOuFalhar();
        };
        FMedidas = {
            {"refresh", true, [this] { atualiza(FConfig); }},
            {"refresh_alone", false, [this] { atualiza(FConfig); }},
            {"refresh_kept", true,
             [this] {
                 const TAtualizacaoVendas r = TAtualizacaoVendas::executar(FConfig, FMantida);
                 if (r.falha || !r.conexaoMantida) {
                     throw plat::Exception(QStringLiteral("kept refresh failed: ") +
                                           r.falha.motivo);
                 }
             }},
            {"statement", true, [this] { vendasEm(FAberta); }},
            {"attach", true,
             [this, anexa] {
                 anexa();
                 FAvulsa.desconectarBanco();
             }},
            {"attach_alone", false,
             [this, anexa] {
                 anexa();
                 FAvulsa.desconectarBanco();
             }},
            {"attach_branch", true,
             [this, anexa, filial] {
                 anexa();
                 (void)NomeFilialNaConexao(FAvulsa, filial);
                 FAvulsa.desconectarBanco();
             }},
            {"attach_sales", true,
             [this, anexa] {
                 anexa();
                 vendasEm(FAvulsa);
                 FAvulsa.desconectarBanco();
             }},
            {"branch", true, [this, filial] { (void)NomeFilialNaConexao(FAberta, filial); }},
            {"probe", true,
             [this] {
                 QString nome;
                 FAvulsa.nomeBanco(nome);
                 (void)plat::tcpprobe::probe(*plat::tcpprobe::serverOf(nome),
                                             std::chrono::seconds(5));
             }},
            {"refresh_warm", true,
             [this, filial] {
                 FAberta.getTransaction()->setActive(false);
                 FAberta.getTransaction()->setActive(true);
                 if (!FConfig.FEmpresa.isEmpty()) {
                     (void)NomeFilialNaConexao(FAberta, filial);
                 }
                 vendasEm(FAberta);
             }},
            {"transaction", true,
             [this] {
                 FOutra.getTransaction()->setActive(false);
                 FOutra.getTransaction()->setActive(true);
             }},
        };
    }

    const std::vector<Medida>& medidas() const { return FMedidas; }

    // The standing attachments (one for the bare statement, one for the transaction alone,
    // the kept refresh's, idle with no transaction as the gadget leaves it) keep the database
    // open, or are closed so that nothing else does.
    void mantemAberto(bool sim) {
        if (sim && !FAberta.conectado()) {
            FAberta.conectarOuFalhar();
            FOutra.conectarOuFalhar();
            FMantida.conectarOuFalhar();
            FMantida.encerrarTransacao();
        } else if (!sim && FAberta.conectado()) {
            FAberta.desconectarBanco();
            FOutra.desconectarBanco();
            FMantida.desconectarBanco();
        }
    }

private:
    void vendasEm(TConexao& c) const {
        plat::TIBQuery q;
        q.setDatabase(c.getBancoDados());
        q.setTransaction(c.getTransaction());
        q.SQL() = FSql;
        TVendasNuvoro::AtribuiParametros(q, FConfig);
        q.Open();
        (void)q.RecordCount();
    }

    const TConfig& FConfig;
    const QStringList FSql;
    TConexao FAberta, FOutra, FAvulsa;
    // Attached by its first refresh and kept, as the gadget keeps a remote connection.
    TConexao FMantida;
    std::vector<Medida> FMedidas;
};

bool configRemota(const TConfig& config) {
    if (config.FLocRem != QLatin1String("R")) {
        std::fputs("bench_servidor: the configuration must name a server (LocRem=R)\n", stderr);
        return false;
    }
    return true;
}

int custo(long servidor, int rodadas, int porRodada, const char* quais) {
    const TConfig config = carregaConfig();
    if (!configRemota(config)) {
        return 2;
    }
    Bancada bancada(config);
    std::vector<Medida> medidas;
    for (const Medida& m : bancada.medidas()) {
        const std::string lista = std::string(",") + (quais ? quais : "") + ",";
        if (!quais || lista.find(std::string(",") + m.nome + ",") != std::string::npos) {
            medidas.push_back(m);
        }
    }
    if (medidas.empty()) {
        std::fprintf(stderr, "bench_servidor: no measure among \"%s\"\n", quais);
        return 2;
    }
    const std::size_t n = medidas.size();
    std::vector<std::vector<double>> servidorMs(n), sistemaMs(n), clienteMs(n);
    // One untimed batch of each first: caches, the server's worker threads.
    for (const Medida& m : medidas) {
        bancada.mantemAberto(m.aberto);
        m.uma();
    }
    for (int r = 0; r < rodadas; ++r) {
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t m = (std::size_t(r) + j) % n;
            bancada.mantemAberto(medidas[m].aberto);
            const Cpu s0 = cpuDoProcesso(servidor);
            const double c0 = cpuProprioMs();
            for (int i = 0; i < porRodada; ++i) {
                medidas[m].uma();
            }
            const Cpu s1 = cpuDoProcesso(servidor);
            servidorMs[m].push_back((s1.total() - s0.total()) / porRodada);
            sistemaMs[m].push_back((s1.sistema - s0.sistema) / porRodada);
            clienteMs[m].push_back((cpuProprioMs() - c0) / porRodada);
        }
    }
    const auto menor = [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    };
    std::printf("rounds %d\nper_round %d\n", rodadas, porRodada);
    for (std::size_t m = 0; m < n; ++m) {
        std::printf("%s_server_cpu_ms %.2f\n", medidas[m].nome, menor(servidorMs[m]));
        // The system part of the cheapest batch: the kernel's work for the server (network,
        // memory, files).
        const auto k = std::min_element(servidorMs[m].begin(), servidorMs[m].end()) -
                       servidorMs[m].begin();
        std::printf("%s_server_system_ms %.2f\n", medidas[m].nome, sistemaMs[m][std::size_t(k)]);
        std::printf("%s_client_cpu_ms %.2f\n", medidas[m].nome, menor(clienteMs[m]));
    }
    return 0;
}

// One measure COUNT times between two lines read from stdin, for a profiler on the server
// (callgrind_control --zero before, --dump after): prints "ready" once the attachments it
// needs are made and one untimed run is done, then "done".
int uma(const char* nome, int vezes) {
    const TConfig config = carregaConfig();
    if (!configRemota(config)) {
        return 2;
    }
    Bancada bancada(config);
    for (const Medida& m : bancada.medidas()) {
        if (std::strcmp(m.nome, nome) != 0) {
            continue;
        }
        bancada.mantemAberto(m.aberto);
        m.uma();
        std::string linha;
        std::puts("ready");
        std::fflush(stdout);
        std::getline(std::cin, linha);
        for (int i = 0; i < vezes; ++i) {
            m.uma();
        }
        std::puts("done");
        std::fflush(stdout);
        std::getline(std::cin, linha);
        return 0;
    }
    std::fprintf(stderr, "bench_servidor: no measure \"%s\"\n", nome);
    return 2;
}

int ritmo(long servidor, int porMinuto, int segundos, bool aberto) {
    const TConfig config = carregaConfig();
    // With a standing attachment the database stays open for the whole run, as the ERP's own
    // users keep it; without one, every refresh may find it closed.
    TConexao permanente;
    if (aberto) {
        prepara(permanente, config).conectarOuFalhar();
    }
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
    std::fputs("usage: bench_servidor cost SERVER_PID ROUNDS PER_ROUND [MEASURE,...]\n"
               "       bench_servidor paced SERVER_PID PER_MINUTE SECONDS [standing]\n"
               "       bench_servidor one MEASURE COUNT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "one") == 0) {
            const int vezes = std::atoi(argv[3]);
            return vezes < 1 ? uso() : uma(argv[2], vezes);
        }
        if (argc != 5 && argc != 6) {
            return uso();
        }
        const long servidor = std::atol(argv[2]);
        const int a = std::atoi(argv[3]), b = std::atoi(argv[4]);
        if (servidor <= 0 || a < 1 || b < 1) {
            return uso();
        }
        if (std::strcmp(argv[1], "cost") == 0) {
            return custo(servidor, a, b, argc == 6 ? argv[5] : nullptr);
        }
        if (std::strcmp(argv[1], "paced") == 0 &&
            (argc == 5 || std::strcmp(argv[5], "standing") == 0)) {
            return ritmo(servidor, a, b, argc == 6);
        }
        return uso();
    } catch (const plat::Exception& e) {
        QTextStream(stderr) << "bench_servidor: " << e.message() << '\n';
        return 7;
    }
}
