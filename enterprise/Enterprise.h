#pragma once
// The enterprise database stand-in: its schemas (one DDL file each), the
// package routines every screen relies on, the demo data set and a generator
// of scaled data for benchmarks.
//
//   auto session = kolva::enterprise::createDatabase(folder);   // schema + demo
//   session->call("KOLVA.PKG_KOLVA.SET_EMPRESA", {1});
//   session->scalar("SELECT KOLVA_PKG_KOLVA_GET_EMPRESA()");    // 1

#include "platform/db/Session.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace kolva::enterprise {

// The schemas, in the order their files are run.
const QStringList &schemaNames();
// The DDL text of one schema (read from the library's resources).
QString schemaScript(const QString &schema);
// The demo data script.
QString demoScript();
// The functions statements call inside their SQL, as a PostgreSQL server's
// functions (one script, run whole), with the embedded engine's date
// functions (date, datetime, strftime, julianday) for statements written
// with them.
QString serverFunctionsScript();
// A digest (hex SHA-256) of every file a database is built from under `root`:
// the schema scripts, the demo scripts and the demo's document model files, by
// name and content. A database made from other files has another digest.
QByteArray sourceDigest(const QString &root = QStringLiteral(":/enterprise"));

// Registers the routines and SQL functions below with the process-wide
// registry, so every session finds them. Safe to call more than once.
//
// Routines (session.call) and, where a routine gives a value, SQL functions
// under the flattened name (KOLVA.PERMISSAO_EMPRESA -> KOLVA_PERMISSAO_EMPRESA):
//   KOLVA.PKG_KOLVA.SET_EMPRESA(empresa)       current company of this session
//   KOLVA.PKG_KOLVA.GET_EMPRESA()              that company; null before any SET_EMPRESA
//   KOLVA.PKG_KOLVA.GET_NO_INSERT/UPDATE/DELETE()  1 = the session's user is refused;
//                                              from KOLVA.USUARIO_DIREITO, null without a row
//   KOLVA.SET_NLS_PARAMETERS()                 sets this session's national-language values
//   KOLVA.PKG_ERRO.MENSAGEM_ERRO(texto)        translation from KOLVA.TRADUCAO_ERRO, or the text itself
//   KOLVA.PERMISSAO_EMPRESA(empresa)           1 when KOLVA.USUARIO_EMPRESA lets the user see it, else 0
//   KOLVA_FIN.VALOR_INDICE(indice, data)       rate on the latest quotation date on or before `data`
//   KOLVA_VEN.NOTAS_PEDIDO(pedido)             the order's outgoing note numbers joined by ", "
//   KOLVA_VEN.PRODUTOS_ORDEM_VENDA(ordem)      the export order's item products joined by ", " (500 characters)
//   KOLVA_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO(empresa)  the company's billing date
//                                              (KOLVA_VEN.PARAMETRO_FATURAMENTO); null when none
//   KOLVA_FRO.DESCRICAO_EQUIPAMENTO(codigo)    description of KOLVA_FRO.EQUIPAMENTO; null when unknown
//   and those of ProductionRoutines.h and PurchaseRoutines.h
void registerRoutines();

// Session values kept by the routines.
inline constexpr const char *kEmpresaKey = "KOLVA.PKG_KOLVA.EMPRESA";
inline constexpr const char *kNlsDateFormatKey = "NLS_DATE_FORMAT";
inline constexpr const char *kNlsNumericCharactersKey = "NLS_NUMERIC_CHARACTERS";
inline constexpr const char *kNlsLanguageKey = "NLS_LANGUAGE";
inline constexpr const char *kNlsTerritoryKey = "NLS_TERRITORY";

struct CreateOptions {
    bool demoData = true;                   // load the demo data set
    QString user = QStringLiteral("KOLVA"); // database user of the returned session
    QString password;                       // the user's password on a server
};

// Creates a fresh database at `location`: a folder (created when missing; it
// must not already hold a database) or a PostgreSQL server's database (its
// connection URI; it must not already hold the system's tables): every
// schema, on a server also its functions, the routines registered, the demo
// data when asked. Returns a session on it as `options.user` (on a server,
// the URI's user when it names one).
std::shared_ptr<db::Session> createDatabase(const QString &location, const CreateOptions &options = {});

// Opens another session on a database made by createDatabase, as `user`.
std::shared_ptr<db::Session> openSession(const QString &location, const QString &user = QStringLiteral("KOLVA"),
                                         const QString &password = QString());

// Whether the database at a location holds the system's tables.
bool hasSchema(db::Session &session);

// Runs an SQL script on the session: statements end with ';', and
// "CREATE SEQUENCE s [START WITH n]" / "ALTER SEQUENCE s RESTART WITH n" set
// the stand-in's sequences.
void runScript(db::Session &session, const QString &script);

// Scaled data for benchmarks: adds `orders` export orders spread evenly over
// the companies that have export parameters (KOLVA_VEN.PARAMETRO_EXPORTACAO),
// with keys drawn past KOLVA_VEN.SQ_ORDEM_VENDA, in one transaction, and moves
// the sequence past them. Needs the demo data (clients, ports, currencies).
// Returns the number of rows written.
int generateExportOrders(db::Session &session, int orders);

} // namespace kolva::enterprise
