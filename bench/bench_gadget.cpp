// bench_gadget: the sales gadget's refresh against the database work it does, and the start-up
// of whole gadget processes (run through bench/bench-gadget).
//
//   bench_gadget refresh [RUNS] [WARMUP]
//       builds the host window and the sales gadget as the program does (shown on the current
//       Qt platform) on the configured database, and times in turns, after WARMUP rounds:
//         refresh   TNuvoro::IniciarGadget, what the refresh timer's tick runs, until its
//                   result is applied and the last label written (the event loop runs
//                   meanwhile, as in the program);
//         floor     TAtualizacaoVendas::executar on the same connection on this thread: the
//                   branch name, the reconnection and the sales computation, nothing else;
//       the part of the refresh before the tick's handler returns (settings applied, the work
//       handed to the worker thread), and, once per round after the two, the floor's steps alone (branch name, reconnection,
//       computation). Prints "key value" lines, medians in ms.
//
//   bench_gadget start RUNS SETTLE_MS -- NAME CMD... [-- NAME CMD...]...
//       starts each command in turn RUNS times with VORTENA_BENCH_FIRST_FRAME=1 and reads
//       "first_frame <CLOCK_MONOTONIC ns>" from its stderr: the first frame's time from the
//       moment before the process is created. SETTLE_MS later (the first refresh done) it
//       reads the process's peak and current resident set from /proc, then ends it. Prints "NAME_key value" lines, medians.
//
// The configuration is the gadget's own file, $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini.

#include "common/UFuncoesVariaveis.h"
#include "gadgets/AtualizacaoVendas.h"
#include "gadgets/ClassNuvoro.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "scene/TForm.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double mediana(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimo(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

long long agoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// --- refresh -----------------------------------------------------------------------------------

template <class F> double ms(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

int refresh(int argc, char** argv) {
    const int runs = argc > 2 ? std::atoi(argv[2]) : 31;
    const int warmup = argc > 3 ? std::atoi(argv[3]) : 3;
    if (runs < 1 || warmup < 0) {
        return 2;
    }
    plat::TApplication app(argc, argv);

    TConfig config(QStringLiteral("GadGetVendas"));
    config.CarregarIni();
    config.InstanciaVariaveis(QStringLiteral("GNQ"));
    TConexao conexao;
    conexao.setConfiguracao(config.FLocRem, config.FProtocolo, config.FServidor,
                            config.FCaminhoBanco, config.FUsuario, config.FSenha);
    if (!conexao.conectarBanco()) {
        std::fputs("bench_gadget: no connection to the configured database\n", stderr);
        return 5;
    }

    // The host window over the primary screen, with the gadget on it, as the program makes it.
    TForm form;
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        form.resize(tela->geometry().size());
        form.cena()->setSceneRect(QRectF(QPointF(0, 0), tela->geometry().size()));
    }
    form.show();
    TNuvoro gadget(&form);
    gadget.setConfig(&config);
    gadget.setConexao(&conexao);
    gadget.PosicionaGadGet();

    // A refresh that fails would wait for a message box: give up instead.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] {
        std::fputs("bench_gadget: a refresh did not finish in 120 s\n", stderr);
        std::_Exit(6);
    });

    // The last label a refresh writes is the dial view's sales value; it is emptied before
    // each run, so that it shows when the run has applied its result.
    TLabel* ultimo = gadget.lblVendasGauge;
    double tique = 0; // the part of the refresh that runs before the tick's handler returns
    const auto umRefresh = [&] {
        ultimo->setText(QString());
        guarda.start(120000);
        QElapsedTimer t;
        t.start();
        gadget.IniciarGadget(&gadget);
        tique = double(t.nsecsElapsed()) / 1e6;
        while (ultimo->Text().isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const double r = double(t.nsecsElapsed()) / 1e6;
        guarda.stop();
        return r;
    };
    const auto assenta = [] {
        // What the change left to do (repaints, the window's shape) runs outside the timing.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    };

    std::vector<double> tRefresh, tTique, tPiso, tNome, tConecta, tCalculo;
    double total = 0;
    QString erro;
    for (int i = 0; i < warmup + runs; ++i) {
        double r = 0, p = 0;
        const auto piso = [&] {
            p = ms([&] {
                const TAtualizacaoVendas a = TAtualizacaoVendas::executar(config, conexao);
                total = a.ValorQry;
                if (a.falhou != TAtualizacaoVendas::Etapa::Nenhuma) {
                    erro = a.falha.mensagem();
                }
            });
        };
        // Each round starts with the other measure in turn.
        if (i % 2) {
            piso();
            assenta();
            r = umRefresh();
        } else {
            r = umRefresh();
            assenta();
            piso();
        }
        assenta();
        if (!erro.isEmpty()) {
            QTextStream(stderr) << "bench_gadget: the database work failed: " << erro << '\n';
            return 7;
        }

        // The floor's steps, one by one.
        double n = 0;
        if (!config.FEmpresa.isEmpty()) {
            n = ms([&] { NomeFilial(config.FEmpresa); });
        }
        TConfig copia = config;
        TVendasNuvoro vendas;
        vendas.setConfig(&copia);
        vendas.setConexao(&conexao);
        const double c = ms([&] { conexao.conectarBanco(); });
        const double v = ms([&] { vendas.ValorDasVendas(); });
        if (i >= warmup) {
            tRefresh.push_back(r);
            tTique.push_back(tique);
            tPiso.push_back(p);
            tNome.push_back(n);
            tConecta.push_back(c);
            tCalculo.push_back(v);
        }
    }

    std::printf("runs %d\n", runs);
    std::printf("total %.2f\n", total);
    std::printf("label %s\n", qPrintable(ultimo->Text()));
    std::printf("refresh_ms %.3f\n", mediana(tRefresh));
    std::printf("refresh_min_ms %.3f\n", minimo(tRefresh));
    std::printf("tick_ms %.3f\n", mediana(tTique));
    std::printf("floor_ms %.3f\n", mediana(tPiso));
    std::printf("floor_min_ms %.3f\n", minimo(tPiso));
    std::printf("branch_name_ms %.3f\n", mediana(tNome));
    std::printf("reconnect_ms %.3f\n", mediana(tConecta));
    std::printf("computation_ms %.3f\n", mediana(tCalculo));
    std::fflush(stdout);
    // The gadget's timer and the connection go with the process.
    std::_Exit(0);
}

// --- start -------------------------------------------------------------------------------------

struct Programa {
    std::string nome;
    std::vector<char*> argv; // ends with nullptr
    std::vector<double> quadro, pico, residente;
};

long kibDe(pid_t pid, const char* chave) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linha;
    const std::string k = std::string(chave) + ":";
    while (std::getline(f, linha)) {
        if (linha.compare(0, k.size(), k) == 0) {
            return std::atol(linha.c_str() + k.size());
        }
    }
    return -1;
}

// Ends a started program: SIGTERM, and SIGKILL if it is still there a second later (the
// database client's own handler takes SIGTERM and may leave the process running).
void termina(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// One start of the program: the first frame in ms from before its creation, its peak and
// current resident set in KiB settle_ms later.
bool umInicio(Programa& p, int settleMs, double& quadro, long& pico, long& residente) {
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 2);
    const long long t0 = agoraNs();
    pid_t pid = 0;
    const int e = posix_spawnp(&pid, p.argv[0], &acoes, nullptr, p.argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    if (e != 0) {
        std::fprintf(stderr, "bench_gadget: cannot start %s: %s\n", p.argv[0], std::strerror(e));
        close(tubo[0]);
        return false;
    }

    std::string lido;
    long long marca = -1;
    while (marca < 0) {
        pollfd pf{tubo[0], POLLIN, 0};
        if (poll(&pf, 1, 30000) <= 0) {
            break;
        }
        char buf[4096];
        const ssize_t n = read(tubo[0], buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        lido.append(buf, std::size_t(n));
        const std::size_t at = lido.find("first_frame ");
        if (at != std::string::npos && lido.find('\n', at) != std::string::npos) {
            marca = std::atoll(lido.c_str() + at + 12);
        }
    }
    bool ok = marca > 0;
    if (ok) {
        quadro = double(marca - t0) / 1e6;
        // The rest of its stderr is drained meanwhile, so it never blocks on a full pipe.
        const long long fim = agoraNs() + static_cast<long long>(settleMs) * 1000000LL;
        while (agoraNs() < fim) {
            pollfd pf{tubo[0], POLLIN, 0};
            const int restante = int((fim - agoraNs()) / 1000000) + 1;
            if (poll(&pf, 1, restante) > 0) {
                char buf[4096];
                if (read(tubo[0], buf, sizeof buf) <= 0) {
                    break;
                }
            }
        }
        pico = kibDe(pid, "VmHWM");
        residente = kibDe(pid, "VmRSS");
        ok = pico > 0;
        if (!ok) {
            std::fprintf(stderr, "bench_gadget: %s ended before it was measured\n",
                         p.nome.c_str());
        }
    } else {
        std::fprintf(stderr, "bench_gadget: %s showed no first frame; its stderr:\n%s\n",
                     p.nome.c_str(), lido.c_str());
    }
    termina(pid);
    close(tubo[0]);
    return ok;
}

int inicios(int argc, char** argv) {
    if (argc < 6) {
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    const int settle = std::atoi(argv[3]);
    std::vector<Programa> ps;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc) {
                return 2;
            }
            ps.push_back(Programa{argv[i + 1], {}, {}, {}, {}});
            ++i;
        } else if (ps.empty()) {
            return 2;
        } else {
            ps.back().argv.push_back(argv[i]);
        }
    }
    if (ps.empty() || runs < 1) {
        return 2;
    }
    for (Programa& p : ps) {
        if (p.argv.empty()) {
            return 2;
        }
        p.argv.push_back(nullptr);
    }
    setenv("VORTENA_BENCH_FIRST_FRAME", "1", 1);
    // One untimed start of each first (files into the page cache), then the rounds, each
    // starting with the next program in turn.
    const std::size_t k = ps.size();
    for (int rodada = -1; rodada < runs; ++rodada) {
        for (std::size_t j = 0; j < k; ++j) {
            Programa& p = ps[(std::size_t(rodada + 1) + j) % k];
            double quadro = 0;
            long pico = 0, residente = 0;
            if (!umInicio(p, settle, quadro, pico, residente)) {
                return 1;
            }
            if (rodada >= 0) {
                p.quadro.push_back(quadro);
                p.pico.push_back(double(pico));
                p.residente.push_back(double(residente));
            }
        }
    }
    for (const Programa& p : ps) {
        const char* n = p.nome.c_str();
        std::printf("%s_first_frame_ms %.1f\n", n, mediana(p.quadro));
        std::printf("%s_first_frame_min_ms %.1f\n", n, minimo(p.quadro));
        std::printf("%s_hwm_kib %.0f\n", n, mediana(p.pico));
        std::printf("%s_rss_kib %.0f\n", n, mediana(p.residente));
    }
    return 0;
}

int uso() {
    std::fputs("usage: bench_gadget refresh [RUNS] [WARMUP]\n"
               "       bench_gadget start RUNS SETTLE_MS -- NAME CMD... [-- NAME CMD...]...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return uso();
    }
    try {
        int r = 2;
        if (std::strcmp(argv[1], "refresh") == 0 && argc <= 4) {
            r = refresh(argc, argv);
        } else if (std::strcmp(argv[1], "start") == 0) {
            r = inicios(argc, argv);
        }
        return r == 2 ? uso() : r;
    } catch (const plat::Exception& e) {
        QTextStream(stderr) << "bench_gadget: " << e.message() << '\n';
        return 7;
    }
}
