#pragma once
#include <QString>

namespace kolva::banking {

// The text with every credential it may carry masked: the values of the
// "Authorization" and "x-sandbox-token" header lines, the "client_secret"
// field of a form, and the "access_token", "refresh_token" and
// "client_secret" members of a JSON text.
QString MascararCredenciais(const QString &texto);

// The mask written in place of a credential.
inline QString MascaraCredencial() { return QStringLiteral("****"); }

// Appends "dd/mm/yy hh:nn:ss:zzz - " + line + CR LF to the file in UTF-8
// (created when missing). A failed write is ignored: the log never stops a
// payment request.
void AnexarLinhaLog(const QString &arquivo, const QString &linha);

} // namespace kolva::banking
