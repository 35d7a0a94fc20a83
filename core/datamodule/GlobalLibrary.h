#pragma once
#include "platform/db/Database.h"

#include <QString>

namespace kolva::core {

// Holder of the module's own connection DBXConnection (the second data line).
// Created on demand by the purchase-order list's login constructor and freed
// with it; never shown.
class TGlobal_Library {
public:
    TGlobal_Library();
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library &) = delete;
    TGlobal_Library &operator=(const TGlobal_Library &) = delete;

    db::Connection DBXConnection;
    db::Connection SQLconectionThreads; // for background work; the module never opens it

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setePDVOFFLine(bool value) { FePDVOFFLine = value; }

    void FormCreate();
    void DBXConnectionAfterConnect(db::Connection &connection);
    void SQLconectionThreadsBeforeConnect();
    void SQLconectionThreadsAfterConnect();
    void SetEmpresa(double CodigoEmpresa);

    // Appends one entry to the daily log "LogPDV/<Nome><yymmdd>.txt" beside the
    // host executable ("Notificacoes_" when Nome is empty).
    void SaveLog(const QString &msg, const QString &Nome) const;
    // The folder SaveLog writes to; the host executable's folder by default.
    void setLogBaseDir(const QString &dir) { m_logBaseDir = dir; }

private:
    bool FePDVOFFLine = false;
    QString m_logBaseDir;
};

// The single instance while it exists (nullptr otherwise).
extern TGlobal_Library *Global_Library;

} // namespace kolva::core
