#include "hostapp/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace kolva::hostapp {

QString ModuleLoader::defaultPath()
{
    const QDir exeDir(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {QStringLiteral("../lib/libkolvaexp.so"), QStringLiteral("libkolvaexp.so")}) {
        const QString path = exeDir.filePath(candidate);
        if (QFile::exists(path))
            return QDir::cleanPath(path);
    }
    return QStringLiteral("libkolvaexp.so");
}

ModuleLoader::ModuleLoader(const QString &path)
{
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(QStringLiteral("Não foi possível carregar o módulo \"%1\": %2")
                                     .arg(path, QString::fromLocal8Bit(dlerror())).toStdString());
    auto table = reinterpret_cast<ExportTableProc>(dlsym(m_handle, "kolva_export_table"));
    if (!table) {
        dlclose(m_handle);
        throw std::runtime_error("O módulo não exporta a tabela de exportações.");
    }
    m_table = table(&m_count);
    for (int i = 0; i < m_count; ++i) {
        if (dlsym(m_handle, m_table[i].name) != m_table[i].address) {
            const QString name = QString::fromLatin1(m_table[i].name);
            dlclose(m_handle);
            throw std::runtime_error(QStringLiteral("A exportação %1 não confere com a tabela do módulo.")
                                         .arg(name).toStdString());
        }
    }
    DBSync = reinterpret_cast<DBSyncProc>(exportByName("DBSync"));
    LibExit = reinterpret_cast<LibExitProc>(exportByName("LibExit"));
    if (!DBSync || !LibExit) {
        dlclose(m_handle);
        throw std::runtime_error("O módulo não exporta DBSync e LibExit.");
    }
}

ModuleLoader::~ModuleLoader()
{
    if (m_handle)
        dlclose(m_handle);
}

void *ModuleLoader::exportByName(const char *name) const
{
    for (int i = 0; i < m_count; ++i)
        if (std::strcmp(m_table[i].name, name) == 0)
            return m_table[i].address;
    return nullptr;
}

void *ModuleLoader::hostEntryPoint(const char *name) const
{
    void *address = dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(QStringLiteral("O módulo carregado não tem a entrada %1 deste programa: "
                                                "use o módulo da mesma versão do kolva-host.")
                                     .arg(QString::fromLatin1(name)).toStdString());
    return address;
}

} // namespace kolva::hostapp
