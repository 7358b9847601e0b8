#pragma once

#include "gadgets/ListasConfiguracao.h"

#include <QDate>
#include <QDialog>
#include <QSet>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TConexao;
class TConfig;
class TGadgetSimples;

inline const QString MSG_VALOR_INVALIDO = QStringLiteral("Valor inválido!");
inline const QString MSG_HORA_INVALIDA = QStringLiteral("Hora Inválida");
inline const QString MSG_DATA_INICIAL_INVALIDA = QStringLiteral("Data Inicial Inválida");
inline const QString MSG_DATA_FINAL_INVALIDA = QStringLiteral("Data Final Inválida");

// The sales gadget's settings dialog. Its first tab holds the filters of the sales total and
// the target, its second the window settings. It is made once per run: the settings are loaded
// then, and later showings find the controls as the user left them. The branch and sale-type
// lists are read off the UI thread, on a connection of their own (or come at once from an
// earlier dialog of the run): the dialog opens at once, and until they arrive both lists say
// so and cannot be chosen from; when they cannot be read, both lists say why and a link offers
// to try again. "Salvar" checks the times and dates, writes every setting into the gadget's
// configuration and its file (the stored branch and sale type stay as they are while the lists
// are not there) and restarts the gadget, whose refresh opens the database off the UI thread;
// "Cancelar" (or Escape) writes nothing. Nothing here waits for the database.
class TFrmConfiguracao : public QDialog {
    Q_OBJECT
public:
    enum class EstadoListas { Carregando, Carregadas, Falharam };

    // Loads the controls from the configuration (when its file exists) and starts loading the
    // lists through a connection of their own with the settings of `conexao`, which is not
    // used itself. A setting that should be a whole number and is not raises the platform's
    // error out of the constructor.
    TFrmConfiguracao(TConfig* configuracao, TConexao* conexao, QWidget* parent = nullptr);
    ~TFrmConfiguracao() override;

    EstadoListas estadoListas() const { return FEstadoListas; }
    // Loads the lists again when they could not be read; does nothing while they load or once
    // they are there. Each opening and the "Tentar novamente" link call it.
    void CarregaListas();
    TCargaListas* cargaListas() const { return FCargaListas; }

    // The gadget whose settings "Salvar" writes; set before each showing.
    void AdicionaGadget(TGadgetSimples* Gadget) { ggtNuvoro = Gadget; }
    TGadgetSimples* gadget() const { return ggtNuvoro; }

    void btnSalvarConfClick();
    void BtnCancelarConfClick();
    // The target edit: its text kept at two decimals, both while typing and when committed.
    void EditMetaChange();
    void EditMetaChangeTracking();
    // Equal start and end dates (a one-day period) enable the business hours.
    void edtDataFimExit();
    // A key pressed in either business-hour edit; true when the key is used up here.
    bool edtHoraIniExpKeyDown(QLineEdit* edit, const QKeyEvent& evento);
    // Every opening starts on the first tab's first control that can take the focus,
    // wherever the focus was when the dialog was last closed (Enter then saves, never cancels).
    void FocaPrimeiroControle();

    QFrame* RConf = nullptr;
    QFrame* rtgTitulo = nullptr;
    QLabel* Label1 = nullptr;
    QTabWidget* tbcConfiguracao = nullptr;
    QWidget* tbiConfig = nullptr;
    QWidget* tbiGeral = nullptr;
    QPushButton* btnSalvarConf = nullptr;
    QPushButton* BtnCancelarConf = nullptr;
    QLabel* lblFilial = nullptr;
    QComboBox* ppbEmpresas = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* edtHoraIniExp = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtHoraFimExp = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* EditMeta = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edtDataIni = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edtDataFim = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ppbFiltroData = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ppbTipoVenda = nullptr;
    QGroupBox* grbTipoPedido = nullptr;
    QCheckBox* ckb51 = nullptr;
    QCheckBox* ckb55 = nullptr;
    QCheckBox* ckb56 = nullptr;
    QCheckBox* ckb65 = nullptr;
    QLabel* lblFaturados = nullptr;
    QComboBox* ppbFaturados = nullptr;
    QCheckBox* ckbDevolucoes = nullptr;
    QCheckBox* ckbTrocas = nullptr;
    QLabel* lblOpacidade = nullptr;
    QComboBox* ppbOpacidade = nullptr;
    QCheckBox* ckbSempreVisivel = nullptr;
    QLabel* lblModo = nullptr;
    QComboBox* ppbModo = nullptr;
    // The store's selling days: the weekdays (by ISO number, 1 Monday ... 7 Sunday; index 0
    // unused) and the holidays, one date per line; and the notice when the target is reached.
    QLabel* lblDiasVenda = nullptr;
    std::array<QCheckBox*, 8> ckbDiasVenda{};
    QLabel* lblFeriados = nullptr;
    QPlainTextEdit* edtFeriados = nullptr;
    QCheckBox* ckbAvisoMeta = nullptr;

    // Shown beside "Filial" when the lists could not be read: loads them again.
    QPushButton* btnTentarListas = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaControles();
    void MontaAbaConfiguracao();
    void MontaAbaGeral();
    void DefineOrdemTabulacao();

    void FormCreate();
    // The lists' three states: both lists disabled with one entry saying what goes on, or
    // filled as the database has them.
    void MostraCarregando();
    void MostraFalha(const TFalhaAtualizacao& falha);
    void MostraListas(const TListasConfiguracao& listas);
    void CarregaEmpresas();
    void CarregaTipoVenda();
    void CarregaConfiguracao();
    void SelecionaEmpresa(const QString& codigo);
    void SelecionaTipoVenda(const QString& codigo);

    // Shows the message and puts the focus on the edit when its trimmed text is no valid
    // time (or date); true when it is valid.
    bool ConfereHora(QLineEdit* edit);
    bool ConfereData(QLineEdit* edit, const QString& mensagem);
    // Shows what is wrong with the selling days (no weekday, a holiday that is no date) on the
    // "Geral" tab and focuses it; true, with the holidays read, when they are fine.
    bool ConfereDiasVenda(QSet<QDate>& feriados);
    void GravaConfiguracao(TConfig& c, const QSet<QDate>& feriados) const;
    QString TiposPedido() const;

    TConfig* FConfiguracao;
    TCargaListas* FCargaListas = nullptr;
    EstadoListas FEstadoListas = EstadoListas::Carregando;
    TListasConfiguracao FListas;
    // The configuration file existed when the dialog was made: the stored branch and sale type
    // are selected once the lists arrive.
    bool FSelecionaGravados = false;
    TGadgetSimples* ggtNuvoro = nullptr;
    // Set while the target edit reports a bad number, so the focus moving to the message box
    // does not report it a second time.
    bool FAvisandoMeta = false;
};

// The process-wide settings dialog, made on first use from the start-up object's configuration
// and connection and then reused. When making it raises an error, nothing is kept and the next
// call tries again.
TFrmConfiguracao* obterFrmConfiguracao();
// Deletes the process-wide dialog now (it is otherwise deleted when the event loop ends).
void liberarFrmConfiguracao();

// The settings button of a gadget: the dialog handed the gadget, on its first tab, placed by
// the gadget's content rectangle, kept on the screen and shown modally.
void abrirConfiguracao(TGadgetSimples* gadget);
