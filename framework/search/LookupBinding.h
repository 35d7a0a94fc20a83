#pragma once
// A code edit with its search button, in a few lines per lookup: F3 in the
// edit clicks the button; the button (when enabled) focuses the edit, opens
// the global search over a SELECT with bound parameters and, when a row is
// chosen, writes its result column into the field and runs the exit lookup;
// leaving the edit (when enabled) looks the code up: found, the description
// fields are filled; not found, an error box with the message, the
// description fields cleared and the action abandoned (SilentAbort); a code
// that is empty or 0 clears the description fields.
//
//   LookupBinding fornecedor(*edtFornecedor, btnFornecedor, search, dataSet, line, {
//       .field = "CODIGO_FORNECEDOR",
//       .searchSql = "SELECT CODIGO_FORNECEDOR AS \"Código\", RAZAO_SOCIAL AS \"Razão Social\"\n"
//                    "FROM KOLVA_MAT.FORNECEDOR WHERE CODIGO_EMPRESA = :empresa",
//       .searchParams = {{"empresa", empresa}},
//       .orderBy = "Razão Social",
//       // parameters named like fields of the dataset take the record's values
//       .lookupSql = "SELECT RAZAO_SOCIAL FROM KOLVA_MAT.FORNECEDOR"
//                    " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR",
//       .fills = {{"RAZAO_SOCIAL", "RAZAO_SOCIAL_FORNECEDOR"}},
//       .notFound = "ATENÇÃO! Fornecedor não localizado. Por favor verifique.",
//   });
//   fornecedor.onFound = [&](db::Query &row) { AbreCondicoesPagamento(); };
//
// The binding takes the edit's exit handler; a screen that needs more on exit
// puts it in onFound / onCleared, or, when its check is more than filling
// descriptions (its own messages, fields cleared or locked), in exitCheck,
// which then runs in place of the lookup statement. Search parameters not in
// searchParams that are named like a field of the dataset take the record's
// values when the search opens (the order's country, its company...).
#include "framework/search/PesquisaGlobalBase.h"
#include "platform/db/Query.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;

namespace kolva::ui { class DbLineEdit; }
namespace kolva::db { class SessionSource; }

namespace kolva::framework {

struct LookupSetup {
    QString field;             // the code field of the dataset
    QString searchSql;         // the search's SELECT; its aliases are the captions
    QVariantMap searchParams;  // its parameters, bound by name (others: the record's fields)
    int resultColumn = 1;      // 1-based column of the search written into the field
    int searchColumn = 2;      // 1-based column preselected for the word search
    int searchOperator = 1;    // 1-based operator preselected
    pgStyle style = pgWordSearch;
    QString orderBy;           // alias the search list is first ordered by
    QString lookupSql;         // finds the typed code (one row or none)
    QVariantMap lookupParams;  // parameters not named like a field of the dataset
    // Lookup column -> dataset field written from it.
    std::vector<std::pair<QString, QString>> fills;
    QString notFound;          // error box text when the code is not found
    QString notFoundCaption;
};

class LookupBinding : public QObject {
    Q_OBJECT
public:
    // button may be nullptr (F3 and exit only). The lookup runs on line.
    LookupBinding(ui::DbLineEdit &edit, QAbstractButton *button, PesquisaGlobalDialog &search,
                  db::DataSet &dataSet, db::SessionSource &line, LookupSetup setup);

    const LookupSetup &setup() const { return m_setup; }
    LookupSetup &setup() { return m_setup; }

    // The button's action: search, write the chosen code, run the exit lookup.
    void search();
    // The exit handler's action (also callable by the screen, e.g. after show).
    void lookup();
    // Clears the description fields.
    void clearDescriptions();

    // After a code was found (the lookup query is on its row); may abandon
    // with a SilentAbort after showing its own message.
    std::function<void(db::Query &found)> onFound;
    // After the description fields were cleared for an empty or 0 code.
    std::function<void()> onCleared;
    // Before the search opens (after the edit is focused); may refuse with
    // its own message and a SilentAbort.
    std::function<void()> beforeSearch;
    // When set, leaving the edit and a chosen row run this instead of the
    // lookup statement, the fills and onFound/onCleared.
    std::function<void()> exitCheck;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool codeIsEmpty() const;
    void writeField(const QString &name, const QVariant &value);

    QPointer<ui::DbLineEdit> m_edit;
    QPointer<QAbstractButton> m_button;
    PesquisaGlobalDialog &m_search;
    db::DataSet &m_dataSet;
    db::Query m_lookup;
    LookupSetup m_setup;
};

} // namespace kolva::framework
