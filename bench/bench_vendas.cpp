// bench_vendas: the sales computation on one open connection, timed in-process, against the
// bare statement it runs.
//
//   bench_vendas sql                  prints the sales statement of the configured period with
//                                     its parameters written as literals, for isql-fb
//   bench_vendas run [RUNS] [WARMUP]  opens the configured database once, then times RUNS
//                                     computations (TVendasNuvoro::ValorDasVendas) and RUNS
//                                     bare statements (the same text and parameters through
//                                     plat::TIBQuery, rows fetched, nothing else) and RUNS of
//                                     the statement with literals instead of parameters,
//                                     in turns after WARMUP rounds; prints "key value" lines
//   bench_vendas processes RUNS WARMUP -- OUT CMD... [-- OUT CMD...]...
//                                     times whole processes: each command's stdout goes to
//                                     its file OUT; WARMUP untimed rounds, then RUNS rounds,
//                                     each starting with the next command in turn; prints
//                                     medians of wall-clock and CPU (user + system) time,
//                                     and the median over the rounds of the first command's
//                                     time over each other's in the same round
//
// The configuration is the gadget's own file, $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini,
// read as vortena-report reads it.

#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Errors.h"
#include "platform/IBQuery.h"
#include "platform/SysUtils.h"

#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

TConfig carregaConfig() {
    TConfig config(QStringLiteral("GadGetVendas"));
    config.CarregarIni();
    config.InstanciaVariaveis(QStringLiteral("GNQ"));
    return config;
}

QString literalTexto(const QString& s) {
    QString t = s;
    t.replace(u'\'', QLatin1String("''"));
    return u'\'' + t + u'\'';
}

QString literalData(const QDate& d) {
    return QStringLiteral("DATE '") + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

// The statement as the query sends it (lines joined with line feeds), each named parameter
// replaced by the literal of the value the computation binds to it.
QString sqlComLiterais(const TConfig& c) {
    QStringList nomes;
    const QString comMarcas =
        plat::TIBQuery::parseParams(TVendasNuvoro::MontaSql(c).join(u'\n'), nomes);
    QString out;
    qsizetype proximo = 0;
    QChar aspa;
    for (const QChar ch : comMarcas) {
        if (!aspa.isNull()) {
            out += ch;
            if (ch == aspa) {
                aspa = QChar();
            }
        } else if (ch == u'\'' || ch == u'"') {
            aspa = ch;
            out += ch;
        } else if (ch == u'?' && proximo < nomes.size()) {
            const QString nome = nomes.at(proximo++).toUpper();
            if (nome == QLatin1String("PDATAINI")) {
                out += literalData(plat::StrToDate(c.FDataInicial));
            } else if (nome == QLatin1String("PDATAFIM")) {
                out += literalData(plat::StrToDate(c.FDataFinal));
            } else if (nome == QLatin1String("PCODEMPRESA")) {
                out += literalTexto(c.FEmpresa);
            } else if (nome == QLatin1String("PCODTVENDA")) {
                out += literalTexto(c.FTipoVenda);
            } else {
                throw plat::Exception(QStringLiteral("unknown parameter :") + nome);
            }
        } else {
            out += ch;
        }
    }
    return out;
}

// The statement alone: the computation's text and parameters through the same query class,
// every row fetched and kept, no walk over them.
int instrucaoPura(const TConfig& c, const QStringList& sql, TConexao& conexao) {
    plat::TIBQuery q;
    q.setDatabase(conexao.getBancoDados());
    q.setTransaction(conexao.getTransaction());
    q.SQL() = sql;
    TVendasNuvoro::AtribuiParametros(q, c);
    q.Open();
    return q.RecordCount();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class F> double ms(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int executa(int runs, int warmup) {
    TConfig config = carregaConfig();
    TConexao conexao;
    conexao.setConfiguracao(config.FLocRem, config.FProtocolo, config.FServidor,
                            config.FCaminhoBanco, config.FUsuario, config.FSenha);
    double conectar = 0;
    bool conectou = false;
    conectar = ms([&] { conectou = conexao.conectarBanco(); });
    if (!conectou) {
        std::fputs("bench_vendas: no connection to the configured database\n", stderr);
        return 5;
    }

    TVendasNuvoro vendas;
    vendas.setConfig(&config);
    vendas.setConexao(&conexao);
    const QStringList sql = TVendasNuvoro::MontaSql(config);

    // The same statement with its parameters written as literals, as isql-fb runs it.
    const QStringList literal{sqlComLiterais(config)};
    const TConfig semParametros = [&] {
        TConfig t = config;
        t.FEmpresa.clear();
        t.FTipoVenda = QStringLiteral("0000");
        return t;
    }();

    int linhas = 0;
    std::vector<double> tempos[3];
    const std::function<void()> medidas[3] = {
        [&] { vendas.ValorDasVendas(); },
        [&] { linhas = instrucaoPura(config, sql, conexao); },
        [&] { instrucaoPura(semParametros, literal, conexao); },
    };
    for (int i = 0; i < warmup + runs; ++i) {
        // Each round starts with the next measure in turn, so that none profits from the
        // caches another one warmed.
        for (int j = 0; j < 3; ++j) {
            const int m = (i + j) % 3;
            const double t = ms(medidas[m]);
            if (i >= warmup) {
                tempos[m].push_back(t);
            }
        }
    }
    const std::vector<double>& calculo = tempos[0];
    const std::vector<double>& instrucao = tempos[1];

    std::printf("runs %d\n", runs);
    std::printf("rows %d\n", linhas);
    std::printf("total %.2f\n", vendas.ValorQry);
    std::printf("connect_ms %.3f\n", conectar);
    std::printf("computation_ms %.3f\n", mediana(calculo));
    std::printf("computation_min_ms %.3f\n", *std::min_element(calculo.begin(), calculo.end()));
    std::printf("statement_ms %.3f\n", mediana(instrucao));
    std::printf("statement_min_ms %.3f\n", *std::min_element(instrucao.begin(), instrucao.end()));
    std::printf("statement_literal_ms %.3f\n", mediana(tempos[2]));
    return 0;
}

struct Processo {
    const char* saida;
    std::vector<char*> argv; // ends with nullptr
    std::vector<double> relogio, cpu;
};

// Runs the command to its end, its standard output into its file; wall-clock and CPU
// milliseconds, or a failure.
bool roda(Processo& p, double& relogio, double& cpu) {
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, p.saida, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, p.argv[0], &acoes, nullptr, p.argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) {
        std::fprintf(stderr, "bench_vendas: cannot start %s: %s\n", p.argv[0], std::strerror(erro));
        return false;
    }
    int status = 0;
    rusage uso{};
    if (wait4(pid, &status, 0, &uso) != pid) {
        return false;
    }
    relogio = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    cpu = (double(uso.ru_utime.tv_sec) + double(uso.ru_stime.tv_sec)) * 1e3 +
          (double(uso.ru_utime.tv_usec) + double(uso.ru_stime.tv_usec)) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_vendas: %s failed (status %d)\n", p.argv[0], status);
        return false;
    }
    return true;
}

int processos(int runs, int warmup, int argc, char** argv) {
    std::vector<Processo> ps;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            if (i + 2 >= argc || std::strcmp(argv[i + 2], "--") == 0) {
                return 2;
            }
            ps.push_back(Processo{argv[i + 1], {}, {}, {}});
            ++i;
        } else if (ps.empty()) {
            return 2;
        } else {
            ps.back().argv.push_back(argv[i]);
        }
    }
    if (ps.empty()) {
        return 2;
    }
    for (Processo& p : ps) {
        p.argv.push_back(nullptr);
    }
    const std::size_t k = ps.size();
    double relogio = 0, cpu = 0;
    for (int rodada = 0; rodada < warmup + runs; ++rodada) {
        for (std::size_t j = 0; j < k; ++j) {
            Processo& p = ps[(std::size_t(rodada) + j) % k];
            if (!roda(p, relogio, cpu)) {
                return 1;
            }
            if (rodada >= warmup) {
                p.relogio.push_back(relogio);
                p.cpu.push_back(cpu);
            }
        }
    }
    for (std::size_t j = 0; j < k; ++j) {
        const Processo& p = ps[j];
        std::printf("p%zu_wall_ms %.3f\n", j + 1, mediana(p.relogio));
        std::printf("p%zu_wall_min_ms %.3f\n", j + 1,
                    *std::min_element(p.relogio.begin(), p.relogio.end()));
        std::printf("p%zu_cpu_ms %.3f\n", j + 1, mediana(p.cpu));
    }
    // The first command against each other one, round by round (the two ran one after the
    // other): the median of those ratios, which a machine that slows down or speeds up over
    // the runs moves far less than the ratio of the medians.
    for (std::size_t j = 1; j < k; ++j) {
        std::vector<double> relogio, cpu;
        for (std::size_t r = 0; r < ps[0].relogio.size(); ++r) {
            relogio.push_back(ps[0].relogio[r] / ps[j].relogio[r]);
            cpu.push_back(ps[0].cpu[r] / ps[j].cpu[r]);
        }
        std::printf("p1_over_p%zu_wall %.4f\n", j + 1, mediana(relogio));
        std::printf("p1_over_p%zu_cpu %.4f\n", j + 1, mediana(cpu));
    }
    return 0;
}

int uso() {
    std::fputs("usage: bench_vendas sql\n"
               "       bench_vendas run [RUNS] [WARMUP]\n"
               "       bench_vendas processes RUNS WARMUP -- OUT CMD... [-- OUT CMD...]...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return uso();
    }
    try {
        if (std::strcmp(argv[1], "sql") == 0 && argc == 2) {
            QTextStream(stdout) << sqlComLiterais(carregaConfig()) << ";\n";
            return 0;
        }
        if (std::strcmp(argv[1], "run") == 0 && argc <= 4) {
            const int runs = argc > 2 ? std::atoi(argv[2]) : 51;
            const int warmup = argc > 3 ? std::atoi(argv[3]) : 3;
            if (runs < 1 || warmup < 0) {
                return uso();
            }
            return executa(runs, warmup);
        }
        if (std::strcmp(argv[1], "processes") == 0 && argc > 4) {
            const int runs = std::atoi(argv[2]);
            const int warmup = std::atoi(argv[3]);
            if (runs < 1 || warmup < 0) {
                return uso();
            }
            const int r = processos(runs, warmup, argc - 4, argv + 4);
            return r == 2 ? uso() : r;
        }
        return uso();
    } catch (const plat::Exception& e) {
        QTextStream(stderr) << "bench_vendas: " << e.message() << '\n';
        return 7;
    }
}
