#pragma once
// Reads the rows of a statement into a report's memory dataset: each field
// of the dataset takes the column of the same name (a field the statement
// lacks stays null); `linha` may fill computed fields from the row read.
#include "platform/report/ReportDataset.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace kolva::db { class Query; class Session; }

namespace kolva::exportorders {

using ParametrosConsulta = QVariantMap;

void carregaConsulta(report::MemoryDataset &destino, const std::shared_ptr<db::Session> &sessao, const QStringList &sql,
                     const ParametrosConsulta &parametros,
                     const std::function<void(db::Query &q, QVariantMap &linha)> &calcula = {});

// The session of the host's database "Data_Base"; throws when it is not there.
std::shared_ptr<db::Session> sessaoDoHost();

// Walks the rows of a statement.
void percorreConsulta(const std::shared_ptr<db::Session> &sessao, const QStringList &sql,
                      const ParametrosConsulta &parametros, const std::function<void(db::Query &q)> &linha);

} // namespace kolva::exportorders
