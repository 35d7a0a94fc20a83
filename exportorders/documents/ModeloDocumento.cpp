/*
 * Turns stored SQL and stored layouts into filled export documents along two paths. For a report,
 * cria reads a model's query and parameter rows and builds a chain of linked queries,
 * atribuiParametros gives them values and opens them, and montaRelatorio resolves a layout's
 * dataset names against that chain. For Word, geraDocumentoWord does the whole job in one call
 * with a single query. Both paths pass the stored SQL through verificaConsultaDoModelo before
 * running it. The order in m_consultas carries the master links: creation goes from front to back,
 * closing and freeing from back to front.
 */
#include "exportorders/documents/ModeloDocumento.h"

#include "framework/report/QueryDataset.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/office/DocxTemplate.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/rtl/PrivateFolder.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

namespace kolva::exportorders {

namespace {

// The statement text with its strings and comments blanked out, so that
// keywords and ";" are only found where they are SQL.
QString semTextos(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote inside a string is an escaped quote and is jumped over as a pair. In
            // 'a;''b' the scan passes a, the semicolon and the pair, then stops at the quote after
            // b, so that semicolon never reaches the output. Without a closing quote the rest of
            // the text counts as string.
            while (j < sql.size() && !(sql.at(j) == c && !(j + 1 < sql.size() && sql.at(j + 1) == c)))
                j += sql.at(j) == c ? 2 : 1;
            out += QLatin1Char(' ');
            i = j;
        } else if (c == u'-' && next == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
            // The scan stops on the line break and the for loop's own step skips it, so one is put
            // back to keep the words of the two lines apart.
            out += QLatin1Char('\n');
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // Leaves i on the closing slash, which the loop's step then passes. A comment that is
            // never closed swallows the rest of the text.
            i = end < 0 ? sql.size() : end + 1;
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QString textoSql(const db::Field &f)
{
    // A CLOB may come as bytes.
    const QVariant v = f.value();
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : f.asString();
}

// The self join fetches the master's name, because cria links queries by name. Rows without a
// master sort first, but a detail of a detail can still come before its own master, so cria does
// not rely on this order. A master excluded by PESQUISA still yields its name here, and its
// details then end in cria's error.
const char *const kConsultas =
    "/*PROG# 7521*/ SELECT Q.ID_MODELO_DOCUMENTO_QUERY, Q.NOME, Q.COMANDO_SQL, M.NOME AS MASTER_NAME, "
    "COALESCE(Q.ID_QUERY_MASTER, 0) AS ID_QUERY_MASTER "
    "FROM KOLVA.MODELO_DOCUMENTO_QUERY Q "
    "LEFT JOIN KOLVA.MODELO_DOCUMENTO_QUERY M ON M.ID_MODELO_DOCUMENTO_QUERY = Q.ID_QUERY_MASTER "
    "WHERE Q.ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO AND COALESCE(Q.PESQUISA, 0) = 0 "
    "ORDER BY COALESCE(Q.ID_QUERY_MASTER, 0), Q.ID_MODELO_DOCUMENTO_QUERY";
const char *const kParametros = "/*PRG# 7491*/ SELECT NOME, TIPO, PARAMETRO_INTERNO, VALOR_DEFAULT "
                                "FROM KOLVA.MODELO_DOCUMENTO_PARAMETRO WHERE ID_MODELO_DOCUMENTO = :ID_MODELO_DOCUMENTO";

// Gives a model parameter its type and, unless it is internal, its default value.
void aplicaParametro(db::Param &p, const QString &tipo, bool interno, const QString &padrao)
{
    if (tipo == QLatin1String("Caracter")) {
        p.setDataType(db::FieldType::String);
        if (!interno)
            p.setAsString(padrao);
    } else if (tipo == QLatin1String("Numérico")) {
        p.setDataType(db::FieldType::Float);
        if (!interno) {
            bool ok = false;
            const double v = QString(padrao).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (ok)
                p.setAsFloat(v);
            else
                p.setNull(db::FieldType::Float);
        }
    } else if (tipo == QLatin1String("Data")) {
        p.setDataType(db::FieldType::DateTime);
        if (!interno) {
            // The format with a time is tried first; a default that holds only a date fails it and
            // is then read as that day at midnight.
            QDateTime d = QDateTime::fromString(padrao, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!d.isValid())
                d = QDateTime(QDate::fromString(padrao, QStringLiteral("dd/MM/yyyy")), QTime());
            p.setAsDateTime(d);
        }
    } else if (!interno) {
        // A type outside the three above leaves the parameter's data type alone and hands over the
        // default as plain text.
        p.setValue(padrao);
    }
}

} // namespace

void verificaConsultaDoModelo(const QString &modelo, const QString &consulta, const QString &sql)
{
    QString texto = semTextos(sql).trimmed();
    while (texto.endsWith(QLatin1Char(';')))
        texto = texto.chopped(1).trimmed();
    const QString primeira = texto.section(QRegularExpression(QStringLiteral("[\\s(]+")), 0, 0, QString::SectionSkipEmpty).toUpper();
    if (texto.contains(QLatin1Char(';')) || (primeira != QLatin1String("SELECT") && primeira != QLatin1String("WITH")))
        throw db::DbError(QStringLiteral("O comando SQL \"%1\" do modelo \"%2\" não é uma consulta (SELECT) e não foi "
                                         "executado. Corrija o modelo de documento.")
                              .arg(consulta, modelo),
                          sql);
}

// One model query with the objects that hang on it. The source and the pipeline are built on the
// query, so they are declared after it: members are destroyed in reverse order, and the query must
// go last.
struct DadosRelatorioModelo::Consulta {
    QString nome;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::DataSource> fonte;
    std::unique_ptr<framework::QueryDataset> pipeline;
    bool temMestre = false;
};

DadosRelatorioModelo::DadosRelatorioModelo() = default;

// Defined here because Consulta is incomplete in the header. Calling destroi keeps the order of
// freeing explicit instead of leaving it to the vector.
DadosRelatorioModelo::~DadosRelatorioModelo()
{
    destroi();
}

void DadosRelatorioModelo::destroi()
{
    // Masters stand before their details, so taking from the back unlinks and frees a detail while
    // its master's source still exists.
    while (!m_consultas.empty()) {
        Consulta &c = *m_consultas.back();
        c.query->close();
        c.query->setMasterSource(nullptr);
        m_consultas.pop_back();
    }
}

void DadosRelatorioModelo::cria(const QVariant &idModelo, const QString &descricaoModelo)
{
    destroi();
    db::Query linhas;
    linhas.setDatabaseName(QStringLiteral("Data_Base"));
    linhas.sql().setText(QString::fromUtf8(kConsultas));
    linhas.paramByName(QStringLiteral("ID_MODELO_DOCUMENTO")).setValue(idModelo);
    linhas.open();
    struct Linha {
        QString nome, sql, mestre;
    };
    std::vector<Linha> pendentes;
    for (linhas.first(); !linhas.eof(); linhas.next())
        pendentes.push_back({linhas.fieldByName(QStringLiteral("NOME")).asString().trimmed(),
                             textoSql(linhas.fieldByName(QStringLiteral("COMANDO_SQL"))),
                             linhas.fieldByName(QStringLiteral("MASTER_NAME")).asString().trimmed()});
    linhas.close();

    struct Parametro {
        QString nome, tipo, padrao;
        bool interno;
    };
    std::vector<Parametro> parametros;
    {
        db::Query p;
        p.setDatabaseName(QStringLiteral("Data_Base"));
        p.sql().setText(QString::fromUtf8(kParametros));
        p.paramByName(QStringLiteral("ID_MODELO_DOCUMENTO")).setValue(idModelo);
        p.open();
        for (p.first(); !p.eof(); p.next())
            parametros.push_back({p.fieldByName(QStringLiteral("NOME")).asString().trimmed(),
                                  p.fieldByName(QStringLiteral("TIPO")).asString().trimmed(),
                                  p.fieldByName(QStringLiteral("VALOR_DEFAULT")).asString(),
                                  p.fieldByName(QStringLiteral("PARAMETRO_INTERNO")).asInteger() != 0});
    }

    // Each query after its master; a master that is missing (or a loop) is an error of the model.
    while (!pendentes.empty()) {
        // Each pass creates the queries whose master already exists and leaves the rest for the
        // next one. With rows A, C (master B) and B (master A), the first pass makes A, skips C
        // and makes B; the second makes C.
        bool criou = false;
        for (auto it = pendentes.begin(); it != pendentes.end();) {
            const Consulta *mestre = nullptr;
            if (!it->mestre.isEmpty()) {
                // The pointer found here stays valid while m_consultas grows, because the vector
                // moves only the unique_ptrs and not the Consulta objects.
                for (const auto &c : m_consultas)
                    if (c->nome.compare(it->mestre, Qt::CaseInsensitive) == 0)
                        mestre = c.get();
                if (!mestre) {
                    ++it;
                    continue;
                }
            }
            verificaConsultaDoModelo(descricaoModelo, it->nome, it->sql);
            auto c = std::make_unique<Consulta>();
            c->nome = it->nome;
            c->query = std::make_unique<db::Query>();
            c->query->setDatabaseName(QStringLiteral("Data_Base"));
            c->query->setReadOnly(true);
            c->query->sql().setText(it->sql);
            // The parameter rows belong to the whole model, so one that this query does not
            // mention is passed over.
            for (const Parametro &p : parametros)
                if (db::Param *param = c->query->params().find(p.nome))
                    aplicaParametro(*param, p.tipo, p.interno, p.padrao);
            if (mestre) {
                c->query->setMasterSource(mestre->fonte.get());
                c->temMestre = true;
            }
            c->fonte = std::make_unique<db::DataSource>(c->query.get());
            c->fonte->setObjectName(QStringLiteral("rbds_") + it->nome);
            c->pipeline = std::make_unique<framework::QueryDataset>(*c->query);
            m_consultas.push_back(std::move(c));
            it = pendentes.erase(it);
            criou = true;
        }
        // A pass that creates nothing would repeat forever, since the remaining rows wait for a
        // master outside the list or for each other.
        if (!criou)
            throw db::DbError(QStringLiteral("O modelo \"%1\" tem consultas cuja consulta mestre não existe: %2")
                                  .arg(descricaoModelo, pendentes.front().nome));
    }
}

void DadosRelatorioModelo::atribuiParametros(const QVariant &idInvoice, const TextoComponente &textoComponente)
{
    // Details close before their masters, so no detail is open while its master closes.
    for (auto it = m_consultas.rbegin(); it != m_consultas.rend(); ++it)
        (*it)->query->close();
    if (textoComponente)
        for (const auto &c : m_consultas) {
            db::Params &params = c->query->params();
            for (int i = 0; i < params.count(); ++i)
                if (const std::optional<QString> texto = textoComponente(params[i].name()))
                    params[i].setAsString(*texto);
        }
    // Set after the component texts, so the invoice given by the caller wins over a component that
    // is also named id_invoice.
    for (const auto &c : m_consultas)
        if (db::Param *p = c->query->params().find(QStringLiteral("id_invoice")))
            p->setValue(idInvoice);
    for (const auto &c : m_consultas)
        if (!c->temMestre)
            c->query->open();
}

QStringList DadosRelatorioModelo::nomes() const
{
    QStringList n;
    for (const auto &c : m_consultas)
        n << c->nome;
    return n;
}

// The pointer stays owned by this object and dies with the next cria or destroi; an unknown name
// gives nullptr.
db::Query *DadosRelatorioModelo::consulta(const QString &nome) const
{
    for (const auto &c : m_consultas)
        if (c->nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c->query.get();
    return nullptr;
}

report::ReportDataset *DadosRelatorioModelo::dataset(const QString &nome) const
{
    for (const auto &c : m_consultas)
        if (c->nome.compare(nome, Qt::CaseInsensitive) == 0)
            return c->pipeline.get();
    return nullptr;
}

std::unique_ptr<report::Report> montaRelatorio(const QByteArray &layout, const DadosRelatorioModelo &dados)
{
    auto r = std::make_unique<report::Report>();
    // The loader receives datasets that dados still owns, so dados must neither be destroyed nor
    // run cria again while the report uses them.
    report::loadTemplate(*r, layout, [&dados](const QString &nome) { return dados.dataset(nome); });
    return r;
}

QString geraDocumentoWord(const QVariant &idModelo, const QVariant &idInvoice)
{
    db::Query modelo;
    modelo.setDatabaseName(QStringLiteral("Data_Base"));
    // The left join returns a row even for a model without queries, which lets the two errors
    // below tell a missing model from a missing query. Only the first row is read, so the query
    // with the lowest id is the one used.
    modelo.sql().setText(QStringLiteral(
        "/*PROG# 7521*/ SELECT M.DESCRICAO, M.NOME_ARQUIVO, M.MODELO, Q.NOME, Q.COMANDO_SQL FROM KOLVA.MODELO_DOCUMENTO M "
        "LEFT JOIN KOLVA.MODELO_DOCUMENTO_QUERY Q ON Q.ID_MODELO_DOCUMENTO = M.ID_MODELO_DOCUMENTO "
        "WHERE M.ID_MODELO_DOCUMENTO = :ID ORDER BY Q.ID_MODELO_DOCUMENTO_QUERY"));
    modelo.paramByName(QStringLiteral("ID")).setValue(idModelo);
    modelo.open();
    if (modelo.isEmpty())
        throw db::DbError(QStringLiteral("Modelo de documento %1 não encontrado.").arg(idModelo.toString()));
    const QString descricao = modelo.fieldByName(QStringLiteral("DESCRICAO")).asString();
    const QString sql = textoSql(modelo.fieldByName(QStringLiteral("COMANDO_SQL")));
    if (sql.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("O modelo \"%1\" não tem consulta.").arg(descricao));
    verificaConsultaDoModelo(descricao, modelo.fieldByName(QStringLiteral("NOME")).asString(), sql);

    // The stored name only names the file inside the private folder.
    const QString arquivo = rtl::PrivateFolder::writeFile(modelo.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(),
                                                          modelo.fieldByName(QStringLiteral("MODELO")).value().toByteArray());
    db::Query Q_Temp;
    Q_Temp.setDatabaseName(QStringLiteral("Data_Base"));
    Q_Temp.setReadOnly(true);
    Q_Temp.sql().setText(sql);
    Q_Temp.paramByName(QStringLiteral("id_invoice")).setValue(idInvoice);
    Q_Temp.open();
    QList<office::DocxTag> tags;
    for (int i = 0; i < Q_Temp.fieldCount(); ++i) {
        const db::Field &f = Q_Temp.field(i);
        // With no result row each column still gets its tag, with empty text.
        tags << office::DocxTag{office::docxTagOf(f.fieldName()), Q_Temp.isEmpty() ? QString() : f.asString()};
    }
    Q_Temp.close();
    // Source and target are the same path: the copy in the private folder is filled in place, and
    // the stored model stays unchanged.
    office::fillDocxTemplate(arquivo, arquivo, tags);
    return arquivo;
}

} // namespace kolva::exportorders
