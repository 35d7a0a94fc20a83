// Helpers of the shared routines that need no database.
#include "core/Kolva.h"
#include "core/KolvaDetail.h"

#include <QSysInfo>
#include <QStringList>
#include <stdexcept>

namespace kolva::core {

namespace {
// Decides, without touching the database, which names may enter SQL text, what the workstation is
// called and whether a record was edited. Name checks build on one another: this test covers one
// part, identificadorValido splits at the dot, and the two throwing checks wrap that for a single
// name or a list.
bool parteIdentificador(QStringView p)
{
    if (p.isEmpty())
        return false;
    auto letra = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    if (!letra(p.front()))
        return false;
    for (QChar c : p) {
        if (!(letra(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#'))
            return false;
    }
    return true;
}
} // namespace

bool identificadorValido(const QString &nome)
{
    // Empty parts are kept by the split, so "", ".A" and "A." all fail in the loop, and "A.B.C"
    // fails on the count.
    const QStringList partes = nome.split(u'.');
    if (partes.size() > 2)
        return false;
    for (const QString &p : partes) {
        if (!parteIdentificador(p))
            return false;
    }
    return true;
}

void checaIdentificador(const QString &nome)
{
    if (!identificadorValido(nome))
        throw std::invalid_argument(
            QStringLiteral("Identificador inválido: \"%1\"").arg(nome).toStdString());
}

void checaListaIdentificadores(const QString &lista)
{
    // Spaces around each name are allowed, but "A,,B" or a trailing comma yields an empty item and
    // is refused. The message quotes the whole list.
    const QStringList itens = lista.split(u',');
    for (const QString &item : itens) {
        if (!identificadorValido(item.trimmed()))
            throw std::invalid_argument(
                QStringLiteral("Identificador inválido: \"%1\"").arg(lista).toStdString());
    }
}

QString nomeComputadorDe(const std::optional<QString> &clientName, const QString &nomeMaquina)
{
    const QString bruto = clientName.value_or(QString());
    const QString aparado = bruto.trimmed();
    // Comparisons are case-sensitive, and the length counts after trimming: "PC1 " has three
    // characters and falls back to the machine's name.
    const bool usaMaquina = aparado.isEmpty()
        || aparado == QStringLiteral("Console")
        || aparado == QStringLiteral("MS Sans Serif")
        || aparado.size() < 4
        || bruto.contains(u'?')
        || bruto.contains(QChar(0x00FF)); // 'ÿ'
    if (!usaMaquina)
        return bruto.toUpper();
    // The workstation name as the system reports it: no domain part, at most 15 characters.
    QString maquina = nomeMaquina.section(u'.', 0, 0);
    // "recepcao-andar-02.local" loses its domain and is then cut to "RECEPCAO-ANDAR-".
    return maquina.left(15).toUpper();
}

QString BuscaNomeComputador()
{
    std::optional<QString> clientName;
    // The first variable that is set wins, even when blank; the second is then not tried.
    for (const char *var : {"ClientName", "CLIENTNAME"}) {
        if (qEnvironmentVariableIsSet(var)) {
            clientName = qEnvironmentVariable(var);
            break;
        }
    }
    return nomeComputadorDe(clientName, QSysInfo::machineHostName());
}

QVariant IIF(const QVariant &condicao, const QVariant &valorVerdadeiro, const QVariant &valorFalso)
{
    return condicao.toBool() ? valorVerdadeiro : valorFalso;
}

bool RegistroAlterado(const db::DataSet *mTable)
{
    if (!mTable || !mTable->active())
        return false;
    const db::DataSetState estado = mTable->state();
    // A record being inserted exists before the dataset has rows, so that state goes on to the
    // fields.
    if (mTable->isEmpty() && estado != db::DataSetState::Insert)
        return false; // no current record
    for (int i = 0; i < mTable->fieldCount(); ++i) {
        const db::Field &f = mTable->field(i);
        if (f.kind() != db::FieldKind::Data || !f.providerFlags().inUpdate)
            continue; // calculated, client-only and shown-only fields are never written
        // Blobs are judged by their modified flag alone; their contents are not compared.
        if (f.isBlob()) {
            if (f.modified())
                return true;
            continue;
        }
        if (estado == db::DataSetState::Edit) {
            // Compared as text, null equals an empty string, and doubles that differ only beyond
            // fifteen digits count as unchanged.
            if (detail::textoDoValor(f.newValue()) != detail::textoDoValor(f.oldValue()))
                return true;
        } else if (estado == db::DataSetState::Insert) {
            // There is no old value to compare with, so a filled field counts, whoever filled it.
            if (!f.isNull())
                return true;
        }
    }
    return false;
}

} // namespace kolva::core
