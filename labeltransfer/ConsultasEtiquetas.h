#pragma once
// The statements of the label screens, each on the host session's database
// "Data_Base", owned together by the screen or unit that made them.

#include "platform/db/Query.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace kolva::labeltransfer {

class ConsultasEtiquetas {
public:
    // A new statement whose SQL is the given lines (none: filled in later).
    db::Query *nova(const QStringList &linhas = {});

private:
    std::vector<std::unique_ptr<db::Query>> m_consultas;
};

} // namespace kolva::labeltransfer
