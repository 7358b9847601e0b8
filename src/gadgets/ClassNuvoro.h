#pragma once

#include "gadgets/AtualizacaoVendas.h"
#include "gadgets/AvisoMeta.h"
#include "gadgets/FrescorDados.h"
#include "gadgets/RitmoVendas.h"
#include "gadgets/TGadgetSimples.h"
#include "scene/TImage.h"
#include "scene/TText.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointF>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <memory>

class QMessageBox;

// The gadget's title and the report its figures match.
inline const QString NOME_GGT_NUVORO = QStringLiteral("Nuvoro");

// The sales gadget: the net sales of the configured period against the target, on a
// speedometer dial or a thermometer, each with a detail panel of figures beside it.
//
// A refresh (IniciarGadget: the first start, a tick of the main timer, a save in the settings
// dialog) applies the settings at once and does its database work (branch name, reconnection,
// the sales computation) on a worker thread, so the gadget can still be dragged, hovered and
// closed while the database is slow. The results are applied on the UI thread in the order of
// the steps; a step that fails is reported and leaves what follows it as it was. Refreshes never
// overlap: one asked for while another runs follows it. After a good refresh a remote
// database's connection stays attached (no transaction open) and the next refresh starts a
// new transaction on it; a failed or abandoned refresh, settings that name another database
// or user, and the end of the gadget let it go. A local database is detached after every
// refresh.
//
// The gadget shows how fresh its figures are: hovering them tells the time of the last good
// refresh; when a refresh fails, or the figures are older than two refresh periods, the
// figures are dimmed and a small red mark shows on the panel, and the tooltip and the
// notification-area icon's tip tell since when and why. The first failure of an outage is
// reported in one box (each different failure once more); a good refresh closes it.
class TNuvoro : public TGadgetSimples {
public:
    explicit TNuvoro(TForm* AOwner);
    ~TNuvoro() override;

    void IniciarGadget(TComponent* Sender) override;
    void RFecharMouseEnter(TComponent* Sender) override;
    void RFecharMouseLeave(TComponent* Sender) override;
    void RMaximizarClick(TComponent* Sender) override;
    void RMinimizarClick(TComponent* Sender) override;
    void RConfClick(TComponent* Sender) override;
    void RAboutClick(TComponent* Sender) override;

    // The needle's angle for a percentage of the target: -100 to +100 degrees.
    static double AngDoValor(double Porcentagem);

    // True while a refresh's database work is under way.
    bool Atualizando() const;

    // Every failed refresh ends here: it is logged, the figures are marked stale, and the
    // outage is reported in a box once per kind of failure (see TFrescorDados).
    void RegistraFalha(const TFalhaAtualizacao& falha);
    const TFrescorDados& Frescor() const { return m_frescor; }
    // The box that reports the current outage, while it shows; null otherwise.
    QMessageBox* AvisoAberto() const;
    // Shows how fresh the figures are now: the tooltips, the stale mark with the dimmed
    // figures, and the notification-area icon's tip.
    void MostraFrescor();
    // A refresh whose database work has not finished within this time (30 s: half the
    // shortest refresh period) counts as failed and is reported as any failed refresh; its
    // connection is left to the worker that hangs on it, and the next refresh opens a new one.
    static constexpr std::chrono::milliseconds kLimiteAtualizacao{30000};
    // Tests make it shorter.
    void setLimiteAtualizacao(std::chrono::milliseconds limite) { m_limiteAtualizacao = limite; }
    // How long a remote database's connection may stay idle between refreshes and still be used
    // again. Beyond it the next refresh attaches anew: firewalls and address translators on the
    // way to a server often forget a connection idle for a few minutes without a word, and a
    // refresh on such a connection would only hang until its bound. Refreshes one or two
    // minutes apart (the default is one) keep theirs. Tests make it shorter.
    static constexpr std::chrono::milliseconds kOciosidadeMaxima{150000};
    void setOciosidadeMaxima(std::chrono::milliseconds limite) { m_ociosidadeMaxima = limite; }
    // The refreshes' workers. Not the shared pool: a worker that hangs on a database past its
    // bound is left behind, and must not keep later refreshes from starting.
    static QThreadPool& poolAtualizacao();

    // The pace of the last good refresh: where the total should be by now, what is missing.
    // The pace mark on the dial and on the thermometer shows its target for today, and the
    // tooltip over the figures its lines; when the total first reaches the target in a period,
    // a desktop notice says so (once per period and target, unless AvisoMeta is "0").
    TRitmoVendas Ritmo;
    double Tendencia = 0;
    double Porcentagem = 0;
    double ValorQry = 0;
    bool AtivDesDetTerm = true;
    QPointF PosGradIni{0.5, 1};
    QPointF PosGradFim{0.5, 0};

    TLabel* lblVendasGauge = nullptr;
    TLabel* lblTendenciaGauge = nullptr;
    TLabel* lblPeriodoGauge = nullptr;
    TLabel* lblPeriodoGauge2 = nullptr;
    TLabel* lblValorVenda = nullptr;
    TLabel* lblTendencia = nullptr;
    TLabel* lblPeriodo = nullptr;
    TLabel* lblPeriodo2 = nullptr;
    TLabel* lblMetaGauge = nullptr;
    TLabel* lblMeta = nullptr;
    TLabel* lblPorcGauge = nullptr;
    TLabel* lblPorcTerm = nullptr;
    TLabel* lblNomeFilialGau = nullptr;
    TLabel* lblNomeFilialTer = nullptr;
    TLine* lnTerm = nullptr;
    TLine* lnPonteiro = nullptr;
    TImage* imgGauge = nullptr;
    TImage* imgTermometro = nullptr;
    TImage* imgDiversas = nullptr;
    TRoundRect* rrtMetaGauge = nullptr;
    TRoundRect* rrtMetaTermo = nullptr;
    TRectangle* rtgTerm = nullptr;
    TRectangle* rtgSecundario = nullptr;
    // The stale mark of each view's panel, top right; hidden while the figures are fresh.
    TImage* imgVelhoGauge = nullptr;
    TImage* imgVelhoTermo = nullptr;
    // The pace marks: a small white bar on the dial's rim, beyond the needle's tip, and one
    // beside the thermometer's tube; hidden without a target.
    TRectangle* rtgRitmoGauge = nullptr;
    TRectangle* rtgRitmoTermo = nullptr;

protected:
    void CriarLabel(TControl* Parent, const QString& NomeLabel, const QString& Fonte,
                    const QString& Texto, int Tamanho, unsigned Estilo, double X, double Y,
                    double Width, double Height, TTextAlign Alinhamento, bool WordWrap,
                    bool AutoSize);
    void ConfigLabel(TLabel* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                     unsigned Estilo, double X, double Y, double Width, TTextAlign Alinhamento,
                     bool WordWrap, bool AutoSize);

private:
    void ConstroiPainel(TRectangle* painel, TRoundRect*& rrtMeta, TLabel*& lblVendas,
                        TLabel*& lblTendencia, TLabel*& lblPeriodo, TLabel*& lblPeriodo2,
                        TLabel*& lblMeta, TLabel*& lblNomeFilial, double xLogo);
    // A gradient from the bottom edge to the top edge, as every fill of the gadget has.
    TBrush Gradiente(TAlphaColor embaixo, TAlphaColor emCima) const;
    void AplicaVisualPainel(TRectangle* painel) const;
    void AplicaVisualMeta(TRoundRect* caixa) const;
    void LigaEventosImagem(TImage* imagem);

    // The view's picture and panel, as FModo chooses them.
    TImage* ImagemDaVista() const;
    TRectangle* PainelDaVista() const;
    // The view's opacity when a refresh applies the settings: a Transparencia that is not a
    // whole number raises a conversion error that names it.
    double OpacidadeDaVista() const;
    TImage* CriaMarcaVelho(TRectangle* painel);

    void IniciarAtualizacao();
    void ConcluirAtualizacao();
    void AtualizacaoEsgotada();
    void Concluir(const TAtualizacaoVendas& r);
    void novoObservador();
    void AplicaVisualizacao(const TAtualizacaoVendas& r);
    void AtualizaValores(const TAtualizacaoVendas& r);
    void RegistraSucesso();
    TRectangle* CriaMarcaRitmo(TControl* dono, const char* nome);
    void AtualizaRitmo();
    void AvisaMetaAtingida();
    void MostraAviso(const QString& texto);

    // Hands a connection that is no longer wanted to a worker that detaches it: a server that
    // no longer answers must not hold the UI thread.
    static void LargaConexao(std::shared_ptr<TConexao> conexao);

    std::unique_ptr<QFutureWatcher<TAtualizacaoVendas>> m_atualizacao;
    // The running refresh's connection, which its worker owns too: kept for the next refresh
    // when the refresh succeeds against a remote database, let go otherwise.
    std::shared_ptr<TConexao> m_conexaoDaAtualizacao;
    // A remote database's connection kept attached (no transaction open) from the last good
    // refresh, for the next one; held only while no refresh runs.
    std::shared_ptr<TConexao> m_conexaoMantida;
    QElapsedTimer m_conexaoMantidaDesde;
    std::chrono::milliseconds m_ociosidadeMaxima = kOciosidadeMaxima;
    std::unique_ptr<QTimer> m_tempoAtualizacao;
    std::chrono::milliseconds m_limiteAtualizacao = kLimiteAtualizacao;
    bool m_outraAtualizacao = false;

    TFrescorDados m_frescor;
    // The pace lines of the tooltip, above its freshness line.
    QStringList m_dicaRitmo;
    std::unique_ptr<TAvisoMeta> m_avisoMeta;
    std::unique_ptr<QMessageBox> m_aviso;
    // Fires when the last good figures turn older than two refresh periods.
    QTimer m_tmrVelho;
};
