#pragma once
// The host's print form "Certificado de Inspeção" as a window: the clerk
// picks the load and its orders, the layout and the kind of document, fills
// the form's fields and previews or prints. Printing asks where to write
// the PDF (or the dot-matrix printer's ESC/P bytes, for a .prn file) and
// keeps the layout's lot stamps with it; a preview changes nothing.
#include "hostapp/HostPrintRun.h"
#include "hostapp/PrintVerb.h"
#include "platform/ui/Form.h"

#include <QJsonObject>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTimeEdit;

namespace kolva::hostapp {

class HostPrintDialog : public ui::Form {
    Q_OBJECT
public:
    HostPrintDialog(std::shared_ptr<db::Session> session, ExportLookup exportByName, QWidget *parent = nullptr);

    // Selects a load in the list (its orders all selected); false when the
    // list does not hold it.
    bool selectLoad(qint64 load);
    // Selects a layout by its export name; false when the list lacks it.
    bool selectLayout(const QString &exportName);

    // What the buttons run: the preview ("Visualizar") and the print to a
    // file ("Imprimir"). Messages go through the interaction service.
    void visualiza();
    void imprime();

    // The form's values as the print form file names them.
    QJsonObject formValues() const;
    QList<qint64> selectedOrders() const;

private:
    void loadLoads();
    void loadOrders();
    void showOrderObservation();
    void layoutChosen();
    // The request of the chosen load, orders and fields, and the export;
    // false after a message saying what is missing.
    bool ready(HostPrintRequest &request, void *&exportAddress);

    std::shared_ptr<db::Session> m_session;
    ExportLookup m_exportByName;

    QTableWidget *m_loads = nullptr;   // DBGrid1
    QTableWidget *m_orders = nullptr;  // DBGrid2
    QPlainTextEdit *m_orderObservation = nullptr; // DBMemo1
    QComboBox *m_layout = nullptr;
    QRadioButton *m_kinds[3] = {};
    QSpinBox *m_document = nullptr;
    QSpinBox *m_copies = nullptr;
    QTimeEdit *m_sealTime = nullptr;
    QDateEdit *m_issueDate = nullptr;
    QCheckBox *m_validity = nullptr;
    QCheckBox *m_split = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    QList<QLineEdit *> m_edits;      // named as the form's edits
    QList<QLineEdit *> m_splitEdits;
};

// kolva-host print-dialog [--load N] [--layout EXPORT]: shows the window
// until it is closed.
int runPrintDialogVerb(const HostOptions &options, const std::shared_ptr<db::Session> &session,
                       const ExportLookup &exportByName, QTextStream &out);

} // namespace kolva::hostapp
