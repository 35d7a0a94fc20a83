// Shared database routines of the host session's line.
#include "core/Kolva.h"
#include "core/KolvaDetail.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseFileError.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

#include <QScopeGuard>
#include <stdexcept>

namespace kolva::core {

namespace detail {

// Runs one-value and one-row lookups, configuration reads, sequence steps and list-table writes as
// single statements on a db::Session. A lookup flows through sqlBusca, which checks the names and
// builds the text, then bindBusca, one step of the statement, and valorColuna, which turns each
// column into a typed variant; textoDoValor makes text of it where the result calls for it. The
// detail routines take a flag or a type map that selects the behaviour of one line or the other.
// Public overloads without a session get one from sessaoDataBase and hand over. The only state
// kept between calls is the statement text in buscaConfiguracao, one per thread.
QVariant valorColuna(db::backend::Statement &st, int coluna, db::TypeMap mapa, db::FieldType *tipo)
{
    using db::FieldType;
    using db::backend::ValueKind;
    // The declared type wins over what is stored: a whole number stored in a column mapped to
    // Float still comes back as a double. The stored kind decides only when there is no
    // declaration, as for an expression.
    const QString declarado = st.columnDeclaredType(coluna);
    FieldType t;
    if (!declarado.isEmpty()) {
        t = db::mapDeclaredType(declarado, mapa).type;
    } else {
        switch (st.columnKind(coluna)) {
        case ValueKind::Integer: t = FieldType::Int64; break;
        case ValueKind::Real: t = FieldType::Float; break;
        case ValueKind::Blob: t = FieldType::Blob; break;
        default: t = FieldType::String; break;
        }
    }
    // Reported before the null test, so a caller learns the column's type even when the row holds
    // null there; buscaRegistro depends on this.
    if (tipo)
        *tipo = t;
    if (st.columnKind(coluna) == ValueKind::Null)
        return QVariant();
    // Every integer width comes back as qlonglong, and Currency as a plain double, so callers must
    // not expect the variant's type to be as narrow as the reported field type.
    switch (t) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return qlonglong(st.columnInteger(coluna));
    case FieldType::Float:
    case FieldType::Currency:
        return st.columnDouble(coluna);
    case FieldType::Boolean:
        return st.columnInteger(coluna) != 0;
    case FieldType::Date:
        return st.columnDate(coluna);
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return st.columnDateTime(coluna);
    case FieldType::Blob:
        return st.columnBlob(coluna);
    default:
        return st.columnText(coluna);
    }
}

// Dispatches on the variant's own type, so the same number gives different text depending on how
// it is held: a double 12.5 becomes "12,5", while a QString "12.5" passes through unchanged.
QString textoDoValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The run-time's general format: fifteen significant digits, decimal comma.
        return rtl::FormatFloat(QString(), valor.toDouble());
    case QMetaType::QDate:
        return rtl::DateToStr(valor.toDate());
    case QMetaType::QDateTime:
        return rtl::DateTimeToStr(valor.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(valor.toByteArray());
    default:
        // Currency is a registered type without a constant case label, hence the comparison here.
        // The inner call receives a double and ends in the Double case, so it nests once.
        if (valor.metaType() == QMetaType::fromType<rtl::Currency>())
            return textoDoValor(valor.value<rtl::Currency>().toDouble());
        return valor.toString();
    }
}

QString sqlBusca(const QString &tabela, const QString &lista, const QString &campoChave, const QString &condicao)
{
    checaIdentificador(tabela);
    checaListaIdentificadores(lista);
    checaIdentificador(campoChave);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(lista, tabela, campoChave);
    // The parentheses keep an OR inside the condition from escaping the key test. "A = 1 OR B = 2"
    // becomes "AND (A = 1 OR B = 2)"; without them AND would bind tighter and rows with B = 2
    // would match under any key.
    if (!condicao.isEmpty())
        sql += QStringLiteral("\nAND (%1)").arg(condicao);
    return sql;
}

// Binds by the variant's type. A date-time at 00:00:00 goes as a date, one at 00:00:01 stays a
// date-time, and an invalid one is passed on as it is.
void setValorTipado(db::Param &p, const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime: {
        // A date-time at midnight is a plain date, as the enterprise database
        // compares it with date columns.
        const QDateTime dt = valor.toDateTime();
        if (dt.isValid() && dt.time() == QTime(0, 0))
            p.setAsDate(dt.date());
        else
            p.setValue(valor);
        return;
    }
    // Character-sized and unsigned 16-bit values are widened and bound as numbers, so a byte
    // holding 65 is bound as 65 and not as a character.
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UShort:
        p.setAsInteger(valor.toLongLong());
        return;
    default:
        p.setValue(valor);
    }
}

void bindBusca(db::backend::Statement &st, const QVariant &valor, bool comoTexto)
{
    db::Param p(QStringLiteral("1"));
    const int id = valor.metaType().id();
    // Text binding applies only to a real value that is no date. Nulls take the typed path as
    // well, so a missing value is not turned into an empty text.
    if (!comoTexto || id == QMetaType::QDate || id == QMetaType::QDateTime || !valor.isValid() || valor.isNull()) {
        // Dates stay typed on both lines: the stand-in reads no date texts.
        setValorTipado(p, valor);
    } else {
        QVariant v = valor;
        // Widened before the text is made, so that byte 65 gives "65". Currency goes through
        // double for the same reason; 12.5 gives "12.5" with a point, unlike the comma of
        // textoDoValor, since this text is for the database and not for display.
        if (id == QMetaType::UChar || id == QMetaType::SChar || id == QMetaType::Char || id == QMetaType::UShort)
            v = valor.toLongLong();
        else if (valor.metaType() == QMetaType::fromType<rtl::Currency>())
            v = valor.value<rtl::Currency>().toDouble();
        p.setAsString(v.toString());
    }
    // Position 0 is the ":1" of sqlBusca, which stands ahead of the optional condition. Nothing
    // else is bound, so a condition has to carry its own values.
    p.bindTo(st, 0);
}

QVariant buscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor, bool segundaLinha)
{
    // Stricter than sqlBusca, which accepts a list: "A, B" would pass there but is refused here,
    // because only column 0 is read.
    checaIdentificador(campo);
    auto st = s.prepare(sqlBusca(tabela, campo, campoChave, condicao));
    // The flag is inverted: the host line (false) binds as text, the second line (true) binds
    // typed.
    bindBusca(*st, valor, !segundaLinha);
    if (!st->step())
        return QVariant();
    if (segundaLinha) {
        const QVariant v = valorColuna(*st, 0, db::TypeMap::Narrowed);
        // A row whose column is null gives a valid variant with an empty string, while no row
        // gives an invalid one, so callers of this line can tell the two apart with isValid(). On
        // the host line both cases give an invalid variant.
        return v.isNull() || !v.isValid() ? QVariant(QString()) : QVariant(textoDoValor(v));
    }
    return valorColuna(*st, 0, db::TypeMap::Classic);
}

// The exact variant type counts, not the value. A qlonglong is refused, and that is what
// valorColuna returns for integer columns, so a number read by a lookup must be converted to int
// before it goes into a list.
QString colunaClausulaIn(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return QStringLiteral("NUMERO");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("DATA");
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QStringLiteral("CARACTER");
    default:
        if (valor.metaType() == QMetaType::fromType<rtl::Currency>())
            return QStringLiteral("NUMERO");
        return QString();
    }
}

void insereClausulaIn(db::Session &s, int chave, const QVariant &valor)
{
    // Picked before the statement is built: the column name becomes part of the SQL text and can
    // only be one of three fixed names, while the value itself is bound.
    const QString coluna = colunaClausulaIn(valor);
    if (coluna.isEmpty())
        throw std::runtime_error(QStringLiteral("Tipo de dado inválido!").toStdString());
    const QString sql = QStringLiteral("INSERT INTO KOLVA.CLAUSULA_IN ( CHAVE , \n%1 )\nVALUES ( :CHAVE , :DADOS )")
                            .arg(coluna);
    db::Params params;
    params.add(QStringLiteral("CHAVE")).setAsInteger(chave);
    db::Param &dados = params.add(QStringLiteral("DADOS"));
    // Byte arrays were sent to CARACTER, so they are decoded and bound as text; setValorTipado
    // would hand the raw bytes to the parameter.
    if (valor.metaType().id() == QMetaType::QByteArray)
        dados.setAsString(QString::fromUtf8(valor.toByteArray()));
    else
        setValorTipado(dados, valor);
    s.execute(sql, params);
}

std::unique_ptr<db::Params> buscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor, db::TypeMap mapa)
{
    auto st = s.prepare(sqlBusca(tabela, campos, campoChave, condicao));
    // Typed for both lines, unlike buscaCampo, where the host line binds text. Here the lines
    // differ only in the type map.
    bindBusca(*st, valor, false);
    if (!st->step())
        return nullptr;
    auto lista = std::make_unique<db::Params>();
    for (int c = 0; c < st->columnCount(); ++c) {
        db::FieldType tipo = db::FieldType::String;
        const QVariant v = valorColuna(*st, c, mapa, &tipo);
        db::Param &p = lista->add(st->columnName(c));
        // The text goes in first and the type last, so the column's type is what remains on the
        // parameter. A null Float column thus ends as an empty text marked Float.
        p.setAsString(textoDoValor(v));
        p.setDataType(tipo);
    }
    return lista;
}

QVariant buscaConfiguracao(db::Session &s, const QString &campo, db::TypeMap mapa)
{
    // Read for every item a form prints: the column's text checked and built
    // once while the same column is asked, the statement prepared once per
    // session and reset after the read so no read stays open between calls.
    struct Texto {
        QString campo;
        QString sql;
    };
    thread_local Texto ultimo;
    // The emptiness test matters on a thread's first call: an empty `campo` equals the initial
    // `ultimo.campo`, and without the test it would skip the name check and ask for an empty
    // statement.
    if (ultimo.sql.isEmpty() || campo != ultimo.campo) {
        // Throws before `ultimo` changes, so a refused name leaves the former text and column
        // still matching each other.
        checaIdentificador(campo);
        ultimo.sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM KOLVA.CONFIG_KOLVA");
        ultimo.campo = campo;
    }
    // Only the text is shared between sessions; the statement comes from the session passed in.
    // The type map is no part of the key, since it acts on the value after the read.
    db::backend::Statement &st = s.cachedStatement(ultimo.sql);
    // Runs on every way out, also when the step throws. The return value is built before the guard
    // fires, so the column is read while the row is still current.
    const auto fecha = qScopeGuard([&st] { st.reset(); });
    if (!st.step())
        return QVariant();
    return valorColuna(st, 0, mapa);
}

} // namespace detail

// Looks the database up by name on every call and keeps no reference, so a database attached after
// start is found by the next call.
db::Session &sessaoDataBase()
{
    db::Database *d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado"));
    return *d->session();
}

QVariant BuscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor)
{
    return detail::buscaCampo(s, tabela, campo, campoChave, condicao, valor, false);
}

QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor)
{
    return BuscaCampo(sessaoDataBase(), tabela, campo, campoChave, condicao, valor);
}

std::unique_ptr<db::Params> BuscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor)
{
    return detail::buscaRegistro(s, tabela, campos, campoChave, condicao, valor, db::TypeMap::Classic);
}

std::unique_ptr<db::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor)
{
    return BuscaRegistro(sessaoDataBase(), tabela, campos, campoChave, condicao, valor);
}

QVariant BuscaConfiguracao(db::Session &s, const QString &campo)
{
    return detail::buscaConfiguracao(s, campo, db::TypeMap::Classic);
}

QVariant BuscaConfiguracao(const QString &campo) { return BuscaConfiguracao(sessaoDataBase(), campo); }

QVariant BuscaEmpresaAtual(db::Session &s)
{
    const QVariant v = s.call(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA"));
    // Tested before the conversion, because null would convert to 0 and "no company set" would
    // look like company 0.
    if (!v.isValid() || v.isNull())
        return QVariant();
    return qlonglong(v.toLongLong());
}

QVariant BuscaEmpresaAtual() { return BuscaEmpresaAtual(sessaoDataBase()); }

QString BuscaNomeEmpresa(db::Session &s, double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Params params;
    params.add(QStringLiteral("CODIGO")).setAsFloat(codigoEmpresa);
    const QVariant nome = s.scalar(
        QStringLiteral("SELECT RAZAO_SOCIAL NOME FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO"), params);
    return nome.toString().toUpper();
}

QString BuscaNomeEmpresa(double codigoEmpresa)
{
    // Repeated ahead of sessaoDataBase, so "<Todas>" is returned even when no database is
    // attached.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    return BuscaNomeEmpresa(sessaoDataBase(), codigoEmpresa);
}

QImage BuscaLogotipoEmpresa(db::Session &s)
{
    try {
        const QVariant v = s.scalar(QStringLiteral(
            "SELECT LOGOTIPO FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KOLVA_PKG_KOLVA_GET_EMPRESA()"));
        if (!v.isValid() || v.isNull())
            return QImage();
        // Bytes that are no readable picture also end as a null image, because fromData returns
        // one when it can't decode.
        return QImage::fromData(v.toByteArray());
    } catch (...) {
        return QImage();
    }
}

QImage BuscaLogotipoEmpresa()
{
    // The inner overload has its own handler, but sessaoDataBase runs before it is entered; this
    // one covers a missing database.
    try {
        return BuscaLogotipoEmpresa(sessaoDataBase());
    } catch (...) {
        return QImage();
    }
}

QString BuscaUsuarioBanco(db::Session &s) { return s.user(); }
QString BuscaUsuarioBanco() { return BuscaUsuarioBanco(sessaoDataBase()); }

QDateTime BuscaDataHoraServidor(db::Session &s) { return s.serverNow(); }
QDateTime BuscaDataHoraServidor() { return BuscaDataHoraServidor(sessaoDataBase()); }

double ProximoSequencial(db::Session &s, const QString &sequence)
{
    const QString nome = sequence.trimmed();
    try {
        // Inside the try on purpose: a malformed name raises the same "não existe" message as an
        // unknown sequence. Only the two error types rethrown below keep their identity.
        checaIdentificador(nome);
        return double(s.nextValue(nome));
    } catch (const db::DataInUseError &) {
        throw; // another workstation holds the numbering: told as such
    } catch (const db::DatabaseFileError &) {
        throw; // a full disk, a read-only folder, a damaged file: told as such
    } catch (...) {
        throw std::runtime_error(QStringLiteral("Sequence %1 não existe!").arg(nome).toStdString());
    }
}

double ProximoSequencial(const QString &sequence)
{
    // A pointer, because the session is obtained inside the try but used after it. The final call
    // stays outside, so that the errors ProximoSequencial lets through are not replaced by the
    // message built here.
    db::Session *s = nullptr;
    try {
        s = &sessaoDataBase();
    } catch (...) {
        throw std::runtime_error(
            QStringLiteral("Sequence %1 não existe!").arg(sequence.trimmed()).toStdString());
    }
    return ProximoSequencial(*s, sequence);
}

int BuscaEmpresaMatriz(db::Session &s, double codigoEmpresa)
{
    db::Params params;
    params.add(QStringLiteral("CODIGO")).setAsFloat(codigoEmpresa);
    // ORDEM makes the branch row win over the company row. If 7 is a branch of 3 and also a
    // company, the rows are (1, 3) and (2, 7) and the result is 3; for 3 itself, being no branch,
    // only (2, 3) is left.
    const QVariant v = s.scalar(QStringLiteral(
        "SELECT CODIGO_EMPRESA FROM (\n"
        "  SELECT 1 ORDEM, CODIGO_EMPRESA FROM KOLVA_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :CODIGO\n"
        "  UNION ALL\n"
        "  SELECT 2 ORDEM, CODIGO_EMPRESA FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO\n"
        ") M ORDER BY ORDEM LIMIT 1"), params);
    return v.isNull() ? 0 : v.toInt();
}

int BuscaEmpresaMatriz(double codigoEmpresa) { return BuscaEmpresaMatriz(sessaoDataBase(), codigoEmpresa); }

int BuscaEntidadeAtiva(db::Session &s, double idEntidade)
{
    db::Params params;
    params.add(QStringLiteral("ID")).setAsFloat(idEntidade);
    const QVariant v = s.scalar(QStringLiteral("SELECT ATIVA FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID"), params);
    // An entity whose ATIVA is null also gives 0, so the result does not tell it from a missing
    // entity.
    return v.isNull() ? 0 : v.toInt();
}

int BuscaEntidadeAtiva(double idEntidade) { return BuscaEntidadeAtiva(sessaoDataBase(), idEntidade); }

// InsereClausulaIn only adds rows, so a key that is used again has to be cleared here first, or
// the list keeps its former values.
void ApagaClausulaIn(db::Session &s, int chave)
{
    db::Params params;
    params.add(QStringLiteral("Chave")).setAsInteger(chave);
    s.execute(QStringLiteral("DELETE FROM KOLVA.CLAUSULA_IN WHERE CHAVE = :Chave"), params);
}

void ApagaClausulaIn(int chave) { ApagaClausulaIn(sessaoDataBase(), chave); }

void InsereClausulaIn(db::Session &s, int chave, const QVariant &valor) { detail::insereClausulaIn(s, chave, valor); }

void InsereClausulaIn(int chave, const QVariant &valor)
{
    // Checked here as well as in the detail routine, so a refused type is reported as such even
    // when there is no database to ask for a session.
    if (detail::colunaClausulaIn(valor).isEmpty())
        throw std::runtime_error(QStringLiteral("Tipo de dado inválido!").toStdString());
    detail::insereClausulaIn(sessaoDataBase(), chave, valor);
}

QStringList BuscaParametrosSessao(db::Session &s)
{
    // The inner block ends the life of the SELECT statement before the DELETE runs on the same
    // table.
    QStringList linhas;
    {
        // The CASE puts rows without N_VALUE last: values 2, null, 1 are read as 1, 2, null.
        auto st = s.prepare(QStringLiteral(
            "SELECT NAME, C_VALUE FROM KOLVA.KOLVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*' "
            "ORDER BY CASE WHEN N_VALUE IS NULL THEN 1 ELSE 0 END, N_VALUE"));
        while (st->step()) {
            QString nome = st->columnText(0);
            nome.remove(QStringLiteral("*BDE*"));
            linhas << nome + u'=' + st->columnText(1);
        }
    }
    // Reading uses the rows up: a second call returns an empty list until new ones are written. If
    // the read throws, this is not reached and the rows stay.
    s.execute(QStringLiteral("DELETE FROM KOLVA.KOLVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"));
    return linhas;
}

QStringList BuscaParametrosSessao() { return BuscaParametrosSessao(sessaoDataBase()); }

} // namespace kolva::core
