#pragma once
// Text forms shared by the engines: ISO dates as stored and read, and the
// scanning of SQL text (scripts split into statements, qualified names found
// outside strings and comments).
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kolva::db::backend {

// "yyyy-MM-dd" and "yyyy-MM-dd hh:mm[:ss[.zzz]]" (a 'T' also separates);
// invalid for anything else.
QDate parseDate(const char *p, int len);
QDateTime parseDateTime(const char *p, int len);
QByteArray dateText(const QDate &d);
// One storage form for both lines: a date-time at midnight is a plain date,
// so "WHERE EMISSAO = :d" finds it whether a date or a date-time was bound.
QByteArray dateTimeText(const QDateTime &dt);

// A quoted identifier without its quotes; anything else as it is.
QString unquote(QStringView token);
// Splits a script into statements: a ';' that ends a line (outside strings and
// comments) ends a statement.
QStringList splitScript(const QString &script);
bool onlyComments(const QString &statement);
// The statement with its leading comments removed.
QString withoutLeadingComments(const QString &statement);

// Replaces each qualified name "a.b" (outside strings and comments) for which
// replacement("A.B") (upper case, quotes removed) is not empty.
QString replaceQualifiedNames(const QString &sql, const std::function<QString(const QString &)> &replacement);

} // namespace kolva::db::backend
