/*
 * Creates the label screens' statements on one database and owns them by unique_ptr, so returned
 * pointers survive the list's growth.
 */
#include "labeltransfer/ConsultasEtiquetas.h"

namespace kolva::labeltransfer {

db::Query *ConsultasEtiquetas::nova(const QStringList &linhas)
{
    m_consultas.push_back(std::make_unique<db::Query>());
    db::Query *q = m_consultas.back().get();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    for (const QString &l : linhas)
        q->sql() << l;
    return q;
}

} // namespace kolva::labeltransfer
