#pragma once
// The datasets a set of screens share, owned by one object apart from the
// widgets: the export order and its children, the purchase order and its
// children. A dialog of one screen reads another screen's data through the
// context, and a test builds the data without building any form.
//
//   class PedidoWorkspace : public db::WorkspaceContext {
//   public:
//       explicit PedidoWorkspace(db::SessionSource &line) : WorkspaceContext(line)
//       {
//           pedido.sql() << "SELECT * FROM KOLVA_VEN.PEDIDO WHERE ID = :ID";
//           pedido.setUpdateTableName("KOLVA_VEN.PEDIDO");
//           itens.sql() << "SELECT * FROM KOLVA_VEN.ITEM WHERE ID_PEDIDO = :ID";
//           itens.setMasterSource(&source("MainTable"));   // follows the order
//       }
//       db::Query &pedido = query("MainTable");
//       db::Query &itens = query("Q_Itens");
//   };
//
//   PedidoWorkspace ws(database);          // in a test: no form at all
//   ws.pedido.paramByName("ID").setAsInteger(7);
//   ws.pedido.open();                      // Q_Itens opens with it
//   TF_Itens itens(ws);                    // screens bind to ws.source("Q_Itens")
//
// Queries made at run time live here too, owned by their name
// (query("rbq_3") creates it on first use; removeQuery frees it).
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

namespace kolva::db {

class SessionSource;

class WorkspaceContext {
public:
    // Every query of the context runs on this line (the host's Database or
    // the module's Connection).
    explicit WorkspaceContext(SessionSource &line);
    virtual ~WorkspaceContext();
    WorkspaceContext(const WorkspaceContext &) = delete;
    WorkspaceContext &operator=(const WorkspaceContext &) = delete;

    SessionSource &line() const { return m_line; }

    // The query of that name (letter case ignored), created on first use on
    // the context's line, with its data source.
    Query &query(const QString &name);
    // nullptr when there is none.
    Query *findQuery(const QString &name) const;
    // The data source of the query of that name (created with it).
    DataSource &source(const QString &name);
    // Frees the query; its detail queries are unlinked. No-op when absent.
    void removeQuery(const QString &name);
    // The names, in the order the queries were made.
    QStringList queryNames() const;
    // Closes every query (details after their masters).
    void closeAll();

    // Values the screens of the workspace share (the head office, a
    // parameter read once), by name.
    QVariant value(const QString &key) const { return m_values.value(key.toUpper()); }
    void setValue(const QString &key, const QVariant &value) { m_values.insert(key.toUpper(), value); }

private:
    struct Entry {
        QString name;
        std::unique_ptr<Query> query;
        std::unique_ptr<DataSource> source;
    };
    Entry *find(const QString &name) const;

    SessionSource &m_line;
    std::vector<std::unique_ptr<Entry>> m_entries;
    QHash<QString, QVariant> m_values;
};

} // namespace kolva::db
