/*
 * Handles one code at a time and moves the box or pallet it names from OrdemVendaOrigem to
 * OrdemVendaDestino. Reader packets and typed text both end in ComDataPacketLeitorPacket, which
 * picks the pallet or the box path. Each path runs its checks in order, stops at the first
 * refusal, and leaves numero_caixa, or numero_pallet with its open Q_BuscaPallet row, for the
 * transfer methods. The opener sets the orders and the product source first; FormShow then loads
 * the parameters and creates the message form that refusals need. Successful moves add to
 * tot_caixas.
 */
#include "labeltransfer/LeituraEtiquetas.h"

#include "core/Kolva.h"
#include "labeltransfer/CodigoBarras.h"
#include "labeltransfer/MensagemEtiquetas.h"
#include "labeltransfer/MovimentoEtiquetas.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/serial/BarcodeReader.h"
#include "platform/serial/SerialDevice.h"
#include "platform/ui/ButtonTimer.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::labeltransfer {

namespace {

const QString kCaptionTotal = QStringLiteral("Total de Caixas transferidas: ");

// A whole number written in the field's text ("00001010", " 42 "); false for
// anything else.
bool comoNumero(const QString &texto, qint64 *numero)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) {
        // A code stored as a decimal number ("1010.0").
        const double d = t.toDouble(&ok);
        // The round trip through qint64 tells whole values from fractions: "1010.0" gives 1010 and
        // passes, while "10.5" gives 10, differs from 10.5 and is refused.
        if (!ok || d != double(qint64(d)))
            return false;
        *numero = qint64(d);
        return true;
    }
    *numero = n;
    return true;
}

} // namespace

TF_OrdemVendaLeituraEtiquetas::TF_OrdemVendaLeituraEtiquetas(std::unique_ptr<serial::SerialDevice> porta,
                                                             QWidget *parent, int intervaloTimer)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("F_OrdemVendaLeituraEtiquetas"));
    setWindowTitle(QStringLiteral("Leitura de Etiquetas paraTransferência entre Ordens de Venda"));
    // The screen edits no record of its own.
    B_Novo->setVisible(false);
    B_Grava->setVisible(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);

    // The statements are only prepared here. FormShow opens the two parameter queries, so a change
    // there is seen at the next showing; the reads reopen the other three as they need them, so a
    // changed layout, box or pallet is seen at the next read.
    Q_ParametroLeitor = m_queries.nova();
    Q_ParametroLeitor->sql() << QStringLiteral("SELECT * /*PRG #7842*/ FROM KOLVA_PCP.PARAMETRO_BALANCA")
                             << QStringLiteral("WHERE ESTACAO = :estacao AND CODIGO_EMPRESA = :codigo_empresa");
    Q_Parametros = m_queries.nova();
    Q_Parametros->sql() << QStringLiteral("SELECT MENSAGEM_AUTOMATICA, IMP_ETIQUETA_MONTAGEM_PALLET /*PRG# 6312*/")
                        << QStringLiteral("FROM KOLVA_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :codigo_empresa");
    // campo_chave receives the length of the code. A null coluna_relacionada makes COALESCE
    // compare the column with itself, which brings all the items whose column is filled; rows with
    // a null column drop out, since null never equals null in SQL.
    Q_ParametroCodigoBarras = m_queries.nova();
    Q_ParametroCodigoBarras->sql()
        << QStringLiteral("SELECT I.*, P.CAMPO_CHAVE, P.DESCRICAO FROM KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS I")
        << QStringLiteral("JOIN KOLVA_PCP.PARAMETRO_CODIGO_BARRAS P ON P.ID_PARAMETRO_CODIGO_BARRAS = I.ID_PARAMETRO_CODIGO_BARRAS")
        << QStringLiteral("WHERE P.CAMPO_CHAVE = :campo_chave")
        << QStringLiteral("AND I.COLUNA_RELACIONADA = COALESCE(:coluna_relacionada, I.COLUNA_RELACIONADA)")
        << QStringLiteral("ORDER BY I.ID_ITEM_PARAMETRO_CODIGO_BARRAS");
    // ID_ITEM_PEDIDO_LOTE must be null, so a box with that column filled is not found and gets
    // "Etiqueta não localizada!". The inner JOIN does the same to a box without its product row.
    Q_LoteEntrada = m_queries.nova();
    Q_LoteEntrada->sql()
        << QStringLiteral("SELECT L.NUMERO_CAIXA, L.DATA_PRODUCAO, P.CODIGO_PRODUTO AS COD_PRODUTO, P.DESCRICAO,")
        << QStringLiteral("  P.SEQUENCIAL_PRODUTO, L.ID_LOTE_ENTRADA, L.ID_PALLET, L.ID_ORDEM_VENDA,")
        << QStringLiteral("  COALESCE(L.CANCELADO, 0) AS CANCELADO, L.LIBERADO, L.ID_ITEM_PEDIDO_LOTE, L.EXPEDIDO")
        << QStringLiteral("FROM KOLVA_PCP.LOTE_ENTRADA L")
        << QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO")
        << QStringLiteral("WHERE L.NUMERO_CAIXA = :numero_caixa AND L.ID_ITEM_PEDIDO_LOTE IS NULL")
        << QStringLiteral("ORDER BY L.ID_ITEM_PEDIDO_LOTE DESC /*NÃO REMOVER ESSA ORDENAÇÃO POIS DEVE TRAZER CAIXAS "
                          "EXPEDIDAS POR ULTIMO*/");
    // QUANTIDADE_CAIXAS is counted from the boxes only for TIPO 'N' and is 0 for other types; the
    // same figure goes into the question and the running total. A pallet with
    // ID_ENDERECO_ALMOXARIFADO filled is not found at all, while the LEFT JOINs keep one that has
    // no product or client row.
    Q_BuscaPallet = m_queries.nova();
    Q_BuscaPallet->sql()
        << QStringLiteral("SELECT PA.ID_PALLET, /*PRG# 6312*/")
        << QStringLiteral("  CASE WHEN PA.TIPO = 'N' THEN (SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA L")
        << QStringLiteral("       WHERE L.ID_PALLET = PA.ID_PALLET) ELSE 0 END AS QUANTIDADE_CAIXAS,")
        << QStringLiteral("  PA.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, C.CODIGO_CLIENTE, PA.ID_ORDEM_VENDA, PA.SITUACAO,")
        << QStringLiteral("  PA.ID_CAMARA, PA.TIPO AS TIPO_PALLET")
        << QStringLiteral("FROM KOLVA_PCP.PALLET PA")
        << QStringLiteral("LEFT JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PA.SEQUENCIAL_PRODUTO")
        << QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = PA.CODIGO_CLIENTE")
        << QStringLiteral("WHERE PA.ID_PALLET = :id_pallet AND PA.ID_ENDERECO_ALMOXARIFADO IS NULL");

    // ---- screen
    B_Configurar = ui::makeSpeedButton(this, QStringLiteral("B_Configurar"), QStringLiteral("&Configurar"),
                                       QStringLiteral("Configura a porta do leitor"));
    addToolButton(B_Configurar);
    connect(B_Configurar, &QToolButton::clicked, this, [this] { ui::guard([this] { B_ConfiguraClick(); }); });

    auto *grade = new QGridLayout(clientArea());
    auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = new QLabel(texto, clientArea());
        l->setObjectName(QLatin1String(nome));
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        return l;
    };
    lblOrigem = rotulo("lblOrigem", QString());
    lblDestino = rotulo("lblDestino", QString());
    lblProduto = rotulo("lblProduto", QString());
    Label4 = rotulo("Label4", kCaptionTotal);
    grade->addWidget(new QLabel(QStringLiteral("Ordem de Venda Origem:"), clientArea()), 0, 0);
    grade->addWidget(lblOrigem, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Ordem de Venda Destino:"), clientArea()), 1, 0);
    grade->addWidget(lblDestino, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Produto:"), clientArea()), 2, 0);
    grade->addWidget(lblProduto, 2, 1);

    EdtCodBar = new QLineEdit(clientArea());
    EdtCodBar->setObjectName(QStringLiteral("EdtCodBar"));
    QFont grande = EdtCodBar->font();
    grande.setPointSize(20);
    grande.setBold(true);
    EdtCodBar->setFont(grande);
    EdtCodBar->setEnabled(false);
    checkManual = new QCheckBox(QStringLiteral("Manual"), clientArea());
    checkManual->setObjectName(QStringLiteral("checkManual"));
    grade->addWidget(EdtCodBar, 3, 0, 1, 2);
    grade->addWidget(checkManual, 4, 0);
    grade->addWidget(Label4, 5, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(6, 1);
    connect(checkManual, &QCheckBox::clicked, this, [this] { ui::guard([this] { checkManualClick(); }); });
    // editingFinished comes on Enter and also when the edit loses the focus, so one typed code can
    // raise it twice; EdtCodBarExit allows for that.
    connect(EdtCodBar, &QLineEdit::editingFinished, this, [this] { ui::guard([this] { EdtCodBarExit(); }); });
    // Run once by hand so that the edit's state and colour match the unticked box from the start.
    checkManualClick();
    resize(640, 300);

    // ---- the reader and the timer
    ComPortLeitor = new serial::BarcodeReader(std::move(porta), this);
    ComPortLeitor->setHandler([this](const QString &codigo) { ComDataPacketLeitorPacket(codigo); });
    Timer2 = new ui::ButtonTimer(intervaloTimer, this);
    // Presses the message form's OK only for a company whose messages close
    // by themselves, and only while a message is showing.
    Timer2->setButton([this]() -> QAbstractButton * {
        // The null test comes first because the timer starts in this constructor, before FormShow
        // has created the message form.
        if (!F_ImpressaoEtiquetasMensagem || !F_ImpressaoEtiquetasMensagem->isVisible() || !mensagemAutomatica())
            return nullptr;
        return F_ImpressaoEtiquetasMensagem->okButton();
    });
    // Running from the screen's creation: a message shown in the first
    // 3 seconds is pressed when this first countdown ends.
    Timer2->start();
}

TF_OrdemVendaLeituraEtiquetas::~TF_OrdemVendaLeituraEtiquetas()
{
    // The reader's handler holds this screen's pointer, and as a child object the reader is
    // deleted only by the Qt base class, after m_queries and the other members are gone. Closing
    // it here ends the reading while they still exist.
    ComPortLeitor->close();
}

db::Session &TF_OrdemVendaLeituraEtiquetas::sessao() const
{
    return core::sessaoDataBase();
}

bool TF_OrdemVendaLeituraEtiquetas::mensagemAutomatica() const
{
    // False until FormShow has opened the query, and also when the company has no parameter row;
    // messages then wait for the operator's own answer.
    return Q_Parametros->active() && !Q_Parametros->isEmpty()
           && Q_Parametros->fieldByName(QStringLiteral("MENSAGEM_AUTOMATICA")).asInteger() == 1;
}

QString TF_OrdemVendaLeituraEtiquetas::descricaoOrdem(double id) const
{
    const QVariant d = core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.ordem_venda"), QStringLiteral("descricao"),
                                        QStringLiteral("id_ordem_venda"), QString(), id);
    // A null description becomes empty text, so the label then shows the number and the hyphen
    // alone.
    return rtl::FormatFloat(QString(), id) + QStringLiteral("-") + d.toString();
}

// The order matters: abreLeitor reads the row opened in Q_ParametroLeitor and may show the message
// form, so both have to be ready before it is called at the end.
void TF_OrdemVendaLeituraEtiquetas::FormShow()
{
    TF_DetailGrid5::FormShow();
    const QVariant empresa = core::BuscaEmpresaAtual(sessao());
    Q_ParametroLeitor->close();
    Q_ParametroLeitor->paramByName(QStringLiteral("estacao")).setAsString(core::BuscaNomeComputador());
    Q_ParametroLeitor->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
    Q_ParametroLeitor->open();
    Q_Parametros->close();
    Q_Parametros->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
    Q_Parametros->open();
    tot_caixas = 0;

    // Made on the first showing and reused afterwards; as a child of the screen it is deleted with
    // it.
    if (!F_ImpressaoEtiquetasMensagem)
        F_ImpressaoEtiquetasMensagem = new TF_ImpressaoEtiquetasMensagem(this);
    lblDestino->setText(descricaoOrdem(OrdemVendaDestino));
    lblOrigem->setText(descricaoOrdem(OrdemVendaOrigem));
    abreLeitor();
}

void TF_OrdemVendaLeituraEtiquetas::abreLeitor()
{
    // Showing the screen again keeps a port that is already open, with the settings it was opened
    // with.
    if (ComPortLeitor->isConnected())
        return;
    // The port column is read only when the station has a row. A missing row, a null and a blank
    // port all lead to the same notice, and manual typing remains possible after it.
    const bool semLinha = Q_ParametroLeitor->isEmpty();
    const QVariant porta = semLinha ? QVariant() : Q_ParametroLeitor->fieldByName(QStringLiteral("PORTA_LEITOR")).value();
    if (porta.isNull() || porta.toString().trimmed().isEmpty()) {
        F_ImpressaoEtiquetasMensagem->setTextos(
            QStringLiteral("É necessário configurar a porta do Leitor\nnos \"Parâmetros de Produção\"!"), QString());
        F_ImpressaoEtiquetasMensagem->somenteOk();
        ui::interaction().showModal(*F_ImpressaoEtiquetasMensagem);
        return;
    }
    auto coluna = [this](const char *nome) { return Q_ParametroLeitor->fieldByName(QLatin1String(nome)).value(); };
    // The columns are applied to a copy of the reader's present settings and reach the reader only
    // through setSettings, which has to come before open for the port to be opened with them.
    serial::SerialSettings s = ComPortLeitor->settings();
    serial::applyReaderColumns(s, porta, coluna("BITS_SEGUNDOS_LEITOR"), coluna("BITS_DADOS_LEITOR"),
                               coluna("BITS_PARADA_LEITOR"), coluna("PARIDADE_LEITOR"), coluna("CONTROLE_FLUXO_LEITOR"));
    ComPortLeitor->setSettings(s);
    // A port that does not open leaves the screen in manual mode, silently.
    ComPortLeitor->open();
}

void TF_OrdemVendaLeituraEtiquetas::B_ConfiguraClick()
{
    ComPortLeitor->configure(this);
}

void TF_OrdemVendaLeituraEtiquetas::checkManualClick()
{
    const bool manual = checkManual->isChecked();
    EdtCodBar->setEnabled(manual);
    // Both colours are taken from the screen's palette, not the edit's, so ticking the box again
    // brings back the normal colour after the edit has been greyed.
    QPalette p = EdtCodBar->palette();
    p.setColor(QPalette::Base, manual ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    EdtCodBar->setPalette(p);
}

void TF_OrdemVendaLeituraEtiquetas::EdtCodBarExit()
{
    const QString texto = EdtCodBar->text().trimmed();
    // A message shown during the read takes the focus from the edit, which can raise
    // editingFinished again with the text still in place. The flag makes that second call return
    // at once, so the code is not handled twice.
    if (texto.isEmpty() || m_tratandoManual)
        return;
    m_tratandoManual = true;
    // The destructor runs on each way out, an exception included, so the flag cannot stay set and
    // block later typing. It also empties the edit and gives it back the focus, ready for the next
    // code.
    struct Fim {
        TF_OrdemVendaLeituraEtiquetas *t;
        ~Fim()
        {
            t->m_tratandoManual = false;
            t->EdtCodBar->clear();
            if (t->EdtCodBar->isEnabled())
                t->EdtCodBar->setFocus();
        }
    } fim{this};
    ComDataPacketLeitorPacket(texto);
}

// Called only after a move has gone through, with 1 for a box or the pallet's count. For example,
// 34 boxes added to 1200 give 1234, and the ",0" format writes it with a thousands separator.
void TF_OrdemVendaLeituraEtiquetas::AcumulaCaixas(int ncx)
{
    tot_caixas += ncx;
    Label4->setText(kCaptionTotal + rtl::FormatFloat(QStringLiteral(",0"), double(tot_caixas)));
}

// Needs the form created by FormShow. The text goes into the panel caption and the label is left
// empty, which hides it. showModal returns only when the message is closed, so the countdown has
// to be started before it.
void TF_OrdemVendaLeituraEtiquetas::mostraMensagem(const QString &texto)
{
    F_ImpressaoEtiquetasMensagem->setTextos(QString(), texto);
    F_ImpressaoEtiquetasMensagem->somenteOk();
    // Enabling a running countdown does not restart it.
    if (mensagemAutomatica() && !Timer2->isActive())
        Timer2->start();
    ui::interaction().showModal(*F_ImpressaoEtiquetasMensagem);
}

// Called once a box or pallet code has been dealt with, messages and questions included. Without
// an open port, as when codes are only typed, there is nothing to clear.
void TF_OrdemVendaLeituraEtiquetas::limpaBuffers()
{
    if (ComPortLeitor->isConnected())
        ComPortLeitor->clearBuffers();
}

bool TF_OrdemVendaLeituraEtiquetas::produtoTransferencia(qint64 *codigo)
{
    // A product function that was never set counts as empty text, so it is refused in the same way
    // as text that is not a whole number. Callers only have to return on false, because the
    // message has already been shown.
    if (!comoNumero(m_produto ? m_produto() : QString(), codigo)) {
        mostraMensagem(QStringLiteral("Código de barra inválido !"));
        return false;
    }
    return true;
}

void TF_OrdemVendaLeituraEtiquetas::ComDataPacketLeitorPacket(const QString &leitura)
{
    // What the previous read left is dropped first, so a code refused early cannot leave an old
    // box or pallet number behind for a transfer.
    Q_LoteEntrada->close();
    DadosEntrada = leitura.trimmed();
    numero_pallet.clear();
    numero_caixa.clear();
    Q_ParametroCodigoBarras->close();
    // The length is taken after trimming, so spaces or line ends around the code do not change its
    // layout: 13 characters followed by a line end still look for campo_chave 13.
    Q_ParametroCodigoBarras->paramByName(QStringLiteral("campo_chave")).setAsInteger(int(DadosEntrada.size()));
    Q_ParametroCodigoBarras->paramByName(QStringLiteral("coluna_relacionada")).setValue(QVariant());
    Q_ParametroCodigoBarras->open();
    // With manual mode ticked, a code from the reader is shown in the edit if it is empty; a typed
    // code is already there.
    if (checkManual->isChecked() && EdtCodBar->text().isEmpty())
        EdtCodBar->setText(DadosEntrada);

    // The pallet test comes before the layout test, so a pallet code whose length also has a box
    // layout still takes the pallet path.
    if (ehCodigoPallet(DadosEntrada)) {
        leituraPallet();
        limpaBuffers();
        DadosEntrada.clear();
    } else if (!Q_ParametroCodigoBarras->isEmpty()) {
        leituraCaixa();
        limpaBuffers();
        DadosEntrada.clear();
    } else {
        mostraMensagem(QStringLiteral("Código de Barras não parametrizado!"));
    }
}

// Checks run from the code outwards: layout, existence of the box, product, origin order, then the
// box's own state. Nothing is written until all of them pass, and a box on a pallet also needs the
// operator's Yes.
void TF_OrdemVendaLeituraEtiquetas::leituraCaixa()
{
    if (DadosEntrada.isEmpty())
        return;
    ItemCodigoBarras caixa, fabrica;
    // An item the layout lacks stays at 0, 0, and a repeated one takes its last row. Names are
    // compared trimmed and in capitals, and other columns are passed over.
    for (Q_ParametroCodigoBarras->first(); !Q_ParametroCodigoBarras->eof(); Q_ParametroCodigoBarras->next()) {
        const QString coluna =
            Q_ParametroCodigoBarras->fieldByName(QStringLiteral("COLUNA_RELACIONADA")).asString().trimmed().toUpper();
        const ItemCodigoBarras item{int(Q_ParametroCodigoBarras->fieldByName(QStringLiteral("POSICAO")).asInteger()),
                                    int(Q_ParametroCodigoBarras->fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger())};
        if (coluna == QLatin1String("NUMERO_CAIXA"))
            caixa = item;
        else if (coluna == QLatin1String("CODIGO_FABRICA"))
            fabrica = item;
    }
    const QVariant imprime = core::BuscaCampo(sessao(), QStringLiteral("KOLVA_PCP.PARAMETRO_NUMERO_ETIQUETA"),
                                              QStringLiteral("IMPRIME_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
                                              QString(), core::BuscaEmpresaAtual(sessao()));
    // With NUMERO_CAIXA at position 3 with 8 digits and a CODIGO_FABRICA of 2, the box number
    // takes 10 characters from the third one on when IMPRIME_EMPRESA is 1, and 8 otherwise. A null
    // IMPRIME_EMPRESA becomes 0 in toInt and so counts as otherwise.
    const NumeroCaixa lido = numeroCaixaDe(DadosEntrada, caixa, fabrica, imprime.toInt() == 1);
    if (lido.situacao == NumeroCaixa::Situacao::Invalido) {
        mostraMensagem(QStringLiteral("Código de barra inválido !"));
        return;
    }
    if (lido.situacao == NumeroCaixa::Situacao::Curto)
        return;
    numero_caixa = lido.numero;

    Q_LoteEntrada->close();
    Q_LoteEntrada->paramByName(QStringLiteral("numero_caixa")).setAsString(numero_caixa.trimmed());
    Q_LoteEntrada->open();
    if (Q_LoteEntrada->isEmpty()) {
        mostraMensagem(QStringLiteral("Etiqueta não localizada!"));
        return;
    }
    auto campo = [this](const char *nome) -> db::Field & { return Q_LoteEntrada->fieldByName(QLatin1String(nome)); };
    qint64 produto = 0, produtoCaixa = 0;
    if (!produtoTransferencia(&produto))
        return;
    // Both codes are compared as numbers, so "00001010" in the database matches "1010" in the
    // transfer. A box code that is not a whole number is refused with the same message.
    if (!comoNumero(campo("COD_PRODUTO").asString(), &produtoCaixa) || produtoCaixa != produto) {
        mostraMensagem(QStringLiteral("O Produto informado não pertence a caixa lida!"));
        return;
    }
    bool noPallet = false;
    // For a box on a pallet, the order checked is the pallet's; the box's own ID_ORDEM_VENDA is
    // looked at only when ID_PALLET is null.
    if (!campo("ID_PALLET").isNull()) {
        Q_BuscaPallet->close();
        Q_BuscaPallet->paramByName(QStringLiteral("id_pallet")).setValue(campo("ID_PALLET").value());
        Q_BuscaPallet->open();
        if (Q_BuscaPallet->isEmpty()) {
            mostraMensagem(QStringLiteral("Esta caixa pertence a um Pallet não localizado!"));
            return;
        }
        if (Q_BuscaPallet->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asFloat() != OrdemVendaOrigem) {
            mostraMensagem(QStringLiteral("Este Pallet não pertence a Ordem de Venda Origem !"));
            return;
        }
        // transferePallet takes the pallet from this member and its count from the row left open
        // in Q_BuscaPallet.
        numero_pallet = Q_BuscaPallet->fieldByName(QStringLiteral("ID_PALLET")).asString();
        noPallet = true;
    }
    if (!noPallet) {
        const double ordem = campo("ID_ORDEM_VENDA").asFloat();
        // Order 0 is tested before the comparison so that a box without an order gets its own
        // message instead of the one for a wrong order.
        if (ordem == 0) {
            mostraMensagem(QStringLiteral("Esta caixa não pertence a nenhuma Ordem de Venda !"));
            return;
        }
        if (ordem != OrdemVendaOrigem) {
            mostraMensagem(QStringLiteral("Esta caixa não pertence a Ordem de Venda Origem !"));
            return;
        }
    }
    // Boxes with and without a pallet both pass here, so a shipped or cancelled box is refused
    // before any question is asked.
    if (campo("EXPEDIDO").asInteger() == 1) {
        mostraMensagem(QStringLiteral("Esta caixa está expedida no sistema !"));
        return;
    }
    if (campo("CANCELADO").asInteger() == 1) {
        mostraMensagem(QStringLiteral("Esta caixa está cancelada no sistema !"));
        return;
    }
    // A box does not leave its pallet alone: Yes moves the whole pallet, any other answer writes
    // nothing, and neither reaches transfereCaixa.
    if (noPallet) {
        const QString quantidade = Q_BuscaPallet->fieldByName(QStringLiteral("QUANTIDADE_CAIXAS")).asString();
        if (ui::ask(QStringLiteral("Esta caixa pertence a um pallet que possui ") + quantidade + QStringLiteral(" caixas.\n")
                    + QStringLiteral("Somente será possível transferir todas as caixas do pallet.\n")
                    + QStringLiteral("Deseja transferir todas as caixas?"))
            == ui::Result::Yes)
            transferePallet();
        return;
    }
    transfereCaixa();
}

void TF_OrdemVendaLeituraEtiquetas::leituraPallet()
{
    qint64 idPallet = 0;
    if (!numeroPalletDe(DadosEntrada, &idPallet)) {
        mostraMensagem(QStringLiteral("Código de barra inválido !"));
        return;
    }
    // The text is rebuilt from the parsed number, so leading zeros go: "P0012" is kept as "12".
    numero_pallet = QString::number(idPallet);
    Q_BuscaPallet->close();
    Q_BuscaPallet->paramByName(QStringLiteral("id_pallet")).setValue(idPallet);
    Q_BuscaPallet->open();
    if (Q_BuscaPallet->isEmpty()) {
        mostraMensagem(QStringLiteral("Pallet não encontrado !"));
        return;
    }
    auto campo = [this](const char *nome) -> db::Field & { return Q_BuscaPallet->fieldByName(QLatin1String(nome)); };
    qint64 produto = 0, produtoPallet = 0;
    if (!produtoTransferencia(&produto))
        return;
    // As with boxes, the codes are compared as numbers, and a pallet whose product code is not a
    // whole number is refused here.
    if (!comoNumero(campo("CODIGO_PRODUTO").asString(), &produtoPallet) || produtoPallet != produto) {
        mostraMensagem(QStringLiteral("O Produto informado não pertence ao Pallet Lido!"));
        return;
    }
    if (campo("ID_ORDEM_VENDA").asFloat() != OrdemVendaOrigem) {
        mostraMensagem(QStringLiteral("Este Pallet não pertence a Ordem de Venda Origem !"));
        return;
    }
    if (campo("SITUACAO").asString() == QLatin1String("E")) {
        mostraMensagem(QStringLiteral("Pallet encerrado! "));
        return;
    }
    // Asked only after all the checks, since Yes writes at once; any other answer leaves the
    // pallet as it was.
    if (ui::ask(QStringLiteral("Este Pallet possui: ") + campo("QUANTIDADE_CAIXAS").asString()
                + QStringLiteral(" caixas. \nDeseja transferir todas as caixas deste pallet?"))
        == ui::Result::Yes)
        transferePallet();
}

// The box is counted only when moveCaixa returns normally. A std::exception becomes a message and
// leaves the total unchanged, so the operator can read the next code.
void TF_OrdemVendaLeituraEtiquetas::transfereCaixa()
{
    try {
        moveCaixa(sessao(), numero_caixa, OrdemVendaOrigem, OrdemVendaDestino);
    } catch (const std::exception &) {
        mostraMensagem(QStringLiteral("Erro na transferência da caixa para a nova ordem de venda !"));
        return;
    }
    AcumulaCaixas(1);
}

void TF_OrdemVendaLeituraEtiquetas::transferePallet()
{
    if (numero_pallet.isEmpty())
        return;
    try {
        movePallet(sessao(), numero_pallet.toLongLong(), OrdemVendaDestino);
    } catch (const std::exception &) {
        mostraMensagem(QStringLiteral("Erro na transferência do pallet para a nova ordem de venda !"));
        return;
    }
    // The count comes from the row read before the move, so Q_BuscaPallet has to stay open on this
    // same pallet from the checks until here.
    AcumulaCaixas(int(Q_BuscaPallet->fieldByName(QStringLiteral("QUANTIDADE_CAIXAS")).asInteger()));
}

} // namespace kolva::labeltransfer
